#include "platform/ftp/FTPClient.h"
#include "tests/fixtures/FtpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TCoreApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        static int Argc = 1;
        static char Name[] = "stormledger-test";
        static char* Argv[] = {Name, nullptr};
        FApp = std::make_unique<QCoreApplication>(Argc, Argv);
    }
    void TearDown() override { FApp.reset(); }

private:
    std::unique_ptr<QCoreApplication> FApp;
};

testing::Environment* const CoreEnvironment
    = testing::AddGlobalTestEnvironment(new TCoreApplicationEnvironment);  // gtest owns it

const QString Password = QStringLiteral("s3cr3t-Pa55");

QByteArray Pattern(int Size)
{
    QByteArray B(Size, '\0');
    for (int i = 0; i < Size; ++i)
        B[i] = char((i * 7 + i / 251) & 0xFF);  // NULs, CRs and LFs among them
    return B;
}

QByteArray ReadFile(const QString& Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

class FTPClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Server = std::make_unique<TFtpTestServer>(QStringLiteral("adj7"), Password);
        Client.SetHost(QStringLiteral("127.0.0.1"));
        Client.SetPort(Server->Port());
        Client.SetUserID(QStringLiteral("adj7"));
        Client.SetPassword(Password);
        Client.SetPassive(true);
        Client.OnHostResolved = [this] { Events << "found"; };
        Client.OnConnect = [this] { Events << "connected"; };
        Client.OnDisconnect = [this] { Events << "disconnected"; };
        Client.OnListItem = [this](const QString& Line) { Lines << Line; };
        Client.OnPacketRecvd = [this] {
            Received << Client.BytesRecvd();
            Totals << Client.BytesTotal();
        };
        Client.OnPacketSent = [this] {
            Sent << Client.BytesSent();
            Totals << Client.BytesTotal();
        };
    }

    QString Local(const QString& Name) const { return Dir.filePath(Name); }

    void ConnectTo(const QString& Folder)
    {
        Client.Connect();
        Client.SetImageType();
        Client.ChangeDir(QStringLiteral("\\users\\adj7\\") + Folder);
    }

    static QString ErrorOf(const std::function<void()>& Call)
    {
        try {
            Call();
        } catch (const EFTPError& E) {
            return E.Message();
        }
        return QString();
    }

    std::unique_ptr<TFtpTestServer> Server;
    TFTPClient Client;
    QTemporaryDir Dir;
    QStringList Events, Lines;
    QList<qint64> Received, Sent, Totals;
};

TEST_F(FTPClientTest, OneSessionMovesFilesByteForByteAndSendsPathsAsWritten)
{
    const QByteArray Bytes = Pattern(300000);
    Server->Put("Fieldbox", "CLAIM1.QVE", Bytes);
    Server->Put("Fieldbox", "my claim.qve", "x");
    QDir(Server->Folder("Fieldbox")).mkdir("Old");

    ConnectTo("Fieldbox");
    EXPECT_EQ(Events, QStringList({"found", "connected"}));
    EXPECT_TRUE(Client.Connected());
    Client.List();
    ASSERT_EQ(Lines.size(), 3);
    // The raw MS-DOS lines, as the server sent them.
    EXPECT_TRUE(
        Lines.filter(QRegularExpression("^\\d\\d-\\d\\d-\\d\\d  \\d\\d:\\d\\d[AP]M +300000 CLAIM1.QVE$"))
            .size()
        == 1)
        << Lines.join("|").toStdString();
    EXPECT_EQ(Lines.filter(QRegularExpression("<DIR> +Old$")).size(), 1);

    Client.Download("CLAIM1.QVE", Local("down"));
    EXPECT_EQ(ReadFile(Local("down")), Bytes);
    ASSERT_FALSE(Received.isEmpty());
    EXPECT_EQ(Received.last(), 300000);
    EXPECT_EQ(Totals.last(), 300000);
    EXPECT_TRUE(std::is_sorted(Received.begin(), Received.end()));
    Client.Delete("CLAIM1.QVE");
    EXPECT_EQ(Server->Files("Fieldbox"), QStringList({"my claim.qve"}));

    Client.ChangeDir("\\users\\adj7\\Deskboard");
    Totals.clear();
    Client.Upload(Local("down"), "42.QVE");
    EXPECT_EQ(Server->Read("Deskboard", "42.QVE"), Bytes);
    ASSERT_FALSE(Sent.isEmpty());
    EXPECT_EQ(Sent.last(), 300000);
    EXPECT_EQ(Totals.last(), 300000);

    Client.Disconnect();
    EXPECT_FALSE(Client.Connected());
    EXPECT_EQ(Events.last(), "disconnected");
    const QStringList Commands = Server->Commands();
    EXPECT_TRUE(Commands.contains("CWD \\users\\adj7\\Fieldbox"));
    EXPECT_TRUE(Commands.contains("TYPE I"));
    EXPECT_TRUE(Commands.contains("RETR CLAIM1.QVE"));
    EXPECT_TRUE(Commands.contains("STOR 42.QVE"));
    EXPECT_EQ(Commands.last(), "QUIT");
    EXPECT_FALSE(Commands.join("\n").contains(Password));
}

TEST_F(FTPClientTest, RemoteNamesAreSentExactly)
{
    const QStringList Names = {"my claim.qve",
                               "a;type=a.qve",
                               "%41%2F.qve",
                               "-o upload.qve",
                               "#x?y&z=1.qve",
                               "+plus.qve",
                               QString::fromUtf8("r\xC3\xA9sum\xC3\xA9.qve"),
                               "..QVE"};
    QFile F(Local("src"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("payload");
    F.close();
    ConnectTo("Deskboard");
    for (const QString& Name : Names) {
        SCOPED_TRACE(Name.toStdString());
        Client.Upload(Local("src"), Name);
        EXPECT_EQ(Server->Read("Deskboard", Name), "payload");
        Client.Download(Name, Local("back"));
        EXPECT_EQ(ReadFile(Local("back")), "payload");
        Client.Delete(Name);
    }
    EXPECT_TRUE(Server->Files("Deskboard").isEmpty());
}

TEST_F(FTPClientTest, ANameListedInTheWindowsCodePageGoesBackInIt)
{
    Server->PutRaw("Fieldbox", "r\xE9sum\xE9.qve", "ansi");
    ConnectTo("Fieldbox");
    Client.List();
    ASSERT_EQ(Lines.size(), 1);
    const QString Name = QString::fromUtf8("r\xC3\xA9sum\xC3\xA9.qve");
    EXPECT_TRUE(Lines[0].endsWith(" " + Name)) << Lines[0].toStdString();
    Client.Download(Name, Local("a"));
    EXPECT_EQ(ReadFile(Local("a")), "ansi");
    Client.Delete(Name);
    EXPECT_TRUE(Server->Files("Fieldbox").isEmpty());
}

TEST_F(FTPClientTest, NamesThatWouldBreakTheCommandLineAreRefusedUnsent)
{
    ConnectTo("Fieldbox");
    Server->ClearCommands();
    for (const QString& Name :
         {QStringLiteral("a\r\nDELE b"), QStringLiteral("a\nb"), QStringLiteral(""),
          QString("a") + QChar(0) + "b", QStringLiteral("folder/"), QStringLiteral("sub/A.QVE")}) {
        SCOPED_TRACE(Name.toStdString());
        EXPECT_FALSE(ErrorOf([&] { Client.Delete(Name); }).isEmpty());
        EXPECT_FALSE(ErrorOf([&] { Client.Download(Name, Local("x")); }).isEmpty());
    }
    EXPECT_FALSE(ErrorOf([&] { Client.ChangeDir("\\users\r\nDELE x"); }).isEmpty());
    EXPECT_TRUE(Server->Commands().isEmpty()) << Server->Commands().join("|").toStdString();
}

TEST_F(FTPClientTest, FailuresCarryTheServersAnswerAndNeverThePassword)
{
    Server->Put("Fieldbox", "A.QVE", "a");
    ConnectTo("Fieldbox");
    Server->SetFaults({{"refuse_retr", QJsonArray{"a.qve"}}, {"refuse_dele", QJsonArray{"*"}}});
    EXPECT_EQ(ErrorOf([&] { Client.Download("A.QVE", Local("a")); }),
              "Download of A.QVE failed: 550 Download refused.");
    EXPECT_EQ(ErrorOf([&] { Client.Delete("A.QVE"); }), "Delete of A.QVE failed: 550 Delete refused.");
    EXPECT_EQ(ErrorOf([&] { Client.ChangeDir("\\users\\adj7\\Nowhere"); }).toStdString(),
              "Changing to the folder \\users\\adj7\\Nowhere failed: 550 No such file or directory.");
    // A refused command may cost the connection; the next call still works
    // in the folder it was in.
    Server->SetFaults({});
    Lines.clear();
    Client.List();
    EXPECT_EQ(Lines.size(), 1);
    Client.Disconnect();

    Server->SetFaults({{"refuse_login", true}});
    Client.SetPassword(Password);
    const QString Refused = ErrorOf([&] { Client.Connect(); });
    EXPECT_EQ(Refused, "Connecting to 127.0.0.1 failed: 530 Login refused.");
    EXPECT_FALSE(Client.Connected());

    Client.SetHost("nosuchhost.invalid");
    const QString NotFound = ErrorOf([&] { Client.Connect(); });
    EXPECT_TRUE(NotFound.startsWith("Host nosuchhost.invalid not found")) << NotFound.toStdString();
    // A server that repeats the password back does not get it shown.
    Client.SetHost("127.0.0.1");
    Client.SetPassword(Password);
    Server->SetFaults({{"echo_password", true}});
    const QString Echoed = ErrorOf([&] { Client.Connect(); });
    EXPECT_EQ(Echoed, "Connecting to 127.0.0.1 failed: 530 Wrong password ****.");
    for (const QString& E : {Refused, NotFound, Echoed})
        EXPECT_FALSE(E.contains(Password));
}

// Servers that answer SIZE with 502, or with 550 for any file or in some
// modes: the download goes on, of unknown size; only the answer to RETR says
// whether the file is there. A known size still catches a short download.
TEST_F(FTPClientTest, OnlyTheDownloadsOwnAnswerSaysWhetherTheFileIsThere)
{
    const QByteArray Bytes = Pattern(100000);
    Server->Put("Fieldbox", "A.QVE", Bytes);
    ConnectTo("Fieldbox");
    for (const char* Switch : {"", "no_size", "size_550"}) {
        SCOPED_TRACE(Switch);
        const bool Sized = !*Switch;
        QJsonObject Faults;
        if (!Sized)
            Faults[Switch] = QJsonArray{"*"};
        Server->SetFaults(Faults);
        Received.clear();
        Totals.clear();
        Server->ClearCommands();
        Client.Download("A.QVE", Local("a"));
        EXPECT_EQ(ReadFile(Local("a")), Bytes);
        EXPECT_EQ(Server->Commands().filter(QRegularExpression("^SIZE ")), QStringList{"SIZE A.QVE"})
            << "asked once";
        ASSERT_FALSE(Received.isEmpty());
        EXPECT_EQ(Received.last(), Bytes.size());
        EXPECT_EQ(Totals.last(), Sized ? Bytes.size() : 0);

        const QString Missing = ErrorOf([&] { Client.Download("GONE.QVE", Local("g")); });
        EXPECT_TRUE(Missing.startsWith("Download of GONE.QVE failed: 550 ")) << Missing.toStdString();
        if (Sized) {
            Server->SetFaults({{"short_retr", QJsonArray{"a.qve"}}});
            const QString Short = ErrorOf([&] { Client.Download("A.QVE", Local("s")); });
            EXPECT_TRUE(Short.startsWith("Download of A.QVE failed: ")) << Short.toStdString();
        }
    }
    Client.Disconnect();
}

// Any process may read another's command line and environment.
TEST_F(FTPClientTest, TheServerProcessHoldsThePasswordNowhereOthersCanRead)
{
    ConnectTo("Fieldbox");
    for (const char* Entry : {"cmdline", "environ"}) {
        SCOPED_TRACE(Entry);
        QFile F(QStringLiteral("/proc/%1/%2").arg(Server->ProcessId()).arg(QLatin1String(Entry)));
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        const QByteArray Text = F.readAll();
        EXPECT_FALSE(Text.isEmpty());
        EXPECT_FALSE(Text.contains(Password.toUtf8()));
    }
    Client.Disconnect();
}

TEST_F(FTPClientTest, AStalledTransferFailsAfterTheTimeOutAndADroppedOneAtOnce)
{
    Server->Put("Fieldbox", "STALL.QVE", Pattern(200000));
    Server->Put("Fieldbox", "DROP.QVE", Pattern(200000));
    // Long enough that a loaded machine does not stall the calls that work.
    Client.SetTimeOut(3000);
    ConnectTo("Fieldbox");
    Server->SetFaults({{"stall_retr", QJsonArray{"stall.qve"}}, {"drop_retr", QJsonArray{"drop.qve"}}});
    EXPECT_EQ(ErrorOf([&] { Client.Download("STALL.QVE", Local("s")); }),
              "Download of STALL.QVE failed: no answer for 3 seconds");
    const QString Dropped = ErrorOf([&] { Client.Download("DROP.QVE", Local("d")); });
    EXPECT_TRUE(Dropped.startsWith("Download of DROP.QVE failed: ")) << Dropped.toStdString();
    Server->SetFaults({});
    Client.Download("DROP.QVE", Local("d"));
    EXPECT_EQ(ReadFile(Local("d")), Pattern(200000));
    // Twice the time-out as a whole, but never quiet for long: not cut.
    Server->Put("Fieldbox", "SLOW.QVE", Pattern(120000));
    Server->SetFaults({{"slow_retr", QJsonArray{"slow.qve"}}});
    Client.Download("SLOW.QVE", Local("slow"));
    EXPECT_EQ(ReadFile(Local("slow")), Pattern(120000));
}

TEST_F(FTPClientTest, AbortEndsOnlyTheTransferUnderWayWhileTheLoopRuns)
{
    Server->Put("Fieldbox", "BIG.QVE", Pattern(200000));
    ConnectTo("Fieldbox");
    Server->SetFaults({{"stall_retr", QJsonArray{"big.qve"}}});
    // The abort comes from a timer: the loop must run while the call waits.
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        if (Client.BytesRecvd() > 0)
            Client.Abort();
    });
    Poll.start(5);
    EXPECT_EQ(ErrorOf([&] { Client.Download("BIG.QVE", Local("b")); }), "Download of BIG.QVE aborted");
    Poll.stop();
    // An abort asked for while nothing moves is forgotten.
    Client.Abort();
    Server->SetFaults({});
    Client.Download("BIG.QVE", Local("b"));
    EXPECT_EQ(ReadFile(Local("b")), Pattern(200000));
}

TEST_F(FTPClientTest, ActiveModeTransfers)
{
    Client.SetPassive(false);
    Server->Put("Fieldbox", "A.QVE", Pattern(70000));
    ConnectTo("Fieldbox");
    Client.List();
    Client.Download("A.QVE", Local("a"));
    EXPECT_EQ(ReadFile(Local("a")), Pattern(70000));
    Client.Disconnect();
    EXPECT_TRUE(Server->Commands().filter(QRegularExpression("^(EPRT|PORT) ")).size() >= 2);
}

}  // namespace
