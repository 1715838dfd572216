#include "ClaimPagesFixture.h"

#include "data/AppData.h"
#include "platform/db/DBTable.h"
#include "platform/ui/Action.h"
#include "platform/ui/FormTypes.h"
#include "workspace/Claim.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>

void TClaimPagesTest::SetUp()
{
    TWorkspaceTest::SetUp();
    Clock = std::make_unique<TClockOverride>(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    StartData();
    WriteNormalShutdownInteger(1);
    StartMain();
}

void TClaimPagesTest::TearDown()
{
    Claim = nullptr;
    TWorkspaceTest::TearDown();
    Clock.reset();
}

void TClaimPagesTest::AddClaimWithAdjuster(int ClaimId, const QString& Adjuster)
{
    AddClaim(ClaimId, {{QStringLiteral("Adjuster"), Adjuster.isEmpty() ? QVariant() : QVariant(Adjuster)}});
}

void TClaimPagesTest::AddPhoto(int ClaimId, int PhotoId, int Order, const QByteArray& Jpeg)
{
    TTable T;
    T.SetDatabaseName(QStringLiteral("Shared"));
    T.SetTableName(QStringLiteral("Photo"));
    T.Open();
    T.Append();
    T.FieldByName(QStringLiteral("ClaimId")).SetAsInteger(ClaimId);
    T.FieldByName(QStringLiteral("PhotoId")).SetAsInteger(PhotoId);
    T.FieldByName(QStringLiteral("PhotoOrder")).SetAsInteger(Order);
    T.FieldByName(QStringLiteral("Photo")).SetAsBytes(Jpeg);
    T.FieldByName(QStringLiteral("PhotoDescription")).SetAsString(QStringLiteral("photo %1").arg(PhotoId));
    T.Post();
}

void TClaimPagesTest::AddAttachment(int ClaimId, int AttachmentId, int Order, const QString& FileName,
                                    const QByteArray& Blob, bool Compressed)
{
    TTable T;
    T.SetDatabaseName(QStringLiteral("Shared"));
    T.SetTableName(QStringLiteral("Attach"));
    T.Open();
    T.Append();
    T.FieldByName(QStringLiteral("ClaimId")).SetAsInteger(ClaimId);
    T.FieldByName(QStringLiteral("AttachmentId")).SetAsInteger(AttachmentId);
    T.FieldByName(QStringLiteral("AttachmentOrder")).SetAsInteger(Order);
    T.FieldByName(QStringLiteral("AttachmentFileName")).SetAsString(FileName);
    T.FieldByName(QStringLiteral("Attachment")).SetAsBytes(Blob);
    T.FieldByName(QStringLiteral("AttachmentCompressed")).SetAsBoolean(Compressed);
    T.Post();
}

TClaimForm& TClaimPagesTest::Open(int ClaimId)
{
    Claim = CreateForm<TClaimForm>(Main.get());
    Claim->OpenClaim(ClaimId);
    return *Claim;
}

QList<QPair<int, int>> TClaimPagesTest::Orders(const QString& Table, const QString& KeyField,
                                               const QString& OrderField, int ClaimId)
{
    TTable T;
    T.SetDatabaseName(QStringLiteral("Local"));
    T.SetTableName(Table);
    T.Open();
    QList<QPair<int, int>> Rows;
    for (T.First(); !T.Eof(); T.Next())
        if (T.FieldByName(QStringLiteral("ClaimId")).AsInteger() == ClaimId)
            Rows.append({T.FieldByName(KeyField).AsInteger(), T.FieldByName(OrderField).AsInteger()});
    std::sort(Rows.begin(), Rows.end(), [](const auto& A, const auto& B) {
        return A.second != B.second ? A.second < B.second : A.first < B.first;
    });
    return Rows;
}

bool TClaimPagesTest::Enabled(TAction* Action)
{
    Action->Update();
    return Action->Enabled();
}

QByteArray TClaimPagesTest::Jpeg(int Width, int Height, QColor Colour)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Colour);
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "JPG", 90);
    return Bytes;
}

QString TClaimPagesTest::WriteFile(const QString& Name, const QByteArray& Bytes, const QDateTime& LastWrite)
{
    const QString Path = FilesDir.filePath(Name);
    QDir().mkpath(QFileInfo(Path).path());
    QFile F(Path);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    F.write(Bytes);
    F.flush();
    if (LastWrite.isValid())
        F.setFileTime(LastWrite, QFileDevice::FileModificationTime);
    return Path;
}

QByteArray TClaimPagesTest::ReadFileBytes(const QString& Name)
{
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("(missing)");
}
