#include "SynchronizeFixture.h"

#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "lib/QVAppSes.h"
#include "lib/QVIEFile.h"
#include "platform/db/DBQuery.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "platform/ftp/FTPClient.h"
#include "platform/registry/SecretStore.h"
#include "platform/ui/Application.h"
#include "tests/fixtures/ClaimFileHeader.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

const QString TSynchronizeTest::UserID = QStringLiteral("adj7");
const QString TSynchronizeTest::Password = QStringLiteral("pw-9!x Secret");

void TSynchronizeTest::SetUp()
{
    ASSERT_TRUE(FoldersValid());
    EnterFolders();
    InitializeAppSession();
    SetProgramNames();
    AppDataErrorHandler = [this](const QString& M) { DataErrors << M; };
    AppDataModule = std::make_unique<TAppDataModule>();
    ASSERT_TRUE(DataErrors.isEmpty()) << DataErrors.join('\n').toStdString();
    Server = std::make_unique<TFtpTestServer>(UserID, Password);
    SetSetting("FTPHost", "127.0.0.1");
    SetSetting("FTPUserID", UserID);
    SetSetting("FTPPassword", ProtectSecret(Password));
    SetSetting("PassiveFTP", true);
}

void TSynchronizeTest::TearDown()
{
    Server.reset();
    LeaveFolders();
}

QString TSynchronizeTest::Outbox() const
{
    return AppDataModule->OutboxPath();
}

QStringList TSynchronizeTest::OutboxFiles() const
{
    return QDir(Outbox()).entryList(QDir::Files, QDir::Name);
}

std::unique_ptr<TSynchronizeForm> TSynchronizeTest::OpenDialog()
{
    auto F = MakeForm<TSynchronizeForm>(nullptr);
    F->FTP->SetPort(Server->Port());
    F->show();
    return F;
}

QStringList TSynchronizeTest::Run(TSynchronizeForm& Form)
{
    EXPECT_EQ(Form.Btn->text(), "Connect");
    Form.Btn->click();
    EXPECT_FALSE(Form.Busy());
    EXPECT_EQ(Form.Btn->text(), "Connect");
    return LogLines(Form);
}

QStringList TSynchronizeTest::LogLines(const TSynchronizeForm& Form)
{
    const QString Text = Form.LogMemo->toPlainText();
    return Text.isEmpty() ? QStringList() : Text.split(QLatin1Char('\n'));
}

QByteArray TSynchronizeTest::ClaimFile(const QString& FileNumber, int Type)
{
    const int Id = NextClaimId++;
    TTable T;
    T.SetDatabaseName("Shared");
    T.SetTableName("Claim");
    T.Open();
    T.Append();
    T.FieldByName("ClaimId").SetAsInteger(Id);
    T.FieldByName("FileNumber").SetAsString(FileNumber);
    T.FieldByName("LastName").SetAsString("Insured " + FileNumber);
    T.Post();
    T.Close();
    const QString Name = Dir.filePath(QStringLiteral("claim%1.qve").arg(Id));
    AppDataModule->ExportClaim(Id, "Shared", Name);
    AppDataModule->DeleteClaim(Id, "Shared");
    QFile F(Name);
    EXPECT_TRUE(F.open(QIODevice::ReadOnly));
    QByteArray Bytes = F.readAll();
    F.close();
    QFile::remove(Name);
    if (Type != 0) {
        // The header's Type value: tag 1 and an Int32 right after the Version pair.
        const int At = Bytes.indexOf(QByteArray("\x01\x00\x00\x00\x00\xff", 6));
        EXPECT_GT(At, 0);
        Bytes[At + 1] = char(Type);
    }
    return Bytes;
}

QByteArray TSynchronizeTest::HeaderOnlyFile(int Version, int Type)
{
    const QString Name = Dir.filePath("header.qve");
    WriteHeaderOnly(Name, Version, Type);
    QFile F(Name);
    EXPECT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Bytes = F.readAll();
    F.close();
    QFile::remove(Name);
    return Bytes;
}

void TSynchronizeTest::AddDueClaim(int ClaimId, const QString& FileNumber)
{
    TTable T;
    T.SetDatabaseName("Shared");
    T.SetTableName("Claim");
    T.Open();
    T.Append();
    T.FieldByName("ClaimId").SetAsInteger(ClaimId);
    T.FieldByName("FileNumber").SetAsString(FileNumber);
    T.FieldByName("SendUpdates").SetAsBoolean(true);
    T.FieldByName("DirtyInspected").SetAsBoolean(true);
    T.FieldByName("Accessed").SetAsBoolean(true);
    T.Post();
    T.Close();
}

QStringList TSynchronizeTest::SharedFileNumbers()
{
    TQuery Q;
    Q.SetSQL("SELECT FileNumber FROM \":Shared:Claim\" ORDER BY FileNumber");
    Q.Open();
    QStringList Numbers;
    for (; !Q.Eof(); Q.Next())
        Numbers << Q.Fields(0).AsString();
    return Numbers;
}

void TSynchronizeTest::SetSetting(const QString& Field, const QVariant& Value)
{
    TTable T;
    T.SetDatabaseName("Local");
    T.SetTableName("App");
    T.Open();
    T.Edit();
    if (Value.isNull())
        T.FieldByName(Field).Clear();
    else
        T.FieldByName(Field).SetValue(Value);
    T.Post();
    T.Close();
}
