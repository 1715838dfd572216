#include "ReportsFixture.h"

#include "lib/QVAppReg.h"
#include "lib/QVAppSes.h"
#include "lib/QVReg.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "platform/ui/testing/QtTestApplication.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>

void TReportsTest::SetUp()
{
    Settings = std::make_unique<TFormatSettingsOverride>(TFormatSettings::USDefaults());
    ASSERT_TRUE(FoldersValid());
    EnterFolders();
    AppDataErrorHandler = [](const QString& M) { ADD_FAILURE() << M.toStdString(); };
    InitializeAppSession();
    AppDataModule = std::make_unique<TAppDataModule>();
}

void TReportsTest::TearDown()
{
    LeaveFolders();
    Settings.reset();
}

void TReportsTest::AddClaim(int ClaimId, const QVariantMap& Values)
{
    TTable T;
    T.SetDatabaseName("Local");
    T.SetTableName("Claim");
    T.Open();
    T.Append();
    T.FieldByName("ClaimId").SetAsInteger(ClaimId);
    QVariantMap All{{"FirstName", "Mary"},    {"LastName", "Okafor"},     {"FileNumber", "F-1001"},
                    {"ClaimNumber", "CL-77"}, {"Adjuster", "Dana Reyes"}, {"AdjusterCode", "DR7"}};
    for (auto It = Values.begin(); It != Values.end(); ++It)
        All[It.key()] = It.value();
    for (auto It = All.begin(); It != All.end(); ++It)
        T.FieldByName(It.key()).SetValue(It.value());
    T.Post();
}

void TReportsTest::AddPhoto(int ClaimId, int PhotoId, int Order, const QByteArray& Jpeg,
                            const QString& TakenBy, double DateTime, const QString& Description)
{
    TTable T;
    T.SetDatabaseName("Local");
    T.SetTableName("Photo");
    T.Open();
    T.Append();
    T.FieldByName("ClaimId").SetAsInteger(ClaimId);
    T.FieldByName("PhotoId").SetAsInteger(PhotoId);
    T.FieldByName("PhotoOrder").SetAsInteger(Order);
    if (!Jpeg.isNull())
        T.FieldByName("Photo").SetAsBytes(Jpeg);
    T.FieldByName("PhotoTakenBy").SetAsString(TakenBy);
    if (DateTime != 0)
        T.FieldByName("PhotoDateTime").SetAsDateTime(DateTime);
    if (!Description.isEmpty())
        T.FieldByName("PhotoDescription").SetAsString(Description);
    T.Post();
}

void TReportsTest::SetRegistryHeader(const QString& Text)
{
    ASSERT_TRUE(AppRegistry->OpenAppKey(QString(), true, true));
    TRegKeyCloser Closer(*AppRegistry);
    AppRegistry->WriteString("Header", Text);
}

QByteArray TestJPEG(int Width, int Height, QColor Colour)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Colour);
    QPainter P(&Image);
    P.fillRect(0, Height / 3, Width, Height / 3, QColor(230, 180, 40));
    P.end();
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(Image.save(&Buffer, "JPG", 85));
    return Bytes;
}

QString RunTool(const QString& Program, const QStringList& Args)
{
    QProcess P;
    P.start(Program, Args);
    EXPECT_TRUE(P.waitForFinished(60000)) << Program.toStdString();
    return QString::fromUtf8(P.readAllStandardOutput());
}

QT_BEGIN_NAMESPACE
void PrintTo(const QString& S, std::ostream* Os)
{
    *Os << '"' << S.toStdString() << '"';
}

void PrintTo(const QStringList& L, std::ostream* Os)
{
    *Os << '{' << L.join("|").toStdString() << '}';
}
QT_END_NAMESPACE
