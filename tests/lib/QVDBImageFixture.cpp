#include "QVDBImageFixture.h"

#include "lib/QVDBImage.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// Owned by gtest; the application goes before the program's statics do, as
// Qt needs.
class TQVDBImageAppEnvironment : public ::testing::Environment {
public:
    void TearDown() override { App.reset(); }
    std::unique_ptr<QApplication> App;
};

TQVDBImageAppEnvironment* Environment = nullptr;

}  // namespace

bool QVDBImageWaitUntil(const std::function<bool()>& Condition, int Milliseconds)
{
    QElapsedTimer Clock;
    Clock.start();
    while (!Condition()) {
        if (Clock.elapsed() > Milliseconds)
            return false;
        QEventLoop Loop;
        QTimer::singleShot(10, &Loop, &QEventLoop::quit);
        Loop.exec();
    }
    return true;
}

void QVDBImageEnsureApp()
{
    if (QApplication::instance())
        return;
    if (!Environment)
        Environment = static_cast<TQVDBImageAppEnvironment*>(
            ::testing::AddGlobalTestEnvironment(new TQVDBImageAppEnvironment));
    static int argc = 1;
    static char name[] = "QVDBImageTest";
    static char* argv[] = {name, nullptr};
    Environment->App = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName("Stormledger");
}

static QByteArray SaveJPEG(const QImage& Image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!Image.save(&buffer, "JPG", 100))
        throw std::runtime_error("the JPEG writer of Qt is missing");
    return bytes;
}

QByteArray QVDBImageJPEG(int Width, int Height, QColor Colour)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Colour);
    return SaveJPEG(image);
}

QByteArray QVDBImageSplitJPEG(int Width, int Height, QColor Left, QColor Right)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Right);
    QPainter(&image).fillRect(0, 0, Width / 2, Height, Left);
    return SaveJPEG(image);
}

bool QVDBImageNear(QColor A, QColor B, int Tolerance)
{
    return std::abs(A.red() - B.red()) <= Tolerance && std::abs(A.green() - B.green()) <= Tolerance
        && std::abs(A.blue() - B.blue()) <= Tolerance;
}

namespace {
const QString TestDatabase = "QVDBImageTest";
}

TQVDBImagePhotoTable::TQVDBImagePhotoTable()
{
    if (!FDir.isValid())
        throw std::runtime_error("no temporary folder");
    FDatabase = std::make_unique<TDatabase>(TestDatabase);
    FDatabase->SetParamValue("PATH", FDir.path());
    FDatabase->Open();
    FTable = std::make_unique<TTable>();
    FTable->Name = "PhotoTable";
    FTable->SetDatabaseName(TestDatabase);
    FTable->SetTableName("Photo");
    FTable->FieldDefs().Add("PhotoId", ftInteger, 0, true);
    FTable->FieldDefs().Add("Photo", ftGraphic);
    FTable->IndexDefs().Add("", "PhotoId", ixPrimary);
    FTable->CreateTable();
    FTable->Open();
    FSource = std::make_unique<TDataSource>(FTable.get());
}

TQVDBImagePhotoTable::~TQVDBImagePhotoTable()
{
    FSource.reset();
    FTable.reset();
    FDatabase.reset();
}

void TQVDBImagePhotoTable::Add(int PhotoId, const QVariant& Photo)
{
    FTable->AppendRecord({PhotoId, Photo});
}

QVariant TQVDBImagePhotoTable::Stored(int PhotoId)
{
    TTable other;
    other.SetDatabaseName(TestDatabase);
    other.SetTableName("Photo");
    other.Open();
    if (!other.FindKey({PhotoId}))
        throw std::runtime_error("no such photo row");
    return other.FieldByName("Photo").Value();
}

TQVDBImageErrorSpy::TQVDBImageErrorSpy()
{
    TQVDBImage::SetErrorHandler([this](QWidget*, const QString& Message) { Messages << Message; });
}

TQVDBImageErrorSpy::~TQVDBImageErrorSpy()
{
    TQVDBImage::SetErrorHandler(nullptr);
}

QByteArray QVDBImageWithoutQuantTables(const QByteArray& Jpeg)
{
    // Segments up to the scan: FF xx, length (big-endian, itself included).
    QByteArray out = Jpeg.left(2);
    int at = 2;
    while (at + 4 <= Jpeg.size()) {
        const auto marker = static_cast<unsigned char>(Jpeg[at + 1]);
        if (marker == 0xDA) {
            out += Jpeg.mid(at);
            break;
        }
        const int length
            = (static_cast<unsigned char>(Jpeg[at + 2]) << 8) | static_cast<unsigned char>(Jpeg[at + 3]);
        if (marker != 0xDB)
            out += Jpeg.mid(at, 2 + length);
        at += 2 + length;
    }
    return out;
}
