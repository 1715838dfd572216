#include "ClaimPagesFixture.h"

#include "lib/QVAppReg.h"
#include "platform/db/DBTable.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBCtrlGrid.h"
#include "platform/ui/DBText.h"
#include "workspace/Claim.h"

#include "tests/fixtures/ShellDesktop.h"

#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QProcess>
#include <QTabWidget>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Reads an archive with Python's zipfile: "name|method|size" per member,
// after testzip() has checked every CRC.
QString PythonMembers(const QByteArray& Archive, const QString& Folder)
{
    const QString Path = Folder + QStringLiteral("/check.zip");
    QFile F(Path);
    F.open(QIODevice::WriteOnly);
    F.write(Archive);
    F.close();
    QProcess P;
    P.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, zipfile\n"
                            "z = zipfile.ZipFile(sys.argv[1])\n"
                            "assert z.testzip() is None\n"
                            "print(';'.join('%s|%d|%d' % (i.filename, i.compress_type, i.file_size) "
                            "for i in z.infolist()))"),
             Path});
    P.waitForFinished(60000);
    QFile::remove(Path);
    return QString::fromUtf8(P.readAllStandardOutput()).trimmed()
        + QString::fromUtf8(P.readAllStandardError());
}

// An archive written by Python: name=content members; "small" makes the
// first member declare 10 bytes while it holds 100000.
QByteArray PythonArchive(const QString& Folder, const QString& Mode, const QStringList& Members)
{
    const QString Path = Folder + QStringLiteral("/made.zip");
    QProcess P;
    P.start(QStringLiteral("python3"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("import struct, sys, zipfile\n"
                                       "path, mode = sys.argv[1], sys.argv[2]\n"
                                       "with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                       "    for m in sys.argv[3:]:\n"
                                       "        n, _, c = m.partition('=')\n"
                                       "        z.writestr(zipfile.ZipInfo(n), c.encode() * 10000)\n"
                                       "d = bytearray(open(path, 'rb').read())\n"
                                       "if mode == 'small':\n"
                                       "    cd = d.find(b'PK\\x01\\x02')\n"
                                       "    struct.pack_into('<I', d, 22, 10)\n"
                                       "    struct.pack_into('<I', d, cd + 24, 10)\n"
                                       "open(path, 'wb').write(d)\n"),
                        Path, Mode}
                + Members);
    P.waitForFinished(60000);
    QFile F(Path);
    F.open(QIODevice::ReadOnly);
    const QByteArray Bytes = F.readAll();
    F.close();
    QFile::remove(Path);
    return Bytes;
}

// Bytes that hardly deflate, as photos and documents do.
QByteArray Incompressible(int Size)
{
    QByteArray Bytes(Size, Qt::Uninitialized);
    quint32 X = 2463534242u;
    for (char& C : Bytes) {
        X ^= X << 13;
        X ^= X >> 17;
        X ^= X << 5;
        C = static_cast<char>(X);
    }
    return Bytes;
}

// Writes of this process fail past a file size, as on a full disk.
class TDiskFull {
public:
    explicit TDiskFull(rlim_t Bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Limit = FOld;
        Limit.rlim_cur = Bytes;
        setrlimit(RLIMIT_FSIZE, &Limit);
    }
    ~TDiskFull()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    TDiskFull(const TDiskFull&) = delete;
    TDiskFull& operator=(const TDiskFull&) = delete;

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

class ClaimAttachTest : public TClaimPagesTest {
protected:
    void SetUp() override
    {
        TClaimPagesTest::SetUp();
        // The program's temporary files go to a folder of the test's own,
        // so that what is left behind shows.
        FOldTmp = qgetenv("TMPDIR");
        FTmp = FTmpRoot.path() + QStringLiteral("/tmp");
        QDir().mkpath(FTmp);
        qputenv("TMPDIR", QFile::encodeName(FTmp));
        FOldPath = qgetenv("PATH");
        FViewer = FDesk.Recorder(QStringLiteral("viewer"));
        FDesk.App(QStringLiteral("viewer.desktop"), QStringLiteral("\"%1\" %f").arg(FViewer));
        FDesk.Defaults(QStringLiteral("config"), {{"application/pdf", "viewer.desktop"}});
        AddClaimWithAdjuster(7, QStringLiteral("Pat"));
    }
    void TearDown() override
    {
        qputenv("PATH", FOldPath);
        qputenv("TMPDIR", FOldTmp);
        TClaimPagesTest::TearDown();
    }

    TClaimForm& OpenOnAttachments()
    {
        TClaimForm& C = Open(7);
        C.PageControl->setCurrentWidget(C.AttachmentTab);
        return C;
    }
    TField& Field(TClaimForm& C, const char* Name)
    {
        return C.AttachmentTable->FieldByName(QLatin1String(Name));
    }
    QStringList TempLeft() const
    {
        return QDir(FTmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    void Add(TClaimForm& C, const QString& File)
    {
        TExpectedFileDialogs Dialogs;
        Dialogs.ExpectOpen({File});
        C.AttachmentNewAction->Execute();
    }

    QTemporaryDir FTmpRoot;
    QString FTmp;  // the program's temporary folder, inside a folder of the test's own
    TShellDesktop FDesk;
    QByteArray FOldTmp, FOldPath;
    QString FViewer;
};

}  // namespace

TEST_F(ClaimAttachTest, BlanksInTheNameRoundTripByteForByte)
{
    TClaimForm& C = OpenOnAttachments();
    QByteArray Bytes("%PDF-1.4\n");
    for (int I = 0; I < 20000; ++I)
        Bytes += QByteArray::number(I * 7919 % 1000) + " 0 obj roof estimate\n";
    const QDateTime Written(QDate(2026, 4, 2), QTime(8, 30, 45));
    const QString File = WriteFile(QStringLiteral("in/Roof estimate (final) v2.pdf"), Bytes, Written);
    Add(C, File);
    EXPECT_EQ(LastDir(QStringLiteral("Attachment")), Files() + QStringLiteral("/in"));
    EXPECT_EQ(C.AttachmentTable->State(), dsBrowse);
    EXPECT_TRUE(Field(C, "AttachmentCompressed").AsBoolean());
    EXPECT_EQ(Field(C, "AttachmentFileName").AsString(), QStringLiteral("Roof estimate (final) v2.pdf"));
    EXPECT_EQ(ValueToDateTime(Field(C, "AttachmentDateTime").AsDateTime()), Written);
    // The stored form: a standard zip of the one file, without folder
    // names, deflated.
    const QByteArray Blob = Field(C, "Attachment").AsBytes();
    EXPECT_LT(Blob.size(), Bytes.size());
    EXPECT_EQ(PythonMembers(Blob, Files()),
              QStringLiteral("Roof estimate (final) v2.pdf|8|%1").arg(Bytes.size()));
    EXPECT_EQ(TempLeft(), QStringList());

    // Exported to another folder: the same bytes and time, and the dialog
    // proposes the stored name.
    const QString Out = Files() + QStringLiteral("/out/Roof estimate (final) v2.pdf");
    QDir().mkpath(Files() + QStringLiteral("/out"));
    TExpectedFileDialogs Dialogs;
    Dialogs.ExpectSave(Out);
    C.AttachmentExportAction->Execute();
    EXPECT_EQ(Dialogs.Requests().at(0).FileName, QStringLiteral("Roof estimate (final) v2.pdf"));
    EXPECT_TRUE(Dialogs.Requests().at(0).DefaultExt.isEmpty());
    EXPECT_EQ(ReadFileBytes(Out), Bytes);
    EXPECT_EQ(QFileInfo(Out).lastModified(), Written);
    EXPECT_EQ(TempLeft(), QStringList());
}

TEST_F(ClaimAttachTest, OddNamesAddExactlyTheirFileAndReadBack)
{
    // Names a Linux folder may hold. A name with wildcards must add that one
    // file, not its look-alikes beside it, and the stored archive must be
    // one that Export reads back.
    const std::string Long = std::string(246, 'x') + ".pdf";  // as long as the stored name may be
    const struct {
        const char* Name;
        const char* Member;  // in the archive: no folder separator, no control character
    } Cases[] = {
        {"Smith \"Bob\" estimate.pdf", "Smith \"Bob\" estimate.pdf"},
        {Long.c_str(), Long.c_str()},
        {"roof*.jpg", "roof*.jpg"},
        {"roof?.jpg", "roof?.jpg"},
        {"-rf notes.txt", "-rf notes.txt"},
        {"a\\b.txt", "a_b.txt"},
        {"line\nbreak.txt", "line_break.txt"},
    };
    TClaimForm& C = OpenOnAttachments();
    WriteFile(QStringLiteral("in/roof1.jpg"), "a look-alike");
    WriteFile(QStringLiteral("in/roofA.jpg"), "another");
    int Row = 0;
    for (const auto& Case : Cases) {
        const QString Name = QString::fromUtf8(Case.Name);
        SCOPED_TRACE(QByteArray(Case.Name).left(40).toStdString());
        const QByteArray Bytes = "contents of " + QByteArray(Case.Name);
        const QString File = WriteFile(QStringLiteral("in/") + Name, Bytes);
        Add(C, File);
        ASSERT_EQ(C.AttachmentTable->State(), dsBrowse);
        EXPECT_EQ(Field(C, "AttachmentFileName").AsString(), Name);
        EXPECT_EQ(PythonMembers(Field(C, "Attachment").AsBytes(), Files()),
                  QStringLiteral("%1|8|%2").arg(QString::fromUtf8(Case.Member)).arg(Bytes.size()));

        const QString Out = Files() + QStringLiteral("/out%1/").arg(++Row) + Name;
        QDir().mkpath(QFileInfo(Out).absolutePath());
        TExpectedFileDialogs Dialogs;
        Dialogs.ExpectSave(Out);
        C.AttachmentExportAction->Execute();
        EXPECT_EQ(ReadFileBytes(Out), Bytes);
        EXPECT_EQ(TempLeft(), QStringList());
    }
}

TEST_F(ClaimAttachTest, FullDiskLeavesNoHalfFiles)
{
    const QByteArray Big = Incompressible(3'000'000);
    AddAttachment(7, 1, 1, QStringLiteral("plain.pdf"), Big, false);
    TClaimForm& C = OpenOnAttachments();
    const QString File = WriteFile(QStringLiteral("in/site survey.pdf"), Big);
    {
        TDiskFull Full(1'000'000);
        TExpectedFileDialogs Dialogs;
        Dialogs.ExpectOpen({File});
        TExpectedPrompts Prompts;
        Prompts.ExpectError(QStringLiteral("CompressFile: ZIP Error 14."));
        Guarded([&] { C.AttachmentNewAction->Execute(); });
    }
    EXPECT_EQ(C.AttachmentTable->State(), dsInsert);
    EXPECT_TRUE(Field(C, "Attachment").IsNull());
    EXPECT_EQ(TempLeft(), QStringList());
    C.AttachmentTable->Cancel();
    // A file that packs small but unpacks past the limit.
    Add(C,
        WriteFile(QStringLiteral("in/notes.txt"), QByteArray("roof leak, north slope\n").repeated(150'000)));
    ASSERT_EQ(C.AttachmentTable->State(), dsBrowse);

    // Exporting either row over an existing file: the old file stays whole.
    const QString Out = WriteFile(QStringLiteral("out/existing.pdf"), "old bytes");
    for (const int Id : {1, 2}) {
        SCOPED_TRACE(Id);
        ASSERT_TRUE(C.AttachmentTable->Locate(QStringLiteral("AttachmentId"), Id)
                    || (Id == 2 && (C.AttachmentTable->Last(), true)));
        const bool Compressed = Field(C, "AttachmentCompressed").AsBoolean();
        {
            TDiskFull Full(1'000'000);
            TExpectedFileDialogs Dialogs;
            Dialogs.ExpectSave(Out);
            TExpectedPrompts Prompts;
            Prompts.Expect(mtConfirmation, QStringLiteral("File already exists.  Overwrite?"),
                           {mbOK, mbCancel}, mrOk);
            if (Compressed)
                Prompts.ExpectError(QStringLiteral("DecompressFile: UNZIP Error 50."));
            else
                Prompts.ExpectError(QStringLiteral("Error writing file \"") + Out
                                    + QStringLiteral("\". File too large."));
            Guarded([&] { C.AttachmentExportAction->Execute(); });
        }
        EXPECT_EQ(ReadFileBytes(Out), QByteArray("old bytes"));
        EXPECT_EQ(
            QDir(QFileInfo(Out).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"existing.pdf"});
        EXPECT_EQ(TempLeft(), QStringList());
    }
}

TEST_F(ClaimAttachTest, ExportOverAnExistingFile)
{
    // A name from a claim file that holds folders: the dialog proposes the
    // file's own name only.
    AddAttachment(7, 1, 1, QStringLiteral("../../home/x/.profile/notes.txt"), "stored notes", false);
    TClaimForm& C = OpenOnAttachments();
    const QString Target = WriteFile(QStringLiteral("notes.txt"), "existing");
    for (TModalResult Answer : {mrCancel, mrOk}) {
        TExpectedFileDialogs Dialogs;
        Dialogs.ExpectSave(Target);
        TExpectedPrompts Prompts;
        Prompts.Expect(mtConfirmation, QStringLiteral("File already exists.  Overwrite?"), {mbOK, mbCancel},
                       Answer);
        C.AttachmentExportAction->Execute();
        EXPECT_EQ(Dialogs.Requests().at(0).FileName, QStringLiteral("notes.txt"));
        if (Answer == mrCancel)
            EXPECT_EQ(ReadFileBytes(Target), QByteArray("existing"));
    }
    // Stored plain (as a claim file may bring it): written without unzipping.
    EXPECT_EQ(ReadFileBytes(Target), QByteArray("stored notes"));
}

TEST_F(ClaimAttachTest, OpenAndPrintWaitForTheProgramThenDropTheCopy)
{
    const QByteArray Pdf("%PDF-1.4 signed proof of loss\n");
    AddAttachment(7, 1, 1, QStringLiteral("Proof of loss.pdf"), Pdf, false);
    TClaimForm& C = OpenOnAttachments();
    Add(C, WriteFile(QStringLiteral("Estimate 2.pdf"), "%PDF-1.4 estimate\n"));

    const QString Lp = FDesk.Recorder(QStringLiteral("lp"));
    qputenv("PATH", QFile::encodeName(QFileInfo(Lp).path()) + ":/usr/bin:/bin");
    const struct {
        int Id;
        TAction* Action;
        const char* Program;
        QByteArray Bytes;
    } Cases[] = {
        {1, C.AttachmentOpenAction, "viewer", Pdf},
        {1, C.AttachmentPrintAction, "lp", Pdf},
        {0, C.AttachmentOpenAction, "viewer", "%PDF-1.4 estimate\n"},
        {0, C.AttachmentPrintAction, "lp", "%PDF-1.4 estimate\n"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Program) + " " + std::to_string(Case.Id));
        if (Case.Id)
            ASSERT_TRUE(C.AttachmentTable->Locate(QStringLiteral("AttachmentId"), Case.Id));
        else
            C.AttachmentTable->Last();
        const QString Name = QString::fromLatin1(Case.Program);
        for (const char* Ext : {".args", ".content", ".done"})
            QFile::remove(FDesk.Path(Name + QLatin1String(Ext)));
        ASSERT_TRUE(Enabled(Case.Action));
        Case.Action->Execute();
        // It returned only once the program had ended, which read the copy.
        EXPECT_TRUE(FDesk.Done(Name));
        EXPECT_EQ(FDesk.Content(Name), Case.Bytes);
        const QStringList Args = FDesk.Arguments(Name);
        ASSERT_FALSE(Args.isEmpty());
        EXPECT_FALSE(QFileInfo(Args.last()).fileName().contains(QLatin1String("pdf")));
        EXPECT_FALSE(QFile::exists(Args.last()));
        EXPECT_EQ(TempLeft(), QStringList());
    }
}

TEST_F(ClaimAttachTest, StoredNamesFromOutsideSteerNothing)
{
    // Names as a claim file from elsewhere may hold them: only the name
    // part is proposed, and the copy given to the program stays private.
    const char* Names[] = {"../../x.pdf", "/etc/passwd.pdf", "..\\..\\win.pdf", "-rf.pdf", "two\nlines.pdf"};
    int Id = 0;
    for (const char* Name : Names)
        AddAttachment(7, ++Id, Id, QString::fromUtf8(Name), "%PDF-1.4 " + QByteArray(Name), false);
    TClaimForm& C = OpenOnAttachments();
    Id = 0;
    for (const char* Name : Names) {
        SCOPED_TRACE(Name);
        ASSERT_TRUE(C.AttachmentTable->Locate(QStringLiteral("AttachmentId"), ++Id));
        {
            TExpectedFileDialogs Dialogs;
            Dialogs.ExpectCancel(fdSave);
            C.AttachmentExportAction->Execute();
            const QString Proposed = Dialogs.Requests().at(0).FileName;
            EXPECT_FALSE(Proposed.contains(QLatin1Char('/')) || Proposed.contains(QLatin1Char('\\')))
                << Proposed.toStdString();
        }
        QFile::remove(FDesk.Path(QStringLiteral("viewer.done")));
        C.AttachmentOpenAction->Execute();
        ASSERT_TRUE(FDesk.Done(QStringLiteral("viewer")));
        EXPECT_EQ(FDesk.Content(QStringLiteral("viewer")), "%PDF-1.4 " + QByteArray(Name));
        EXPECT_EQ(QFileInfo(FDesk.Arguments(QStringLiteral("viewer")).last()).path(), FTmp);
        EXPECT_EQ(TempLeft(), QStringList());
    }
    EXPECT_FALSE(QFile::exists(FTmpRoot.path() + QStringLiteral("/x.pdf")));

    // A program that cannot be started: the error is shown, the copy goes.
    FDesk.App(QStringLiteral("gone.desktop"),
              QStringLiteral("\"%1\" %f").arg(FDesk.Path("bin/no-such-viewer")));
    FDesk.Defaults(QStringLiteral("config"), {{"application/pdf", "gone.desktop"}});
    TExpectedPrompts Prompts;
    Prompts.ExpectError(QStringLiteral("QVShellExecute error 2: No such file or directory."));
    Guarded([&] { C.AttachmentOpenAction->Execute(); });
    EXPECT_EQ(TempLeft(), QStringList());
}

TEST_F(ClaimAttachTest, CopiesArePrivate)
{
    // The stand-in program notes the mode of the copy it was given.
    const QString Stat = FDesk.Write(QStringLiteral("bin/statviewer"),
                                     "#!/bin/sh\nstat -c %a \"$1\" > \"$(dirname \"$0\")/../mode\"\n", true);
    FDesk.App(QStringLiteral("stat.desktop"), QStringLiteral("\"%1\" %f").arg(Stat));
    FDesk.Defaults(QStringLiteral("config"), {{"application/pdf", "stat.desktop"}});
    TClaimForm& C = OpenOnAttachments();
    Add(C, WriteFile(QStringLiteral("private.pdf"), "%PDF-1.4 medical records\n"));
    C.AttachmentOpenAction->Execute();
    EXPECT_EQ(ReadFileBytes(FDesk.Path(QStringLiteral("mode"))).trimmed(), QByteArray("600"));
}

TEST_F(ClaimAttachTest, HostileArchivesWriteNothing)
{
    const struct {
        const char* What;
        QString Mode;
        QStringList Members;
        int Code;
    } Cases[] = {
        {"two members", "plain", {"a.pdf=a", "b.pdf=b"}, 61},
        {"climbs out", "plain", {"../x=evil"}, 60},
        {"absolute", "plain", {"/etc/x=evil"}, 60},
        {"larger than declared", "small", {"x.pdf=zeros"}, 51},
    };
    int Id = 0;
    for (const auto& Case : Cases)
        AddAttachment(7, ++Id, Id, QStringLiteral("x.pdf"), PythonArchive(Files(), Case.Mode, Case.Members),
                      true);
    TClaimForm& C = OpenOnAttachments();
    const QString Out = Files() + QStringLiteral("/out");
    QDir().mkpath(Out);
    Id = 0;
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.What);
        ASSERT_TRUE(C.AttachmentTable->Locate(QStringLiteral("AttachmentId"), ++Id));
        const QString Error = QStringLiteral("DecompressFile: UNZIP Error %1.").arg(Case.Code);
        {
            TExpectedFileDialogs Dialogs;
            Dialogs.ExpectSave(Out + QStringLiteral("/x.pdf"));
            TExpectedPrompts Prompts;
            Prompts.ExpectError(Error);
            Guarded([&] { C.AttachmentExportAction->Execute(); });
        }
        {
            TExpectedPrompts Prompts;
            Prompts.ExpectError(Error);
            Guarded([&] { C.AttachmentOpenAction->Execute(); });
        }
        EXPECT_FALSE(FDesk.Done(QStringLiteral("viewer")));
        EXPECT_EQ(QDir(Out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        EXPECT_FALSE(QFile::exists(Files() + QStringLiteral("/x")));
        EXPECT_FALSE(QFile::exists(FTmpRoot.path() + QStringLiteral("/x")));
        EXPECT_EQ(TempLeft(), QStringList());
    }
}

TEST_F(ClaimAttachTest, FailedZipLeavesTheRowUnposted)
{
    TClaimForm& C = OpenOnAttachments();
    const QString Gone = Files() + QStringLiteral("/gone.pdf");
    TExpectedFileDialogs Dialogs;
    Dialogs.ExpectOpen({Gone});
    TExpectedPrompts Prompts;
    Prompts.ExpectError(QStringLiteral("CompressFile: ZIP Error 18."));
    Guarded([&] { C.AttachmentNewAction->Execute(); });
    EXPECT_EQ(C.AttachmentTable->State(), dsInsert);
    EXPECT_TRUE(Field(C, "Attachment").IsNull());
    EXPECT_EQ(TempLeft(), QStringList());
    EXPECT_EQ(
        Orders(QStringLiteral("Attach"), QStringLiteral("AttachmentId"), QStringLiteral("AttachmentOrder")),
        (QList<QPair<int, int>>{}));
}

TEST_F(ClaimAttachTest, TheDateTimeColumnShowsAWholeTimeAtTheWindowsFirstSize)
{
    TClaimForm& C = OpenOnAttachments();
    C.show();
    QWidget& Panel = *C.AttachmentDBCtrlGrid->Panel();
    Panel.layout()->activate();
    // Also on a new row, whose date is still blank: the column keeps room
    // for a full time, and the grid's other rows are painted from it.
    const QRect Text = C.AttachmentDateTimeDBText->geometry();
    const int Needed = C.AttachmentDateTimeDBText->fontMetrics().horizontalAdvance(
        QStringLiteral("12/31/2026 12:59:59 PM"));
    EXPECT_GE(Text.width(), Needed);
    EXPECT_LE(Text.right(), Panel.width());
}
