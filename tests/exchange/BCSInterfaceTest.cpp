#include "data/AppData.h"
#include "exchange/BCSInterface.h"
#include "lib/QVAppSes.h"
#include "platform/db/DBDatabase.h"
#include "platform/db/DBField.h"
#include "platform/db/DBFormat.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "platform/sys/DesktopApps.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/QtTestApplication.h"
#include "tests/fixtures/ShellDesktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

using ::testing::HasSubstr;

namespace {

// Stands in for Wine opening a batch file: checks the five lines, then runs
// line 4's program from line 3's folder with the parameters, as cmd would.
const char* const StandInWine = R"SH(#!/bin/sh
bat="$1"; shift
crlf=$(printf '\r')
l1=$(sed -n 1p "$bat"); l2=$(sed -n 2p "$bat"); l3=$(sed -n 3p "$bat"); l4=$(sed -n 4p "$bat"); l5=$(sed -n 5p "$bat")
[ "$l1" = "@ECHO OFF$crlf" ] && [ "$l2" = "c:$crlf" ] && [ "$l5" = "CLS$crlf" ] || { echo "bad lines" > "$REC/wine-error"; exit 1; }
dir=${l3#CD c:}; dir=$(printf '%s' "${dir%$crlf}" | tr '\\' '/')
exe=${l4%% *}
printf '%s\n' "$PWD" > "$REC/wine-pwd"
cd "$WINEPREFIX/drive_c$dir" || exit 1
exec "./$exe" "$@"
)SH";

// Stands in for the estimating program: finds its two folders by their
// keys, records what it was given, and does what $REC/action says.
const char* const StandInBCS = R"SH(#!/bin/sh
printf '%s\0' "$@" > "$REC/args"
d=${1#/d}; f=${2#/f}
prog=""; for x in LOSSDATA/*/; do [ "$(tr 'a-z' 'A-Z' < "$x/NAME.TXT")" = "$d" ] && prog=$x; done
[ -n "$prog" ] || { echo "no program folder" > "$REC/bcs-error"; exit 1; }
claim=""; for x in "$prog"*/; do [ "$(cat "$x/NAME.TXT")" = "$f" ] && claim=$x; done
[ -n "$claim" ] || { echo "no claim folder" > "$REC/bcs-error"; exit 1; }
ls "$claim" > "$REC/files"
[ -f "$claim/GENERAL.DAT" ] && cp "$claim/GENERAL.DAT" "$REC/GENERAL.DAT"
runs=$(cat "$REC/runs" 2>/dev/null || echo 0); runs=$((runs+1)); echo $runs > "$REC/runs"
case "$(cat "$REC/action" 2>/dev/null)" in
  empty) rm -f "$claim/GENERAL.DAT" ;;
  subdir) mkdir "$claim/SUB"; echo "run $runs" > "$claim/EST.DAT" ;;
  leftovers) echo "run $runs" > "$claim/EST.DAT"; echo h > "$claim/.HIDDEN"; mkdir -p "$claim/SUB/DEEP"
    echo x > "$claim/SUB/DEEP/X.DAT"; chmod 0 "$claim/SUB/DEEP"; ln -s "$REC/../outside" "$claim/OUT"
    ln -s "$REC/../outside/KEEP.DAT" "$claim/LINK.DAT" ;;
  stuck) mkdir "$claim/SUB"; echo x > "$claim/SUB/X.DAT"; chattr +i "$claim/SUB/X.DAT" || touch "$REC/no-chattr" ;;
  gate) touch "$REC/started"; while [ ! -e "$REC/go" ]; do sleep 0.05; done; echo "run $runs" > "$claim/EST.DAT" ;;
  *) echo "run $runs" > "$claim/EST.DAT" ;;
esac
)SH";

class TBCSTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(RegDir.isValid());
        qputenv("STORMLEDGER_REGISTRY_DIR", QFile::encodeName(RegDir.path()));
        qputenv("WINEPREFIX", QFile::encodeName(Path("wine")));
        qputenv("REC", QFile::encodeName(Path("rec")));
        qputenv("TMPDIR", QFile::encodeName(Path("tmp")));
        for (const char* D : {"app", "rec", "tmp", "wine/drive_c/bcs31/LOSSDATA"})
            QDir().mkpath(Path(D));
        TAppSession::ExecutableFolderOverride = Path("app");
        InitializeAppSession();
        AppDataModule = std::make_unique<TAppDataModule>();

        Main = std::make_unique<QWidget>();
        TApplication::Instance().SetMainForm(Main.get());

        Claim.SetDatabaseName("Local");
        Claim.SetTableName("Claim");
        Claim.Open();
        Claim.Append();
        Claim.FieldByName("ClaimId").SetAsInteger(7);
        Claim.FieldByName("FileNumber").SetAsString("fn-2024-0001");
        Claim.FieldByName("LastName").SetAsString("Smith");
        Claim.Post();
        Claim.Edit();
    }

    void TearDown() override
    {
        Claim.Close();
        TApplication::Instance().SetMainForm(nullptr);
        AppDataModule.reset();
        Session.Reset();
        TAppSession::ExecutableFolderOverride.clear();
        for (const char* V : {"STORMLEDGER_REGISTRY_DIR", "WINEPREFIX", "REC", "TMPDIR"})
            qunsetenv(V);
    }

    QString Path(const QString& Relative) const { return Dir.filePath(Relative); }
    QString LossData() const { return Path(Prefix + "/drive_c/bcs31/LOSSDATA/"); }

    // Another Wine prefix, below the test's folder.
    void UsePrefix(const QString& Relative)
    {
        Prefix = Relative;
        qputenv("WINEPREFIX", QFile::encodeName(Path(Prefix)));
        QDir().mkpath(LossData());
    }

    // The stand-in program installed, and the stand-in Wine as the desktop's
    // program for the batch file's type.
    void Install()
    {
        Desktop.Write("bin/wine", StandInWine, true);
        QFile Exe(Path(Prefix + "/drive_c/bcs31/bcs.exe"));
        ASSERT_TRUE(Exe.open(QIODevice::WriteOnly));
        Exe.write(StandInBCS);
        Exe.close();
        Exe.setPermissions(Exe.permissions() | QFileDevice::ExeOwner);
        const QString Type = MimeTypeOfFile(BCSBatchFileName(), true);
        Desktop.App("wine.desktop", Desktop.Path("bin/wine") + " %f", Type);
        Desktop.Defaults("config", {{Type, "wine.desktop"}});
    }

    void Action(const QByteArray& What) { Write(Path("rec/action"), What); }
    static void Write(const QString& File, const QByteArray& Bytes)
    {
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        F.write(Bytes);
    }
    static QByteArray Read(const QString& File)
    {
        QFile F(File);
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }

    QStringList Entries(const QString& Folder) const
    {
        return QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    // The members of the Estimate archive, listed by unzip.
    QStringList Members()
    {
        const QString File = Path("estimate.zip");
        Write(File, Claim.FieldByName("Estimate").AsBytes());
        QProcess P;
        P.start("unzip", {"-Z1", File});
        P.waitForFinished();
        return QString::fromUtf8(P.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    QStringList RecordedArgs()
    {
        QStringList Args;
        const QList<QByteArray> Parts = Read(Path("rec/args")).split('\0');
        for (qsizetype I = 0; I + 1 < Parts.size(); ++I)
            Args << QString::fromUtf8(Parts[I]);
        return Args;
    }

    QTemporaryDir Dir;
    QTemporaryDir RegDir;
    QString Prefix = "wine";
    TShellDesktop Desktop;
    std::unique_ptr<QWidget> Main;
    TTable Claim;
};

// A text field of the record: the length byte, the characters, zero fill.
QByteArray Field(const QByteArray& Text, int Size)
{
    QByteArray F(Size + 1, '\0');
    F[0] = char(Text.size());
    for (int I = 0; I < Text.size(); ++I)
        F[1 + I] = Text[I];
    return F;
}

quint32 Crc32(const QByteArray& Bytes)
{
    quint32 C = 0xFFFFFFFFu;
    for (const char Ch : Bytes) {
        C ^= quint8(Ch);
        for (int K = 0; K < 8; ++K)
            C = (C >> 1) ^ (0xEDB88320u & (0u - (C & 1u)));
    }
    return ~C;
}

struct TMember {
    QByteArray Name;
    QByteArray Data;
    bool Deflate = false;
    qint64 DeclaredSize = -1;  // a size other than the data's, as a hostile archive may claim
};

// A zip archive written byte by byte, so that its member names and sizes
// are exactly what a hostile sender would put there.
QByteArray MakeZip(const QList<TMember>& Members)
{
    auto U16 = [](QByteArray& B, quint32 V) {
        B.append(char(V & 0xFF));
        B.append(char((V >> 8) & 0xFF));
    };
    auto U32 = [&](QByteArray& B, quint32 V) {
        U16(B, V & 0xFFFF);
        U16(B, V >> 16);
    };
    QByteArray Local;
    QByteArray Central;
    for (const TMember& M : Members) {
        // Raw deflate: qCompress's stream without its length, header and check sum.
        const QByteArray Stored = M.Deflate ? qCompress(M.Data, 9).mid(6).chopped(4) : M.Data;
        const quint32 Size = M.DeclaredSize >= 0 ? quint32(M.DeclaredSize) : quint32(M.Data.size());
        const quint32 Crc = Crc32(M.Data);
        const quint32 Offset = quint32(Local.size());
        const quint32 Method = M.Deflate ? 8 : 0;
        for (QByteArray* B : {&Local, &Central}) {
            const bool C = B == &Central;
            U32(*B, C ? 0x02014b50 : 0x04034b50);
            if (C)
                U16(*B, 20);
            for (quint32 V : {20u, 0u, Method, 0u, 0x21u})
                U16(*B, V);
            U32(*B, Crc);
            U32(*B, quint32(Stored.size()));
            U32(*B, Size);
            U16(*B, quint32(M.Name.size()));
            U16(*B, 0);
            if (C) {
                for (int I = 0; I < 3; ++I)
                    U16(*B, 0);
                U32(*B, 0);
                U32(*B, Offset);
            }
            *B += M.Name;
        }
        Local += Stored;
    }
    QByteArray End;
    U32(End, 0x06054b50);
    for (quint32 V : {0u, 0u, quint32(Members.size()), quint32(Members.size())})
        U16(End, V);
    U32(End, quint32(Central.size()));
    U32(End, quint32(Local.size()));
    U16(End, 0);
    return Local + Central + End;
}

}  // namespace

TEST_F(TBCSTest, BatchFileAndArgumentsAreTheWindowsText)
{
    EXPECT_EQ(BCSBatchFileText(),
              QByteArray("@ECHO OFF\r\nc:\r\nCD c:\\bcs31\r\nbcs.exe %1 %2 %3 %4 %5 %6 %7 %8 "
                         "%9\r\nCLS\r\n"));
    EXPECT_EQ(BCSArguments("STORMLEDGER", "CLAIM0123456789"), " /d\"STORMLEDGER\" /f\"CLAIM0123456789\"");
    EXPECT_EQ(BCSArguments("", "CLAIM1"), " /f\"CLAIM1\"");
    EXPECT_EQ(BCSArguments("", ""), "");
    EXPECT_EQ(WindowsToLocalPath(BCSExePath()), Path("wine/drive_c/bcs31/bcs.exe"));
}

TEST_F(TBCSTest, GeneralDatHoldsTheRowAsItStandsWithCutsAndUpperCase)
{
    Claim.FieldByName("FileNumber").SetAsString("abcdefghij-12345xyz9");  // 20 characters
    Claim.FieldByName("ClaimNumber").SetAsString("cl-9");
    Claim.FieldByName("FirstName").Clear();
    Claim.FieldByName("LastName").SetAsString("o'brien-Müller");
    Claim.FieldByName("LossAddress1").SetAsString("12 elm st.");
    Claim.FieldByName("LossCity").SetAsString("springfield");
    Claim.FieldByName("LossState").SetAsString("il");
    Claim.FieldByName("LossPostalCode").SetAsString("62704-1234");
    Claim.FieldByName("DateTimeLoss")
        .SetAsDateTime(QDateTimeToDateTime(QDateTime(QDate(2024, 3, 9), QTime(15, 30))));
    Claim.FieldByName("Adjuster").SetAsString("jane roe");
    Claim.FieldByName("Carrier").SetAsString("acme");
    Claim.FieldByName("Agent").Clear();
    Claim.FieldByName("Mortgagee").SetAsString("first bank");
    Claim.FieldByName("LossType").SetAsString("wind/hail");
    Claim.FieldByName("DateTimeAssigned")
        .SetAsDateTime(QDateTimeToDateTime(QDateTime(QDate(2024, 12, 31), QTime())));
    Claim.FieldByName("DateClosed").Clear();

    QByteArray Expected;
    Expected += Field("ABCDEFGHIJ-1234", 15);
    Expected += Field("CL-9", 15);
    Expected += Field("", 15) + Field("", 15);
    Expected += Field("O'BRIEN-M\xfcLLER", 56);  // Windows-1252; only a to z are upper-cased
    Expected += Field("12 ELM ST.", 40);
    Expected += Field("SPRINGFIELD", 25);
    Expected += Field("IL", 2);
    Expected += Field("62704", 5);
    Expected += Field("03092024", 8);
    Expected += Field("JANE ROE", 30);
    Expected += Field("ACME", 30);
    Expected += Field("", 40);
    Expected += Field("", 56);
    Expected += Field("FIRST BANK", 56);
    Expected += Field("WIND/HAIL", 25);
    Expected += QByteArray(8, '\0');
    Expected += Field("Y", 1);
    Expected += Field("12312024", 8);
    Expected += Field("", 8);
    Expected += QByteArray(6, '\0');
    ASSERT_EQ(Expected.size(), 483);
    EXPECT_EQ(GeneralDatRecord(Claim), Expected);

    Claim.FieldByName("FirstName").SetAsString("ann");
    const QByteArray WithFirst = GeneralDatRecord(Claim);
    EXPECT_EQ(WithFirst.mid(64, 57), Field("ANN O'BRIEN-M\xfcLLER", 56));
}

TEST_F(TBCSTest, FirstAndSecondRunKeepTheEstimateWithTheClaim)
{
    Install();
    Claim.FieldByName("FirstName").SetAsString("unsaved");
    EditBCSEstimate(Claim);

    // The program folder is made once, with its key; the claim folder is gone.
    const QStringList Programs = Entries(LossData());
    ASSERT_EQ(Programs.size(), 1);
    EXPECT_THAT(Programs.first().toStdString(), ::testing::MatchesRegex("DIR[0-9]{5}"));
    EXPECT_EQ(Read(LossData() + Programs.first() + "/NAME.TXT"), "STORMLEDGER");
    EXPECT_EQ(Entries(LossData() + Programs.first()), QStringList{"NAME.TXT"});

    const QStringList Args = RecordedArgs();
    ASSERT_EQ(Args.size(), 2);
    EXPECT_EQ(Args[0], "/dSTORMLEDGER");
    EXPECT_THAT(Args[1].toStdString(), ::testing::MatchesRegex("/fCLAIM[0-9]{10}"));
    EXPECT_EQ(Read(Path("rec/files")), "GENERAL.DAT\nNAME.TXT\n");
    EXPECT_EQ(Read(Path("rec/GENERAL.DAT")).size(), 483);
    EXPECT_TRUE(Read(Path("rec/GENERAL.DAT")).contains("UNSAVED SMITH"));
    EXPECT_EQ(Read(Path("rec/wine-pwd")).trimmed(), QFileInfo(BCSBatchFileName()).path().toUtf8());

    EXPECT_EQ(Members(), (QStringList{"EST.DAT", "GENERAL.DAT"}));
    EXPECT_EQ(Claim.State(), TDataSetState::dsEdit);
    EXPECT_TRUE(Main->isEnabled());
    EXPECT_TRUE(Entries(Path("tmp")).isEmpty());

    // The second run finds the same program folder and hands back the
    // estimate; no new claim record is written whatever changed.
    Claim.FieldByName("LastName").SetAsString("Changed");
    Action("again");
    EditBCSEstimate(Claim);
    EXPECT_EQ(Entries(LossData()), Programs);
    EXPECT_EQ(Read(Path("rec/files")), "EST.DAT\nGENERAL.DAT\nNAME.TXT\n");
    EXPECT_FALSE(Read(Path("rec/GENERAL.DAT")).contains("CHANGED"));
    EXPECT_EQ(Members(), (QStringList{"EST.DAT", "GENERAL.DAT"}));
    EXPECT_TRUE(Entries(Path("tmp")).isEmpty());
}

TEST_F(TBCSTest, ProgramFolderKeyIsFoundWithoutRegardToCase)
{
    Install();
    QDir().mkpath(LossData() + "DIR04711");
    Write(LossData() + "DIR04711/NAME.TXT", "stormledger");
    Write(LossData() + "DIR.LIS", "list");
    EditBCSEstimate(Claim);
    EXPECT_EQ(Entries(LossData()), QStringList{"DIR04711"});
}

TEST_F(TBCSTest, MissingProgramTouchesNothing)
{
    EXPECT_THROW(
        {
            try {
                EditBCSEstimate(Claim);
            } catch (const Exception& E) {
                EXPECT_EQ(E.Message(), "BCS is not installed properly");
                throw;
            }
        },
        Exception);
    EXPECT_TRUE(Entries(LossData()).isEmpty());
    EXPECT_FALSE(QFile::exists(BCSBatchFileName()));
    EXPECT_TRUE(Entries(Path("tmp")).isEmpty());
    EXPECT_EQ(Claim.State(), TDataSetState::dsEdit);
}

// The clean-up states of runs that fail at different steps.
TEST_F(TBCSTest, FailedRunsCleanUpWhatTheyReached)
{
    Install();
    struct TCase {
        const char* Name;
        std::function<void()> Prepare;
        const char* Error;
        bool EstimateSet;
        bool ClaimFolderLeft;
    };
    const TCase Cases[] = {
        {"nothing to zip back", [&] { Action("empty"); }, "EditBCSEstimate: ZIP Error ", false, true},
        {"a hostile stored estimate",
         [&] {
             Action("");
             QProcess P;
             QDir().mkpath(Path("h/in"));
             Write(Path("h/in/x.dat"), "x");
             P.setWorkingDirectory(Path("h/in"));
             P.start("zip", {"-q", Path("h/bad.zip"), "../in/x.dat"});
             P.waitForFinished();
             Claim.FieldByName("Estimate").SetAsBytes(Read(Path("h/bad.zip")));
         },
         "EditBCSEstimate: UNZIP Error ", false, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        for (const QString& P : Entries(LossData()))
            QDir(LossData() + P).removeRecursively();
        Claim.FieldByName("Estimate").Clear();
        QFile::remove(Path("rec/runs"));
        C.Prepare();
        const QByteArray Before = Claim.FieldByName("Estimate").AsBytes();
        QString Message;
        try {
            EditBCSEstimate(Claim);
        } catch (const Exception& E) {
            Message = E.Message();
        }
        EXPECT_THAT(Message.toStdString(), HasSubstr(C.Error));
        EXPECT_EQ(Claim.FieldByName("Estimate").AsBytes() != Before, C.EstimateSet);
        const QStringList Programs = Entries(LossData());
        ASSERT_EQ(Programs.size(), 1);
        const QStringList Left = Entries(LossData() + Programs.first());
        EXPECT_EQ(Left.size() == 2, C.ClaimFolderLeft) << Left.join(',').toStdString();
        if (C.ClaimFolderLeft && QString(C.Error).contains("ZIP")) {
            EXPECT_THAT(Message.toStdString(), HasSubstr(Programs.first().toStdString()));
        }
        EXPECT_TRUE(Main->isEnabled());
        EXPECT_TRUE(Entries(Path("tmp")).isEmpty());
        EXPECT_EQ(Claim.State(), TDataSetState::dsEdit);
    }
}

TEST_F(TBCSTest, NamedFolderDrawsEndWhenEveryNameIsTaken)
{
    // A prefix of seven characters leaves one digit: ten names in all.
    const QString Base = Path("full/");
    for (int I = 0; I < 10; ++I) {
        const QString Name = QString("ABCDEFG%1").arg(I);
        QDir().mkpath(Base + Name);
        Write(Base + Name + "/NAME.TXT", QString("K%1").arg(I).toLatin1());
    }
    QString Dir;
    QString Key = "NEW";
    EXPECT_THROW(FindOrCreateNamedDir(Base, "ABCDEFG", "", Dir, Key), Exception);
    Key = "K3";
    FindOrCreateNamedDir(Base, "ABCDEFG", "", Dir, Key);
    EXPECT_EQ(Dir, Base + "ABCDEFG3/");
    // A folder whose key file is missing stops the look-up.
    QDir().mkpath(Base + "ABCDEFGX");
    EXPECT_THROW(FindOrCreateNamedDir(Base, "ABCDEFG", "", Dir, Key), Exception);
}

TEST_F(TBCSTest, AWinePrefixWithBlanksRunsAndZipsBack)
{
    UsePrefix("wine prefix");
    Install();
    EditBCSEstimate(Claim);
    EXPECT_EQ(Members(), (QStringList{"EST.DAT", "GENERAL.DAT"}));
    const QStringList Programs = Entries(LossData());
    ASSERT_EQ(Programs.size(), 1);
    EXPECT_EQ(Entries(LossData() + Programs.first()), QStringList{"NAME.TXT"});
}

// Whatever the estimating program leaves in the claim folder goes with it:
// hidden files and sub-folders, which the estimate hands back next time, and
// links, which are removed without following them out of the folder.
TEST_F(TBCSTest, LeftoversOfTheProgramGoWithTheClaimFolder)
{
    Install();
    QDir().mkpath(Path("outside/SUB"));
    Write(Path("outside/KEEP.DAT"), "keep");
    Write(Path("outside/SUB/KEEP.DAT"), "keep");
    for (const char* What : {"leftovers", "subdir", ""}) {
        SCOPED_TRACE(What);
        Action(What);
        EditBCSEstimate(Claim);
        const QStringList Programs = Entries(LossData());
        ASSERT_EQ(Programs.size(), 1);
        EXPECT_EQ(Entries(LossData() + Programs.first()), QStringList{"NAME.TXT"});
        EXPECT_EQ(Entries(Path("outside")), (QStringList{"KEEP.DAT", "SUB"}));
        EXPECT_EQ(Entries(Path("outside/SUB")), QStringList{"KEEP.DAT"});
        EXPECT_TRUE(Entries(Path("tmp")).isEmpty());
    }
    EXPECT_EQ(Read(Path("rec/runs")).trimmed(), "3");
    // The archive holds the plain files, hidden ones included, as before.
    EXPECT_EQ(Members(), (QStringList{".HIDDEN", "EST.DAT", "GENERAL.DAT", "LINK.DAT"}));
}

// A claim folder that could not be removed keeps its key file, so that the
// next run still finds every named folder it looks at.
TEST_F(TBCSTest, AClaimFolderLeftBehindDoesNotStopLaterRuns)
{
    Install();
    Action("stuck");
    QString Message;
    try {
        EditBCSEstimate(Claim);
    } catch (const Exception& E) {
        Message = E.Message();
    }
    const QStringList Programs = Entries(LossData());
    ASSERT_EQ(Programs.size(), 1);
    const QString ProgDir = LossData() + Programs.first() + "/";
    const QStringList Left = Entries(ProgDir);
    ASSERT_EQ(Left.size(), 2);
    const QString ClaimDir = ProgDir + (Left[0] == "NAME.TXT" ? Left[1] : Left[0]) + "/";
    struct TUnstick {
        QString File;
        ~TUnstick() { QProcess::execute("chattr", {"-i", File}); }
    } Unstick{ClaimDir + "SUB/X.DAT"};
    if (QFile::exists(Path("rec/no-chattr")))
        GTEST_SKIP() << "no file can be made undeletable here";
    EXPECT_THAT(Message.toStdString(), HasSubstr("I/O error "));
    EXPECT_FALSE(Claim.FieldByName("Estimate").IsNull());
    EXPECT_EQ(Entries(ClaimDir), (QStringList{"NAME.TXT", "SUB"}));
    EXPECT_THAT(Read(ClaimDir + "NAME.TXT").toStdString(), ::testing::MatchesRegex("CLAIM[0-9]{10}"));

    Action("");
    EditBCSEstimate(Claim);
    EXPECT_EQ(Read(Path("rec/runs")).trimmed(), "2");
    EXPECT_EQ(Entries(ProgDir), Left);
    EXPECT_TRUE(Entries(Path("tmp")).isEmpty());
}

// A key file that cannot be written takes its new folder with it: a folder
// without key would stop every later look-up.
TEST_F(TBCSTest, ANamedFolderWhoseKeyCannotBeWrittenIsNotLeft)
{
    const QString Base = Path("named/");
    QDir().mkpath(Base);
    QString Dir;
    QString Key = "STORMLEDGER";
    {
        struct rlimit Old;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
        const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit None = Old;
        None.rlim_cur = 0;  // every write to a file fails, as on a full disk
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &None), 0);
        EXPECT_THROW(FindOrCreateNamedDir(Base, "DIR", "", Dir, Key), Exception);
        setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }
    EXPECT_TRUE(Entries(Base).isEmpty());
    FindOrCreateNamedDir(Base, "DIR", "", Dir, Key);
    EXPECT_EQ(Read(Dir + "NAME.TXT"), "STORMLEDGER");
}

// Each field holds as many characters of the code page as it has room for.
TEST_F(TBCSTest, GeneralDatCutsCharactersNotCodeUnits)
{
    struct TCase {
        const char* Field;
        QString Value;
        int Offset;
        QByteArray Expected;
    };
    const QString Emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    const TCase Cases[] = {
        {"FileNumber", Emoji + QString(18, 'a'), 0, Field("?" + QByteArray(14, 'A'), 15)},
        {"LossCity", QString::fromUtf8("\xe2\x82\xac\xe2\x80\x99\xe2\x80\x93\xc5\x82x"), 162,
         Field("\x80\x92\x96?X", 25)},
        {"Carrier", Emoji + QString(35, 'b'), 237, Field("?" + QByteArray(29, 'B'), 30)},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Field);
        Claim.FieldByName(C.Field).SetAsString(C.Value);
        EXPECT_EQ(GeneralDatRecord(Claim).mid(C.Offset, C.Expected.size()), C.Expected);
    }
    // A time of day never moves the date, midnight included.
    Claim.FieldByName("DateTimeLoss")
        .SetAsDateTime(QDateTimeToDateTime(QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59, 999))));
    Claim.FieldByName("DateClosed")
        .SetAsDateTime(QDateTimeToDateTime(QDateTime(QDate(2024, 3, 10), QTime())));
    const QByteArray Record = GeneralDatRecord(Claim);
    EXPECT_EQ(Record.mid(197, 9), Field("03092024", 8));
    EXPECT_EQ(Record.mid(468, 9), Field("03102024", 8));
}

// A stored estimate travels in claim files: whatever it holds, nothing is
// written outside the claim folder and the estimating program never starts
// on a half-extracted one.
TEST_F(TBCSTest, AHostileStoredEstimateWritesNothingOutsideTheClaimFolder)
{
    Install();
    const QString Outside = Path("outside.dat");
    struct TCase {
        const char* Name;
        QByteArray Estimate;
    };
    const TCase Cases[] = {
        {"a folder part", MakeZip({{"EST.DAT", "e"}, {"SUB/x.dat", "x"}})},
        {"a climb out", MakeZip({{"EST.DAT", "e"}, {"../x.dat", "x"}})},
        {"a Windows climb out", MakeZip({{"..\\x.dat", "x"}})},
        {"an absolute name", MakeZip({{QFile::encodeName(Outside), "x"}})},
        {"a member of no name", MakeZip({{"", "x"}})},
        {"a bomb that claims 100 bytes", MakeZip({{"EST.DAT", QByteArray(32 << 20, '\0'), true, 100}})},
        {"not a zip at all", "PK\x03\x04 not really"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Claim.FieldByName("Estimate").SetAsBytes(C.Estimate);
        QString Message;
        try {
            EditBCSEstimate(Claim);
        } catch (const Exception& E) {
            Message = E.Message();
        }
        EXPECT_THAT(Message.toStdString(), HasSubstr("EditBCSEstimate: UNZIP Error "));
        EXPECT_EQ(Claim.FieldByName("Estimate").AsBytes(), C.Estimate);
        EXPECT_FALSE(QFile::exists(Path("rec/runs"))) << "the program started";
        EXPECT_FALSE(QFile::exists(Outside));
        const QStringList Programs = Entries(LossData());
        ASSERT_EQ(Programs.size(), 1);
        EXPECT_EQ(Entries(LossData() + Programs.first()), QStringList{"NAME.TXT"});
        EXPECT_EQ(Entries(LossData()), Programs);
        EXPECT_TRUE(Entries(Path("tmp")).isEmpty());
    }

    // A key file inside the archive never replaces the claim folder's own.
    Claim.FieldByName("Estimate").SetAsBytes(MakeZip({{"NAME.TXT", "CLAIM0000000000"}, {"EST.DAT", "e"}}));
    EditBCSEstimate(Claim);
    EXPECT_FALSE(QFile::exists(Path("rec/bcs-error"))) << Read(Path("rec/bcs-error")).toStdString();
    EXPECT_EQ(Members(), QStringList{"EST.DAT"});
}

// What the look-up counts as a named folder, and what it reads as its key.
TEST_F(TBCSTest, NamedFoldersAndTheirKeyFiles)
{
    const QString Base = Path("named/");
    auto Folder = [&](const QString& Name, const QByteArray& Key) {
        QDir().mkpath(Base + Name);
        Write(Base + Name + "/NAME.TXT", Key);
    };
    Folder("DIR00001", QByteArray("STORMLEDGER\0junk", 16));  // a zero byte ends the key
    Folder("DIR00002", "0123456789ABCDEFGHIJ");  // only 15 bytes are read
    Folder("DIR000003", "TOO LONG A NAME");  // nine characters: not a named folder
    Folder("OTHER", "OTHER");
    Write(Base + "DIR00004", "a plain file");
    QDir().mkpath(Path("elsewhere"));
    Write(Path("elsewhere/NAME.TXT"), "ELSEWHERE");
    ASSERT_TRUE(QFile::link(Path("elsewhere"), Base + "DIR00005"));
    QStringList Keys;
    QStringList Names;
    ListNamedDirs(Base, "DIR", Keys, Names);
    EXPECT_EQ(Names, (QStringList{"DIR00001", "DIR00002"}));
    EXPECT_EQ(Keys, (QStringList{"STORMLEDGER", "0123456789ABCDE"}));

    // A key file that is a folder cannot be read as one.
    QDir().mkpath(Base + "DIR00006/NAME.TXT");
    Keys.clear();
    Names.clear();
    EXPECT_THROW(ListNamedDirs(Base, "DIR", Keys, Names), Exception);
}

// A name taken by something that is not a named folder (a file, a link) is
// drawn again rather than ending the run.
TEST_F(TBCSTest, ANewFolderSkipsNamesTakenByFilesAndLinks)
{
    const QString Base = Path("taken/");
    QDir().mkpath(Base);
    for (int I = 0; I < 9; ++I) {
        const QString Name = Base + QString("ABCDEFG%1").arg(I);
        if (I % 2 == 0)
            Write(Name, "a plain file");
        else
            ASSERT_TRUE(QFile::link(Path("nowhere"), Name));
    }
    for (int Run = 0; Run < 5; ++Run) {
        QString Dir;
        QString Key = "K";
        FindOrCreateNamedDir(Base, "ABCDEFG", "", Dir, Key);
        EXPECT_EQ(Dir, Base + "ABCDEFG9/");
        ASSERT_TRUE(QDir(Dir).removeRecursively());
    }
}

// A disk that fills up before the estimating program starts: the run stops,
// the claim keeps its estimate and every step reached is undone.
TEST_F(TBCSTest, AFullDiskBeforeTheProgramStartsUndoesTheRun)
{
    Install();
    QString ProgDir;
    QString DirKey = "STORMLEDGER";
    FindOrCreateNamedDir(LossData(), "DIR", "", ProgDir, DirKey);
    const QByteArray Stored = MakeZip({{"EST.DAT", QByteArray(4096, 'e')}});
    for (const QByteArray& Estimate : {QByteArray(), Stored}) {
        SCOPED_TRACE(Estimate.isNull() ? "the claim record" : "the stored estimate");
        if (Estimate.isNull())
            Claim.FieldByName("Estimate").Clear();
        else
            Claim.FieldByName("Estimate").SetAsBytes(Estimate);
        struct rlimit Old;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
        const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit Small = Old;
        Small.rlim_cur = 100;  // room for a key file, not for a record or an archive
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
        EXPECT_THROW(EditBCSEstimate(Claim), Exception);
        setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);

        EXPECT_EQ(Claim.FieldByName("Estimate").AsBytes(), Estimate);
        EXPECT_EQ(Claim.State(), TDataSetState::dsEdit);
        EXPECT_FALSE(QFile::exists(Path("rec/runs")));
        EXPECT_EQ(Entries(ProgDir), QStringList{"NAME.TXT"});
        EXPECT_TRUE(Entries(Path("tmp")).isEmpty());
        EXPECT_TRUE(Main->isEnabled());
        EXPECT_FALSE(Main->windowState() & Qt::WindowMinimized);
    }
}

// A disk that fills up while the estimating program runs: its work cannot
// be zipped back, so it stays in the claim folder, which the error names.
TEST_F(TBCSTest, AFullDiskAfterTheRunKeepsTheWorkInTheClaimFolder)
{
    Install();
    Action("gate");
    struct rlimit Old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QTimer Poll;
    Poll.setInterval(10);
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        if (!QFile::exists(Path("rec/started")))
            return;
        Poll.stop();
        struct rlimit Small = Old;
        Small.rlim_cur = 100;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
        Write(Path("rec/go"), {});
    });
    Poll.start();
    QString Message;
    try {
        EditBCSEstimate(Claim);
    } catch (const Exception& E) {
        Message = E.Message();
    }
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);

    EXPECT_THAT(Message.toStdString(), HasSubstr("EditBCSEstimate: ZIP Error "));
    EXPECT_TRUE(Claim.FieldByName("Estimate").IsNull());
    const QStringList Programs = Entries(LossData());
    ASSERT_EQ(Programs.size(), 1);
    QStringList Claims = Entries(LossData() + Programs.first());
    Claims.removeAll("NAME.TXT");
    ASSERT_EQ(Claims.size(), 1);
    EXPECT_THAT(Message.toStdString(), HasSubstr(Claims.first().toStdString()));
    EXPECT_EQ(Read(LossData() + Programs.first() + "/" + Claims.first() + "/EST.DAT"), "run 1\n");
    EXPECT_TRUE(Entries(Path("tmp")).isEmpty());
    EXPECT_TRUE(Main->isEnabled());
    EXPECT_EQ(Claim.State(), TDataSetState::dsEdit);
}
