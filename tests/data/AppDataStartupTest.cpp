#include "AppDataFixture.h"

#include "data/AppDataSupport.h"
#include "platform/db/DBError.h"
#include "platform/registry/SecretStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <set>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

const QStringList SharedTables = {"Activity", "ActvType", "Attach",   "Claim", "CLocType", "CntctLoc",
                                  "CntType",  "Contact",  "Generate", "Param", "Photo",    "Value"};
const QStringList LocalTables = {"Activity", "App", "Attach", "Claim", "CntctLoc", "Contact", "Photo"};

QStringList Sorted(QStringList L)
{
    L.sort(Qt::CaseInsensitive);
    return L;
}

QStringList TableNames(const QString& DatabaseName)
{
    QStringList Names;
    Session.GetTableNames(DatabaseName, QString(), false, false, Names);
    return Sorted(Names);
}

QByteArray FileHash(const QString& FileName)
{
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(F.readAll(), QCryptographicHash::Sha256);
}

// On every connection opened while this lives, the engine breaks off the
// statement that runs next once AfterRows rows have gone into Shared's
// "Value" table: a look-up fill that fails part way, after its table was
// created.
class TBreakValueFill {
public:
    explicit TBreakValueFill(int AfterRows)
    {
        Inserted = 0;
        Limit = AfterRows;
        sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(&Install));
    }
    ~TBreakValueFill() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)(void)>(&Install)); }
    TBreakValueFill(const TBreakValueFill&) = delete;
    TBreakValueFill& operator=(const TBreakValueFill&) = delete;

    static inline int Inserted = 0;

private:
    static inline int Limit = 0;
    // Breaks off one statement, then steps aside so that the rollback runs.
    static int BreakOnce(void* Db)
    {
        sqlite3_progress_handler(static_cast<sqlite3*>(Db), 0, nullptr, nullptr);
        return 1;
    }
    static void RowWritten(void* Db, int Op, const char* DbName, const char* Table, sqlite3_int64)
    {
        if (Op == SQLITE_INSERT && QString(DbName) == "Shared" && QString(Table) == "Value"
            && ++Inserted == Limit)
            sqlite3_progress_handler(static_cast<sqlite3*>(Db), 1, &BreakOnce, Db);
    }
    static int Install(sqlite3* Db, const char**, const sqlite3_api_routines*)
    {
        sqlite3_update_hook(Db, &RowWritten, Db);
        return SQLITE_OK;
    }
};

}  // namespace

TEST_F(TAppDataTest, FirstStartCreatesFoldersTablesAndDefaultRows)
{
    TAppDataModule& M = Start();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    for (const char* F : {"Outbox", "AutoExport", "NetDir", "Private", "Local", "Shared"})
        EXPECT_TRUE(QFileInfo(Base() + F).isDir()) << F;
    EXPECT_EQ(M.OutboxPath(), Base() + "Outbox/");
    EXPECT_EQ(M.AutoExportPath(), Base() + "AutoExport/");

    EXPECT_EQ(TableNames("Shared"), Sorted(SharedTables));
    EXPECT_EQ(TableNames("Local"), Sorted(LocalTables));
    EXPECT_EQ(M.LoadedDBVersion, 0);
    EXPECT_TRUE(M.SchemaChanged);

    const std::vector<std::pair<QString, int>> Rows
        = {{"CntType", 4}, {"CLocType", 3}, {"ActvType", 9}, {"Param", 5}, {"Value", 12}, {"Generate", 0}};
    for (const auto& [Table, N] : Rows)
        EXPECT_EQ(Count("Shared", Table), N) << Table.toStdString();

    // The one App row holds the version and nothing else.
    TTable App;
    App.SetDatabaseName("Local");
    App.SetTableName("App");
    App.Open();
    ASSERT_EQ(App.RecordCount(), 1);
    EXPECT_EQ(App.FieldCount(), 23);
    for (int I = 0; I < App.FieldCount(); ++I) {
        if (App.Fields(I).FieldName() != "DBVersion") {
            EXPECT_TRUE(App.Fields(I).IsNull()) << App.Fields(I).FieldName().toStdString();
        }
    }
    EXPECT_EQ(App.FieldByName("DBVersion").AsInteger(), 7);
}

TEST_F(TAppDataTest, TableDefinitionsAreExact)
{
    Start();
    const QStringList Claim = Columns("Shared", "Claim");
    ASSERT_EQ(Claim.size(), 112);
    EXPECT_EQ(Claim.first(), "ClaimId");
    EXPECT_EQ(Claim[50], "Accessed");
    EXPECT_EQ(Claim[98], "SendUpdates");
    EXPECT_EQ(Claim.last(), "DirtyReserves");
    EXPECT_EQ(Columns("Local", "Claim"), Claim);
    EXPECT_EQ(Columns("Shared", "Photo"),
              (QStringList{"ClaimId", "PhotoId", "PhotoOrder", "Photo", "PhotoTakenBy", "PhotoDateTime",
                           "PhotoDescription"}));
    EXPECT_EQ(
        Columns("Shared", "Attach"),
        (QStringList{"ClaimId", "AttachmentId", "AttachmentOrder", "AttachmentFileName",
                     "AttachmentDescription", "AttachmentDateTime", "Attachment", "AttachmentCompressed"}));
    EXPECT_EQ(Columns("Shared", "CntctLoc").size(), 20);
    EXPECT_EQ(Columns("Shared", "Contact").size(), 8);

    // Types, sizes, the Required flag and indexes as the store reports them.
    TTable T;
    T.SetDatabaseName("Shared");
    T.SetTableName("Claim");
    T.UpdateFieldDefs();
    T.UpdateIndexDefs();
    const TFieldDefs& F = T.FieldDefs();
    EXPECT_TRUE(F[0].Required);
    EXPECT_EQ(F[0].DataType, ftInteger);
    EXPECT_EQ(F.Find("FileNumber")->DataType, ftString);
    EXPECT_EQ(F.Find("FileNumber")->Size, 20);
    EXPECT_FALSE(F.Find("FileNumber")->Required);
    EXPECT_EQ(F.Find("Estimate")->DataType, ftBlob);
    EXPECT_EQ(F.Find("DateInception")->DataType, ftDate);
    EXPECT_EQ(F.Find("SalvageDescription")->DataType, ftMemo);
    EXPECT_EQ(F.Find("Mileage")->DataType, ftFloat);
    EXPECT_EQ(F.Find("LossAmount")->DataType, ftCurrency);
    ASSERT_EQ(T.IndexDefs().Count(), 1);
    EXPECT_EQ(T.IndexDefs()[0].Fields, "ClaimId");

    TTable A;
    A.SetDatabaseName("Shared");
    A.SetTableName("Activity");
    A.UpdateIndexDefs();
    ASSERT_NE(A.IndexDefs().Find("ClaimDateTimeIndex"), nullptr);
    EXPECT_EQ(A.IndexDefs().Find("ClaimDateTimeIndex")->Fields, "ClaimId;ActivityDateTime");
    EXPECT_FALSE(A.IndexDefs().Find("ClaimDateTimeIndex")->Options & ixUnique);

    TTable P;
    P.SetDatabaseName("Shared");
    P.SetTableName("Photo");
    P.UpdateFieldDefs();
    EXPECT_EQ(P.FieldDefs().Find("Photo")->DataType, ftGraphic);
    TTable L;
    L.SetDatabaseName("Shared");
    L.SetTableName("CLocType");
    L.Open();
    EXPECT_EQ(L.FieldByName("CLocTypeDescription").AsString(), "Home");

    EXPECT_EQ(
        Value("Shared", "SELECT ActivityTypeDescription FROM ActvType WHERE ActivityTypeId = 7").toString(),
        "Confirmed Lienholder");
    EXPECT_EQ(
        Value("Shared", "SELECT ActivityTypeDefaultLog FROM ActvType WHERE ActivityTypeId = 7").toString(),
        "Confirmed lienholder with %s.  Lien is with %s.");
    EXPECT_TRUE(
        Value("Shared", "SELECT ActivityTypeDefaultLog FROM ActvType WHERE ActivityTypeId = 8").isNull());
    EXPECT_EQ(Value("Shared", "SELECT Value FROM Value WHERE ActivityTypeId = 7 AND ValueId = 3").toString(),
              "carrier");
}

TEST_F(TAppDataTest, SecondStartWritesNothing)
{
    Start();
    Stop();
    const QByteArray S = FileHash(DbFile("Shared")), L = FileHash(DbFile("Local"));
    const QDateTime SM = QFileInfo(DbFile("Shared")).lastModified();
    const QDateTime LM = QFileInfo(DbFile("Local")).lastModified();
    TAppDataModule& M = Start();
    EXPECT_FALSE(M.SchemaChanged);
    EXPECT_EQ(M.LoadedDBVersion, 7);
    Stop();
    EXPECT_EQ(FileHash(DbFile("Shared")), S);
    EXPECT_EQ(FileHash(DbFile("Local")), L);
    EXPECT_EQ(QFileInfo(DbFile("Shared")).lastModified(), SM);
    EXPECT_EQ(QFileInfo(DbFile("Local")).lastModified(), LM);
    EXPECT_TRUE(Errors.isEmpty());
}

// An installation left at some stored version: every table with a threshold
// carries an extra field "Legacy" that only a restructure removes; Local
// holds photos of a claim that Shared has (one of them Shared holds too) and
// of one it has not.
struct TStartCase {
    const char* Name;
    QVariant Stored;  // Null: no value stored
    bool DropLookup;
    std::set<QString> Restructured;
    bool Moved;
    int Version;  // stored afterwards
};

class TStartMatrix : public TAppDataTest, public ::testing::WithParamInterface<TStartCase> { };

TEST_P(TStartMatrix, UpgradesByThreshold)
{
    const TStartCase& C = GetParam();
    Start();
    AddClaim("Shared", 1, "S", 0, 0, 1);
    for (int Id : {5001, 1000})
        AppendRow("Local", "Photo", {{"ClaimId", 1}, {"PhotoId", Id}, {"Photo", QByteArray("L")}});
    AppendRow("Local", "Photo", {{"ClaimId", 2}, {"PhotoId", 5002}});
    Stop();
    for (const char* Db : {"Shared", "Local"})
        for (const char* T : {"Claim", "Activity", "Attach"})
            RawExec(DbFile(Db), QString("ALTER TABLE \"%1\" ADD COLUMN Legacy INTEGER").arg(T));
    RawExec(DbFile("Local"), "ALTER TABLE App ADD COLUMN Legacy INTEGER");
    RawExec(DbFile("Local"),
            C.Stored.isNull() ? QString("UPDATE App SET DBVersion = NULL")
                              : "UPDATE App SET DBVersion = " + C.Stored.toString());
    if (C.DropLookup)
        RawExec(DbFile("Shared"), "DROP TABLE CntType");

    TAppDataModule& M = Start();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    for (const char* Db : {"Shared", "Local"})
        for (const char* T : {"Claim", "Activity", "Attach", "App"}) {
            if (QString(T) == "App" && QString(Db) == "Shared")
                continue;
            const bool Gone = !Columns(Db, T).contains("Legacy");
            EXPECT_EQ(Gone, C.Restructured.count(T) > 0) << Db << "." << T;
        }
    EXPECT_EQ(Columns("Shared", "Claim").size(), C.Restructured.count("Claim") ? 112 : 113);
    if (C.Moved) {
        EXPECT_EQ(Count("Shared", "Photo", "ClaimId = 1"), 2);
        EXPECT_EQ(Value("Shared", "SELECT Photo FROM Photo WHERE PhotoId = 1000").toByteArray(),
                  QByteArray(64, 'a'));
        EXPECT_EQ(Count("Shared", "Photo", "ClaimId = 2"), 0);
        EXPECT_EQ(Count("Local", "Photo"), 0);
    } else {
        EXPECT_EQ(Count("Shared", "Photo"), 1);
        EXPECT_EQ(Count("Local", "Photo"), 3);
    }
    EXPECT_EQ(Count("Shared", "CntType"), 4);
    EXPECT_EQ(Count("Local", "App"), 1);
    EXPECT_EQ(Value("Local", "SELECT DBVersion FROM App").toInt(), C.Version);
    EXPECT_EQ(M.LoadedDBVersion, C.Stored.toInt());
}

INSTANTIATE_TEST_SUITE_P(
    Versions, TStartMatrix,
    ::testing::Values(
        TStartCase{"NoValue", QVariant(), false, {"Claim", "Activity", "Attach", "App"}, true, 7},
        TStartCase{"V0", 0, false, {"Claim", "Activity", "Attach", "App"}, true, 7},
        TStartCase{"V1", 1, false, {"Claim", "Activity", "Attach", "App"}, false, 7},
        TStartCase{"V2", 2, false, {"Claim", "App"}, false, 7},
        TStartCase{"V5", 5, false, {"Claim", "App"}, false, 7},
        TStartCase{"V6", 6, false, {"Claim"}, false, 7}, TStartCase{"V7", 7, false, {}, false, 7},
        TStartCase{"V9", 9, false, {}, false, 9}, TStartCase{"V9LookupDeleted", 9, true, {}, false, 7},
        TStartCase{"V7LookupDeleted", 7, true, {}, false, 7}),
    [](const ::testing::TestParamInfo<TStartCase>& I) { return std::string(I.param.Name); });

TEST_F(TAppDataTest, ALookUpFillFailingPartWayLeavesNoTableAndTheNextStartFillsIt)
{
    {
        TBreakValueFill Break(5);
        Start();
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_EQ(TBreakValueFill::Inserted, 5) << Errors.join(";").toStdString();
        Stop();
    }
    const auto Tables = [&](const QString& Db) {
        return RawQuery(DbFile(Db),
                        "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name COLLATE NOCASE")
            .join(',');
    };
    // Value is the last table of Shared: the others stand complete, it does
    // not stand at all, and start-up went no further.
    EXPECT_EQ(Tables("Shared"),
              "Activity,ActvType,Attach,Claim,CLocType,CntctLoc,CntType,Contact,Generate,Param,Photo");
    EXPECT_EQ(RawQuery(DbFile("Shared"), "SELECT COUNT(*) FROM Param").value(0), "5");
    EXPECT_TRUE(Tables("Local").isEmpty());

    Errors.clear();
    TAppDataModule& M = Start();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    EXPECT_EQ(M.LoadedDBVersion, 0);
    EXPECT_EQ(Count("Shared", "Value"), 12);
    EXPECT_EQ(Count("Shared", "Param"), 5);
    EXPECT_EQ(Value("Local", "SELECT DBVersion FROM App").toInt(), 7);
}

TEST_F(TAppDataTest, AppWithoutRowOrFieldReadsAsZero)
{
    Start();
    Stop();
    RawExec(DbFile("Local"), "DELETE FROM App");
    TAppDataModule& M = Start();
    EXPECT_EQ(M.LoadedDBVersion, 0);
    EXPECT_EQ(Value("Local", "SELECT DBVersion FROM App").toInt(), 7);
    Stop();
    RawExec(DbFile("Local"),
            "DROP TABLE App; CREATE TABLE App (AdjusterName TEXT); INSERT INTO App VALUES ('Ann')");
    TAppDataModule& N = Start();
    EXPECT_EQ(N.LoadedDBVersion, 0);
    EXPECT_EQ(Value("Local", "SELECT AdjusterName FROM App").toString(), "Ann");
    EXPECT_EQ(Value("Local", "SELECT DBVersion FROM App").toInt(), 7);
    EXPECT_EQ(Columns("Local", "App").size(), 23);
}

TEST_F(TAppDataTest, UnreadableVersionEndsStartUpAndKeepsLocalPhotos)
{
    Start();
    AppendRow("Local", "Photo", {{"ClaimId", 1}, {"PhotoId", 1}});
    Stop();
    // Damage the App table's own page; the rest of the file stays readable.
    const int Root
        = RawQuery(DbFile("Local"), "SELECT rootpage FROM sqlite_master WHERE name = 'App'").value(0).toInt();
    const int PageSize = RawQuery(DbFile("Local"), "PRAGMA page_size").value(0).toInt();
    ASSERT_GT(Root, 1);
    {
        QFile F(DbFile("Local"));
        ASSERT_TRUE(F.open(QIODevice::ReadWrite));
        F.seek(qint64(Root - 1) * PageSize);
        F.write(QByteArray(PageSize, '\x5a'));
    }
    Start();
    ASSERT_EQ(Errors.size(), 1);
    Stop();
    EXPECT_EQ(RawQuery(DbFile("Local"), "SELECT COUNT(*) FROM Photo").value(0), "1");
}

TEST_F(TAppDataTest, LockedAppTableIsAnErrorNotVersionZero)
{
    TAppDataModule& M = Start();
    TTable Holder;
    Holder.SetDatabaseName("Local");
    Holder.SetTableName("App");
    Holder.SetExclusive(true);
    Holder.Open();
    EXPECT_THROW(M.GetDBVersion(), EDatabaseError);
    Holder.Close();
    EXPECT_EQ(M.GetDBVersion(), 7);
}

TEST_F(TAppDataTest, SharedThatCannotOpenStopsBeforeLocal)
{
    QFile Blocker(Base() + "Shared");
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    // A file where the outbox folder belongs is passed over quietly.
    QFile Outbox(Base() + "Outbox");
    ASSERT_TRUE(Outbox.open(QIODevice::WriteOnly));
    Outbox.close();
    TAppDataModule& M = Start();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_FALSE(M.LocalDatabase->Connected());
    EXPECT_FALSE(QFileInfo::exists(Base() + "Local/tables.sqlite"));
    EXPECT_TRUE(QFileInfo(Base() + "AutoExport").isDir());
}

TEST_F(TAppDataTest, ProtectedPasswordFitsTheSettingsRow)
{
    Start();
    // The longest password a user may type, of characters that take four bytes.
    QString Clear;
    for (int I = 0; I < 50; ++I)
        Clear += QString::fromUcs4(U"\U0001F600", 1);
    const QString Stored = ProtectSecret(Clear);
    TTable App;
    App.SetDatabaseName("Local");
    App.SetTableName("App");
    App.Open();
    App.Edit();
    App.FieldByName("FTPPassword").SetAsString(Stored);
    App.Post();
    App.Close();
    App.Open();
    EXPECT_EQ(App.FieldByName("FTPPassword").AsString(), Stored);
    EXPECT_EQ(UnprotectSecret(App.FieldByName("FTPPassword").AsString()), Clear);
}

TEST_F(TAppDataTest, DatabasesAreMappedIntoMemoryOnlyOnLocalFileSystems)
{
    TAppDataModule& M = Start();
    // This test's folder lies on a local file system.
    EXPECT_EQ(Value("Local", "PRAGMA \"Local\".mmap_size").toLongLong(), 1073741824LL);
    EXPECT_EQ(Value("Shared", "PRAGMA \"Shared\".mmap_size").toLongLong(), 1073741824LL);
    (void)M;
    const std::vector<std::pair<long long, bool>> Types = {{0x6969, true},  // NFS
                                                           {0xFF534D42, true},  // CIFS
                                                           {0xFE534D42, true},  // SMB2
                                                           {0x517B, true},  // SMB
                                                           {0x65735546, true},  // FUSE
                                                           {0xEF53, false},  // ext4
                                                           {0x01021994, false},  // tmpfs
                                                           {0x9123683E, false},  // btrfs
                                                           {0x58465342, false}};  // XFS
    for (const auto& [Type, Network] : Types)
        EXPECT_EQ(appdata::IsNetworkFileSystem(Type), Network) << std::hex << Type;
}

// The organizer's status-due question is answered from an index on the
// claim dates: a plain SQLite index that start-up makes in files that lack
// it, that the table's own index list does not show, and that an upgrade
// and a repair keep.
TEST_F(TAppDataTest, ClaimDatesIndexIsMadeWhereMissingAndKept)
{
    const QString IndexSQL
        = "SELECT sql FROM sqlite_schema WHERE type = 'index' AND name = 'Claim~StatusDue'";
    const QString Plain
        = "CREATE INDEX \"Claim~StatusDue\" ON \"Claim\" (\"DateClosed\", \"DateTimeStatus\", "
          "\"DateTimeAssigned\")";
    TAppDataModule& M = Start();
    EXPECT_EQ(RawQuery(DbFile("Shared"), IndexSQL), QStringList{Plain});
    EXPECT_EQ(RawQuery(DbFile("Local"), IndexSQL), QStringList{Plain});
    TTable T;
    T.SetDatabaseName("Shared");
    T.SetTableName("Claim");
    T.UpdateIndexDefs();
    EXPECT_EQ(T.IndexDefs().Count(), 1);
    QStringList Names;
    T.GetIndexNames(Names);
    EXPECT_EQ(Names, QStringList{QString()});
    AddClaim("Shared", 1, "S");
    M.RepairDatabases();
    EXPECT_EQ(RawQuery(DbFile("Shared"), IndexSQL), QStringList{Plain});
    Stop();

    // A file of an older start: made again, without counting as a change of
    // the schema; and after the upgrade of an old version.
    RawExec(DbFile("Shared"), "DROP INDEX \"Claim~StatusDue\"");
    EXPECT_FALSE(Start().SchemaChanged);
    EXPECT_EQ(RawQuery(DbFile("Shared"), IndexSQL), QStringList{Plain});
    Stop();
    RawExec(DbFile("Local"), "UPDATE App SET DBVersion = 6");
    EXPECT_TRUE(Start().SchemaChanged);
    EXPECT_EQ(RawQuery(DbFile("Shared"), IndexSQL), QStringList{Plain});
    EXPECT_EQ(Count("Shared", "Claim"), 1);
    EXPECT_TRUE(Errors.isEmpty());
}

// A file that cannot take the claim dates index now (another program holds
// its write lock) starts as before, without it; the next start makes it.
TEST_F(TAppDataTest, ClaimDatesIndexMissingWhereTheFileCannotTakeIt)
{
    const QString IndexSQL = "SELECT name FROM sqlite_schema WHERE name = 'Claim~StatusDue'";
    Start();
    AddClaim("Shared", 1, "S");
    Stop();
    struct TCase {
        const char* Name;
        std::function<std::function<void()>()> Hinder;  // returns the undo
    };
    const TCase Cases[] = {
        {"another program's write lock",
         [&] {
             auto Db = std::make_shared<sqlite3*>(nullptr);
             sqlite3_open(DbFile("Shared").toUtf8().constData(), Db.get());
             sqlite3_exec(*Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
             return std::function<void()>([Db] {
                 sqlite3_exec(*Db, "ROLLBACK", nullptr, nullptr, nullptr);
                 sqlite3_close(*Db);
             });
         }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        RawExec(DbFile("Shared"), "DROP INDEX IF EXISTS \"Claim~StatusDue\"");
        const auto Undo = C.Hinder();
        Start();
        EXPECT_EQ(Count("Shared", "Claim"), 1);
        Stop();
        Undo();
        EXPECT_EQ(RawQuery(DbFile("Shared"), IndexSQL), QStringList());
        Start();
        EXPECT_EQ(RawQuery(DbFile("Shared"), IndexSQL), QStringList{"Claim~StatusDue"});
        Stop();
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
}

// A disk too full for the claim dates index: the start goes on without it,
// the file whole; the next start with room makes it.
TEST_F(TAppDataTest, ClaimDatesIndexOnAFullDisk)
{
    Start();
    AddClaim("Shared", 1, "S");
    Stop();
    const QString Columns = RawQuery(DbFile("Shared"),
                                     "SELECT group_concat(name) FROM pragma_table_info('Claim') "
                                     "WHERE name <> 'ClaimId'")
                                .value(0);
    RawExec(DbFile("Shared"),
            "WITH RECURSIVE N(I) AS (SELECT 2 UNION ALL SELECT I + 1 FROM N WHERE I < 20000) "
            "INSERT INTO Claim (ClaimId, "
                + Columns + ") SELECT I, " + Columns + " FROM Claim, N WHERE ClaimId = 1");
    RawExec(DbFile("Shared"), "DROP INDEX IF EXISTS \"Claim~StatusDue\"; VACUUM");
    const qint64 Size = QFileInfo(DbFile("Shared")).size();
    {
        // Files may not grow past the database's present size.
        struct sigaction Ignore {
        }, Old{};
        Ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &Ignore, &Old);
        rlimit Was{};
        getrlimit(RLIMIT_FSIZE, &Was);
        rlimit Limit = Was;
        Limit.rlim_cur = static_cast<rlim_t>(Size);
        setrlimit(RLIMIT_FSIZE, &Limit);
        Start();
        const int Claims = Count("Shared", "Claim");
        Stop();
        setrlimit(RLIMIT_FSIZE, &Was);
        sigaction(SIGXFSZ, &Old, nullptr);
        EXPECT_EQ(Claims, 20000);
    }
    const QString IndexSQL = "SELECT name FROM sqlite_schema WHERE name = 'Claim~StatusDue'";
    EXPECT_EQ(RawQuery(DbFile("Shared"), IndexSQL), QStringList());
    EXPECT_EQ(RawQuery(DbFile("Shared"), "PRAGMA integrity_check"), QStringList{"ok"});
    Start();
    EXPECT_EQ(RawQuery(DbFile("Shared"), IndexSQL), QStringList{"Claim~StatusDue"});
    Stop();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
}
