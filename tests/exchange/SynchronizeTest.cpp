#include "SynchronizeFixture.h"

#include "data/AppData.h"
#include "platform/db/DBTable.h"
#include "platform/ftp/FTPClient.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Expected log lines: literal text, or a pattern after "~".
void ExpectLog(const QStringList& Log, const QStringList& Expected)
{
    EXPECT_EQ(Log.size(), Expected.size()) << Log.join("\n").toStdString();
    for (qsizetype i = 0; i < std::min(Log.size(), Expected.size()); ++i) {
        if (Expected[i].startsWith('~'))
            EXPECT_TRUE(QRegularExpression("^" + Expected[i].mid(1) + "$").match(Log[i]).hasMatch())
                << "line " << i << ": " << Log[i].toStdString() << " !~ " << Expected[i].toStdString();
        else
            EXPECT_EQ(Log[i].toStdString(), Expected[i].toStdString()) << "line " << i;
    }
}

const QString UploadName = QStringLiteral("(0|[1-9][0-9]{0,7})\\.QVE");

class SynchronizeRunTest : public TSynchronizeTest { };

TEST_F(SynchronizeRunTest, ACleanRunImportsDeletesWritesAndSends)
{
    const QByteArray Whole = ClaimFile("F-WHOLE");
    Server->Put("Fieldbox", "ASSIGN.QVE", ClaimFile("F-NEW", 2));
    Server->Put("Fieldbox", "WHOLE.QVE", Whole);
    Server->Put("Fieldbox", "update back.qve", HeaderOnlyFile(7, 1));
    Server->Put("Deskboard", "12345.QVE", "earlier");
    AddDueClaim(5000, "F-DUE");

    auto F = OpenDialog();
    QStringList Labels;
    QList<int> FileBar;
    auto Recvd = F->FTP->OnPacketRecvd;
    F->FTP->OnPacketRecvd = [&] {
        Recvd();
        Labels << F->FileProgressLabel->text();
        FileBar << F->FileProgressBar->value();
    };
    auto Sent = F->FTP->OnPacketSent;
    F->FTP->OnPacketSent = [&] {
        Sent();
        Labels << F->FileProgressLabel->text();
    };
    ExpectLog(Run(*F),
              {"Found 127.0.0.1", "Connected to 127.0.0.1", "Obtaining a list of files",
               "Downloading file 1 of 3:  ASSIGN.QVE", "Downloading file 2 of 3:  WHOLE.QVE",
               "Downloading file 3 of 3:  update back.qve", "Looking for data to send",
               "~Sending file 1 of 1:  UPD[0-9A-F]+\\.TMP", "Disconnected"});

    // Both claims imported once, not yet opened; the update file skipped.
    EXPECT_EQ(SharedFileNumbers(), QStringList({"F-DUE", "F-NEW", "F-WHOLE"}));
    EXPECT_TRUE(Server->Files("Fieldbox").isEmpty());
    const QStringList Sent2 = Server->Files("Deskboard");
    ASSERT_EQ(Sent2.size(), 2);
    EXPECT_TRUE(Sent2.contains("12345.QVE"));
    const QString New = Sent2[Sent2[0] == "12345.QVE" ? 1 : 0];
    EXPECT_TRUE(QRegularExpression("^" + UploadName + "$").match(New).hasMatch()) << New.toStdString();
    EXPECT_TRUE(Server->Read("Deskboard", New).startsWith("QVIE"));
    EXPECT_TRUE(OutboxFiles().isEmpty());

    // The bars moved and the label was emptied after each file.
    EXPECT_TRUE(Labels.contains(QStringLiteral("%1 of %1 bytes").arg(Whole.size())))
        << Labels.join("|").toStdString();
    EXPECT_FALSE(FileBar.isEmpty());
    EXPECT_EQ(F->OverallProgressBar->maximum(), 1);
    EXPECT_EQ(F->OverallProgressBar->value(), 1);
    EXPECT_TRUE(F->FileProgressLabel->text().isEmpty());

    // The password went to the server and nowhere else.
    const QStringList Commands = Server->Commands();
    EXPECT_TRUE(Commands.contains("CWD \\users\\adj7\\Fieldbox"));
    EXPECT_TRUE(Commands.contains("CWD \\users\\adj7\\Deskboard"));
    EXPECT_FALSE(F->LogMemo->toPlainText().contains(Password));

    // A second run at once: the log shows only it.
    ExpectLog(Run(*F),
              {"Found 127.0.0.1", "Connected to 127.0.0.1", "Obtaining a list of files",
               "Looking for data to send", "Disconnected"});
}

TEST_F(SynchronizeRunTest, AnEmptyIncomingFolderAndNothingToSend)
{
    auto F = OpenDialog();
    ExpectLog(Run(*F),
              {"Found 127.0.0.1", "Connected to 127.0.0.1", "Obtaining a list of files",
               "Looking for data to send", "Disconnected"});
    // Nothing to do shows an empty bar, not a busy one.
    EXPECT_EQ(F->OverallProgressBar->value(), 0);
    EXPECT_GT(F->OverallProgressBar->maximum(), 0);
}

TEST_F(SynchronizeRunTest, AClearPasswordOfAnOlderRowStillLogsIn)
{
    SetSetting("FTPPassword", Password);
    SetSetting("PassiveFTP", QVariant());  // empty: active connections
    auto F = OpenDialog();
    EXPECT_FALSE(F->FTP->Passive());
    EXPECT_EQ(Run(*F).last(), "Disconnected");
}

// One case of the fault table: what the server does wrong, the log, and
// what stays on the server and in the outbox afterwards.
struct TFaultCase {
    const char* Name;
    QJsonObject Faults;
    std::function<void(TSynchronizeTest&, TSynchronizeForm&)> Prepare;
    QStringList Log;
    QStringList Fieldbox;  // left on the server
    QStringList Claims;  // file numbers in "Shared" afterwards
    int Outbox = 0;  // update files left in the outbox
    QStringList Deskboard = {};  // besides the earlier "1.QVE"
    int Runs = 1;  // the log is the last run's
    bool OnlyA = false;  // the incoming folder holds A.QVE alone
    int Partial = 0;  // of Deskboard, partial uploads left behind
};

void PrintTo(const TFaultCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

class SynchronizeFaultTest : public TSynchronizeTest, public ::testing::WithParamInterface<TFaultCase> { };

const QStringList Connected = {"Found 127.0.0.1", "Connected to 127.0.0.1", "Obtaining a list of files"};
const QStringList Sending = {"Looking for data to send", "~Sending file 1 of 1:  UPD[0-9A-F]+\\.TMP"};
const QStringList SentOne = Sending + QStringList{"Disconnected"};
// Both files downloaded and the update file on its way: the log of a run
// whose upload goes wrong, up to its error lines.
const QStringList UploadStarted
    = Connected + QStringList{"Downloading file 1 of 2:  A.QVE", "Downloading file 2 of 2:  B.QVE"} + Sending;

// A.QVE failing on its way down; B.QVE and the update file going through.
const QStringList DownloadOfAFailed = Connected
    + QStringList{"Downloading file 1 of 2:  A.QVE", "~Error: Download of A\\.QVE failed: .+",
                  "Downloading file 2 of 2:  B.QVE"}
    + SentOne;

// Clicks Cancel once the bytes of the file whose log line begins with
// Phase are moving.
std::function<void(TSynchronizeTest&, TSynchronizeForm&)> CancelWhenMoving(const QString& Phase)
{
    return [Phase](TSynchronizeTest&, TSynchronizeForm& F) {
        auto* Poll = new QTimer(&F);  // owned by the dialog
        QObject::connect(Poll, &QTimer::timeout, [Poll, &F, Phase] {
            const QStringList Log = TSynchronizeTest::LogLines(F);
            if (F.Busy() && !F.FileProgressLabel->text().isEmpty() && !Log.isEmpty()
                && Log.last().startsWith(Phase)) {
                Poll->stop();
                F.Btn->click();
            }
        });
        Poll->start(5);
    };
}

// Clicks Cancel once the server has taken its Count-th listing command.
std::function<void(TSynchronizeTest&, TSynchronizeForm&)> CancelAtListing(int Count)
{
    return [Count](TSynchronizeTest& T, TSynchronizeForm& F) {
        auto* Poll = new QTimer(&F);  // owned by the dialog
        QObject::connect(Poll, &QTimer::timeout, [Poll, &F, &T, Count] {
            if (F.Busy() && T.Server->Commands().count("LIST") >= Count) {
                Poll->stop();
                F.Btn->click();
            }
        });
        Poll->start(5);
    };
}

const TFaultCase FaultCases[] = {
    {"LoginRefused",
     {{"refuse_login", true}},
     nullptr,
     {"Found 127.0.0.1", "Error: Connecting to 127.0.0.1 failed: 530 Login refused."},
     {"A.QVE", "B.QVE"},
     {"F-DUE"}},
    {"HostNotFound",
     {},
     [](TSynchronizeTest& T, TSynchronizeForm& F) {
         (void)T;
         F.FTP->SetHost("nosuchhost.invalid");
     },
     {"~Error: Host nosuchhost.invalid not found: .+"},
     {"A.QVE", "B.QVE"},
     {"F-DUE"}},
    {"IncomingFolderMissing",
     {},
     [](TSynchronizeTest& T, TSynchronizeForm&) { QDir(T.Server->Folder("Fieldbox")).removeRecursively(); },
     {"Found 127.0.0.1", "Connected to 127.0.0.1", "Disconnected",
      "Error: Changing to the folder \\users\\adj7\\Fieldbox failed: 550 No such file or directory."},
     {},
     {"F-DUE"}},
    {"DownloadRefused",
     {{"refuse_retr", QJsonArray{"a.qve"}}},
     nullptr,
     Connected
         + QStringList{"Downloading file 1 of 2:  A.QVE",
                       "Error: Download of A.QVE failed: 550 Download refused.",
                       "Downloading file 2 of 2:  B.QVE"}
         + SentOne,
     {"A.QVE"},
     {"F-B", "F-DUE"},
     0,
     {"~" + UploadName}},
    {"ImportRefused",
     {},
     [](TSynchronizeTest& T, TSynchronizeForm&) {
         T.Server->Put("Fieldbox", "A.QVE", T.HeaderOnlyFile(8, 0));
     },
     Connected
         + QStringList{"Downloading file 1 of 2:  A.QVE",
                       "Error: This file was created by a newer version of this program.",
                       "You must upgrade this program to open this file", "Downloading file 2 of 2:  B.QVE"}
         + SentOne,
     {"A.QVE"},
     {"F-B", "F-DUE"},
     0,
     {"~" + UploadName}},
    // The next run imports it again: the server still offers it.
    {"DeleteRefused",
     {{"refuse_dele", QJsonArray{"a.qve"}}},
     nullptr,
     Connected
         + QStringList{"Downloading file 1 of 1:  A.QVE",
                       "Error: Delete of A.QVE failed: 550 Delete refused.", "Looking for data to send",
                       "Disconnected"},
     {"A.QVE"},
     {"F-A", "F-A", "F-DUE"},
     0,
     {"~" + UploadName},
     2,
     true},
    {"UploadRefused",
     {{"refuse_stor", QJsonArray{"*"}}},
     nullptr,
     UploadStarted
         + QStringList{"~Error: Upload of " + UploadName + " failed: 553 Upload refused\\.", "Disconnected"},
     {},
     {"F-A", "F-B", "F-DUE"},
     1},
    {"DroppedDuringDownload",
     {{"drop_retr", QJsonArray{"a.qve"}}},
     nullptr,
     DownloadOfAFailed,
     {"A.QVE"},
     {"F-B", "F-DUE"},
     0,
     {"~" + UploadName}},
    // What reached the server under the new name is taken away again.
    {"DroppedDuringUpload",
     {{"drop_stor", QJsonArray{"*"}}},
     nullptr,
     UploadStarted + QStringList{"~Error: Upload of " + UploadName + " failed: .+", "Disconnected"},
     {},
     {"F-A", "F-B", "F-DUE"},
     1},
    // When that delete fails too, it is said.
    {"DroppedDuringUploadAndNotDeleted",
     {{"drop_stor", QJsonArray{"*"}}, {"refuse_dele", QJsonArray{"[0-9]*.qve"}}},
     nullptr,
     UploadStarted
         + QStringList{"~Error: Upload of " + UploadName + " failed: .+",
                       "~Error: Delete of " + UploadName + " failed: 550 Delete refused\\.", "Disconnected"},
     {},
     {"F-A", "F-B", "F-DUE"},
     1,
     {"~" + UploadName},
     1,
     false,
     1},
    // Half the file and a success reply: not imported, kept on the server.
    {"ShortDownloadReportedAsSuccess",
     {{"short_retr", QJsonArray{"a.qve"}}},
     nullptr,
     DownloadOfAFailed,
     {"A.QVE"},
     {"F-B", "F-DUE"},
     0,
     {"~" + UploadName}},
    // Long enough that a loaded machine does not stall the calls that work.
    {"StallPastTheTimeOut",
     {{"stall_retr", QJsonArray{"a.qve"}}},
     [](TSynchronizeTest&, TSynchronizeForm& F) { F.FTP->SetTimeOut(3000); },
     Connected
         + QStringList{"Downloading file 1 of 2:  A.QVE",
                       "Error: Download of A.QVE failed: no answer for 3 seconds",
                       "Downloading file 2 of 2:  B.QVE"}
         + SentOne,
     {"A.QVE"},
     {"F-B", "F-DUE"},
     0,
     {"~" + UploadName}},
    {"CancelDuringADownload",
     {{"stall_retr", QJsonArray{"a.qve"}}},
     CancelWhenMoving("Downloading file 1 "),
     Connected
         + QStringList{"Downloading file 1 of 2:  A.QVE", "Error: Download of A.QVE aborted",
                       "Downloading file 2 of 2:  B.QVE"}
         + SentOne,
     {"A.QVE"},
     {"F-B", "F-DUE"},
     0,
     {"~" + UploadName}},
    {"CancelDuringAnUpload",
     {{"stall_stor", QJsonArray{"*"}}},
     CancelWhenMoving("Sending file 1 "),
     UploadStarted + QStringList{"~Error: Upload of " + UploadName + " aborted", "Disconnected"},
     {},
     {"F-A", "F-B", "F-DUE"},
     1},
    // A listing that never ends gives way to Cancel, and the run ends.
    {"CancelDuringAnEndlessListing",
     {{"endless_list", 10}},
     CancelAtListing(1),
     {"Found 127.0.0.1", "Connected to 127.0.0.1", "Obtaining a list of files", "Disconnected",
      "Error: Listing the folder aborted"},
     {"A.QVE", "B.QVE"},
     {"F-DUE"}},
    // The second click ends the listing that looks for the partial upload:
    // it is deleted all the same.
    {"CancelTwiceDuringAnUpload",
     {{"stall_stor", QJsonArray{"*"}}, {"endless_list", 10}, {"endless_list_skip", 2}},
     [](TSynchronizeTest& T, TSynchronizeForm& F) {
         CancelWhenMoving("Sending file 1 ")(T, F);
         CancelAtListing(3)(T, F);
     },
     UploadStarted
         + QStringList{"~Error: Upload of " + UploadName + " aborted", "Error: Listing the folder aborted",
                       "Disconnected"},
     {},
     {"F-A", "F-B", "F-DUE"},
     1},
    // "total 2" and the Unix lines give wrong names; nothing is lost.
    {"UnixListing",
     {{"unix_list", true}},
     nullptr,
     Connected
         + QStringList{"Downloading file 1 of 3:  2", "~Error: Download of 2 failed: 550 .+",
                       "~Downloading file 2 of 3:  \\S+ +\\d+ \\w+ +\\d+ [\\d:]+ A\\.QVE",
                       "~Error: Download of .+ A\\.QVE failed: 550 .+",
                       "~Downloading file 3 of 3:  \\S+ +\\d+ \\w+ +\\d+ [\\d:]+ B\\.QVE",
                       "~Error: Download of .+ B\\.QVE failed: 550 .+"}
         + SentOne,
     {"A.QVE", "B.QVE"},
     {"F-DUE"},
     0,
     {"~" + UploadName}},
};

TEST_P(SynchronizeFaultTest, LogsTheFaultAndLosesNothing)
{
    const TFaultCase& C = GetParam();
    Server->Put("Deskboard", "1.QVE", "earlier");
    Server->Put("Fieldbox", "A.QVE", ClaimFile("F-A"));
    if (!C.OnlyA)
        Server->Put("Fieldbox", "B.QVE", ClaimFile("F-B", 2));
    AddDueClaim(5000, "F-DUE");
    auto F = OpenDialog();
    if (C.Prepare)
        C.Prepare(*this, *F);
    Server->SetFaults(C.Faults);
    QStringList Log;
    for (int Run = 0; Run < C.Runs; ++Run)
        Log = TSynchronizeTest::Run(*F);
    ExpectLog(Log, C.Log);
    EXPECT_EQ(Server->Files("Fieldbox"), C.Fieldbox);
    EXPECT_EQ(SharedFileNumbers(), C.Claims);
    EXPECT_EQ(OutboxFiles().size(), C.Outbox);
    QStringList Deskboard = Server->Files("Deskboard");
    Deskboard.removeOne("1.QVE");
    ExpectLog(Deskboard, C.Deskboard);
    // The due claim's changes are in exactly one place: still flagged, in
    // the outbox, or on the server.
    TTable Due;
    Due.SetDatabaseName("Shared");
    Due.SetTableName("Claim");
    Due.Open();
    ASSERT_TRUE(Due.Locate("ClaimId", 5000));
    const bool Flagged = Due.FieldByName("DirtyInspected").AsBoolean();
    EXPECT_EQ(int(Flagged) + OutboxFiles().size() + Deskboard.size() - C.Partial, 1);
    // No temporary download is left behind.
    EXPECT_TRUE(F->FileProgressLabel->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faults, SynchronizeFaultTest, ::testing::ValuesIn(FaultCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A server that drops the connection, or stops answering, at one kind of
// command, every time it comes: the run ends, and what it was to move is
// still in one place or the other.
class SynchronizeEveryStepTest : public TSynchronizeTest,
                                 public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {
};

TEST_P(SynchronizeEveryStepTest, TheRunEndsAndNothingIsLost)
{
    const auto [Fault, Command] = GetParam();
    Server->Put("Fieldbox", "A.QVE", ClaimFile("F-A"));
    AddDueClaim(5000, "F-DUE");
    auto F = OpenDialog();
    F->FTP->SetTimeOut(3000);
    Server->SetFaults({{Fault, QJsonArray{Command}}});
    const QStringList Log = Run(*F);
    ASSERT_FALSE(Log.isEmpty());
    EXPECT_TRUE(Log.last() == "Disconnected" || Log.last().startsWith("Error: "))
        << Log.join("\n").toStdString();
    // Imported at most once; when not imported, still on the server.
    const int Imported = int(SharedFileNumbers().count("F-A"));
    EXPECT_LE(Imported, 1);
    if (Imported == 0)
        EXPECT_EQ(Server->Files("Fieldbox"), QStringList({"A.QVE"}));
    TTable Due;
    Due.SetDatabaseName("Shared");
    Due.SetTableName("Claim");
    Due.Open();
    ASSERT_TRUE(Due.Locate("ClaimId", 5000));
    EXPECT_EQ(int(Due.FieldByName("DirtyInspected").AsBoolean()) + OutboxFiles().size()
                  + Server->Files("Deskboard").size(),
              1);
}

INSTANTIATE_TEST_SUITE_P(Commands, SynchronizeEveryStepTest,
                         ::testing::Combine(::testing::Values("drop_cmd", "stall_cmd"),
                                            ::testing::Values("USER", "PASS", "TYPE", "CWD", "EPSV", "LIST",
                                                              "SIZE", "RETR", "DELE", "STOR", "QUIT")),
                         [](const auto& Info) {
                             return std::string(std::get<0>(Info.param)) + "_" + std::get<1>(Info.param);
                         });

TEST_F(SynchronizeRunTest, TheDialogStaysOpenDuringARunAndClosesAfterIt)
{
    Server->Put("Fieldbox", "A.QVE", ClaimFile("F-A"));
    Server->SetFaults({{"stall_retr", QJsonArray{"a.qve"}}});
    auto F = OpenDialog();
    auto* Poll = new QTimer(F.get());  // owned by the dialog
    QObject::connect(Poll, &QTimer::timeout, [&] {
        if (F->Busy() && !F->FileProgressLabel->text().isEmpty()) {
            Poll->stop();
            F->CloseBtn->click();  // nothing during a run
            F->close();  // the close box: only once the run ends
            EXPECT_TRUE(F->isVisible());
            F->Btn->click();
        }
    });
    Poll->start(5);
    F->Btn->click();
    EXPECT_TRUE(WaitUntil([&] { return !F->isVisible(); }, 30000));
    EXPECT_EQ(LogLines(*F).last(), "Disconnected");
}

}  // namespace

// A server that tells no size: the label shows the bytes received alone.
// A server that tells no size (502), or answers SIZE with 550 for any file.
TEST_F(SynchronizeRunTest, AFileOfUnknownSizeShowsTheBytesReceived)
{
    const QByteArray Whole = ClaimFile("F-WHOLE");
    int Runs = 0;
    for (const char* Switch : {"no_size", "size_550"}) {
        SCOPED_TRACE(Switch);
        Server->Put("Fieldbox", "WHOLE.QVE", Whole);
        Server->SetFaults({{Switch, QJsonArray{"*"}}});
        auto F = OpenDialog();
        QStringList Labels;
        auto Recvd = F->FTP->OnPacketRecvd;
        F->FTP->OnPacketRecvd = [&] {
            Recvd();
            Labels << F->FileProgressLabel->text();
        };
        const QStringList Log = Run(*F);
        EXPECT_EQ(Log.last(), "Disconnected") << Log.join("\n").toStdString();
        EXPECT_FALSE(Log.join("\n").contains("Error")) << Log.join("\n").toStdString();
        EXPECT_EQ(SharedFileNumbers(), QStringList(++Runs, "F-WHOLE"));
        EXPECT_TRUE(Server->Files("Fieldbox").isEmpty());
        ASSERT_FALSE(Labels.isEmpty());
        EXPECT_EQ(Labels.last(), QStringLiteral("%1 bytes").arg(Whole.size()));
        for (const QString& Label : Labels)
            EXPECT_FALSE(Label.contains(" of ")) << Label.toStdString();
    }
}

// A listing that names a file twice: it is fetched and imported once, also
// when the server refuses to delete it.
TEST_F(SynchronizeRunTest, AFileListedTwiceIsImportedOnce)
{
    Server->Put("Fieldbox", "A.QVE", ClaimFile("F-A"));
    Server->Put("Fieldbox", "B.QVE", ClaimFile("F-B", 2));
    Server->SetFaults({{"double_list", QJsonArray{"*"}}, {"refuse_dele", QJsonArray{"a.qve"}}});
    auto F = OpenDialog();
    ExpectLog(Run(*F),
              Connected
                  + QStringList{
                      "Downloading file 1 of 2:  A.QVE", "Error: Delete of A.QVE failed: 550 Delete refused.",
                      "Downloading file 2 of 2:  B.QVE", "Looking for data to send", "Disconnected"});
    EXPECT_EQ(SharedFileNumbers(), (QStringList{"F-A", "F-B"}));
    EXPECT_EQ(Server->Files("Fieldbox"), QStringList{"A.QVE"});
}
