#include "platform/tableutil/TableUtil.h"

#include "SqliteFixture.h"
#include "platform/db/DBError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char* const ClaimSchema
    = "CREATE TABLE \"Claim\"(\"ClaimId\" REQUIRED INTEGER, \"Name\" STRING(40), \"Notes\" MEMO);"
      "CREATE UNIQUE INDEX \"Claim$Primary\" ON \"Claim\"(\"ClaimId\");"
      "CREATE INDEX \"Claim$ByName\" ON \"Claim\"(\"Name\" COLLATE NOCASE);"
      "CREATE TABLE \"Contact\"(\"ClaimId\" INTEGER, \"ContactId\" INTEGER, \"Name\" STRING(30));"
      "CREATE UNIQUE INDEX \"Contact$Primary\" ON \"Contact\"(\"ClaimId\", \"ContactId\");";

class TableUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.isValid());
        ASSERT_TRUE(QDir(Root.path()).mkpath("Shared"));
        ASSERT_TRUE(QDir(Root.path()).mkpath("Private"));
        ASSERT_TRUE(QDir(Root.path()).mkpath("cwd"));
        DbFile = Root.filePath("Shared/tables.sqlite");
        WorkDir = Root.filePath("Private");
        FormerCwd = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(Root.filePath("cwd")));
    }
    void TearDown() override
    {
        QDir::setCurrent(FormerCwd);
        EXPECT_EQ(FilesIn(Root.filePath("cwd")), QStringList()) << "the current folder was written to";
    }

    // Claims 1..Count with names and notes long enough to fill many pages.
    void MakeClaims(int Count)
    {
        TRawDb Db(DbFile);
        Db.Exec("PRAGMA page_size=4096");
        Db.Exec(ClaimSchema);
        Db.Exec(QString("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                        "INSERT INTO \"Claim\" SELECT x, 'Insured ' || x, printf('%.200c', 'n') FROM n")
                    .arg(Count));
        Db.Exec("INSERT INTO \"Contact\" VALUES (1, 0, 'Agent'), (1, 1, 'Mortgagee')");
    }

    QTemporaryDir Root;
    QString DbFile, WorkDir, FormerCwd;
};

TEST_F(TableUtilTest, SoundTableIsRebuiltWithItsRowsDefinitionAndIndexes)
{
    MakeClaims(50);
    QString Before, SchemaBefore;
    {
        TRawDb Db(DbFile);
        Before
            = Db.Value("SELECT group_concat(ClaimId || ':' || Name || ':' || length(Notes), ',') FROM Claim");
        SchemaBefore
            = Db.Column("SELECT sql FROM sqlite_schema WHERE tbl_name = 'Claim' ORDER BY name").join('\n');
    }

    TTableUtil Util(DbFile, WorkDir);
    EXPECT_EQ(Util.VerifyTable("Claim"), QStringList());
    TTableDescriptor Desc;
    ASSERT_TRUE(Util.GetDescriptor("claim", Desc));  // case ignored
    EXPECT_EQ(Desc.TableName, "Claim");
    EXPECT_EQ(Desc.IndexSQL.size(), 2);
    const TRebuildResult Result = Util.RebuildTable(Desc);

    EXPECT_EQ(Result.RowsKept, 50);
    EXPECT_EQ(Result.KeyViolations, 0);
    EXPECT_EQ(Result.Problems, 0);
    EXPECT_TRUE(Result.SetAsideFile.isEmpty());
    EXPECT_EQ(FilesIn(WorkDir), QStringList()) << "work files left behind";

    TRawDb Db(DbFile);
    EXPECT_EQ(Db.Value("SELECT group_concat(ClaimId || ':' || Name || ':' || length(Notes), ',') FROM Claim"),
              Before);
    EXPECT_EQ(Db.Column("SELECT sql FROM sqlite_schema WHERE tbl_name = 'Claim' ORDER BY name").join('\n'),
              SchemaBefore);
    EXPECT_EQ(Db.Value("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Db.Value("SELECT count(*) FROM Contact"), "2");
}

TEST_F(TableUtilTest, DamagedPagesAreRebuiltFromTheRowsThatCanStillBeRead)
{
    MakeClaims(2000);
    QString Leaf;
    {
        TRawDb Db(DbFile);
        Leaf = Db.Value("SELECT pageno FROM dbstat WHERE name = 'Claim' AND pagetype = 'leaf' "
                        "ORDER BY pageno LIMIT 1 OFFSET 20");
        ASSERT_FALSE(Leaf.isEmpty());
    }
    DamagePage(DbFile, Leaf.toInt());

    TTableUtil Util(DbFile, WorkDir);
    EXPECT_FALSE(Util.VerifyTable("Claim").isEmpty());
    EXPECT_EQ(Util.VerifyTable("Contact"), QStringList());
    TTableDescriptor Desc;
    ASSERT_TRUE(Util.GetDescriptor("Claim", Desc));
    const TRebuildResult Result = Util.RebuildTable(Desc);

    EXPECT_GT(Result.Problems, 0);
    EXPECT_GT(Result.RowsKept, 1900);
    EXPECT_EQ(Result.RowsKept + Result.Problems, 2000) << "the intact index finds every row id";
    EXPECT_EQ(Util.VerifyTable("Claim"), QStringList());

    TRawDb Db(DbFile);
    EXPECT_EQ(Db.Value("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Db.Value("SELECT count(*) FROM Claim").toInt(), Result.RowsKept);
    EXPECT_EQ(Db.Value("SELECT count(*) FROM Contact"), "2");
    EXPECT_EQ(Db.Column("SELECT name FROM sqlite_schema WHERE tbl_name = 'Claim' ORDER BY name"),
              (QStringList{"Claim", "Claim$ByName", "Claim$Primary"}));

    // The rows that could not be read are listed in the set-aside file.
    ASSERT_FALSE(Result.SetAsideFile.isEmpty());
    EXPECT_EQ(QFileInfo(Result.SetAsideFile).absolutePath(), QFileInfo(WorkDir).absoluteFilePath());
    EXPECT_EQ(FilesIn(WorkDir), QStringList{QFileInfo(Result.SetAsideFile).fileName()});
    TRawDb Aside(Result.SetAsideFile);
    EXPECT_EQ(Aside.Value("SELECT count(*) FROM Problem").toInt(), Result.Problems);
    EXPECT_EQ(Aside.Value("SELECT count(*) FROM KeyViol"), "0");
    EXPECT_EQ(Aside.Column("SELECT name FROM sqlite_schema WHERE name = 'Rebuild'"), QStringList());
}

TEST_F(TableUtilTest, RowsWhoseKeyClashesAreSetAsideAndTheUniqueIndexHoldsAgain)
{
    MakeClaims(10);
    {
        // A unique index that does not hold: the duplicate goes in while the
        // index is declared plain, then the declaration says unique again.
        TRawDb Db(DbFile);
        Db.Exec("PRAGMA writable_schema=ON");
        Db.Exec("UPDATE sqlite_schema SET sql = replace(sql, 'UNIQUE INDEX', 'INDEX') WHERE name = "
                "'Claim$Primary'");
    }
    {
        TRawDb Db(DbFile);
        Db.Exec("INSERT INTO Claim VALUES (4, 'Second four', NULL)");
        Db.Exec("PRAGMA writable_schema=ON");
        Db.Exec("UPDATE sqlite_schema SET sql = replace(sql, 'INDEX', 'UNIQUE INDEX') WHERE name = "
                "'Claim$Primary'");
    }

    TTableUtil Util(DbFile, WorkDir);
    TTableDescriptor Desc;
    ASSERT_TRUE(Util.GetDescriptor("Claim", Desc));
    const TRebuildResult Result = Util.RebuildTable(Desc);
    EXPECT_EQ(Result.RowsKept, 10);
    EXPECT_EQ(Result.KeyViolations, 1);
    EXPECT_EQ(Result.Problems, 0);

    TRawDb Db(DbFile);
    EXPECT_EQ(Db.Value("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Db.Value("SELECT Name FROM Claim WHERE ClaimId = 4"), "Insured 4");
    EXPECT_TRUE(Db.Value("INSERT INTO Claim VALUES (4, 'again', NULL)").startsWith("ERROR: UNIQUE"));

    ASSERT_FALSE(Result.SetAsideFile.isEmpty());
    EXPECT_TRUE(QFileInfo(Result.SetAsideFile).fileName().startsWith("SetAside-Claim-"));
    TRawDb Aside(Result.SetAsideFile);
    EXPECT_EQ(Aside.Column("SELECT ClaimId || ' ' || Name FROM KeyViol"), QStringList{"4 Second four"});
}

TEST_F(TableUtilTest, TableNamesLeaveOutSqliteOwnTablesAndIgnoreCaseInOrder)
{
    {
        TRawDb Db(DbFile);
        Db.Exec("CREATE TABLE b(x); CREATE TABLE A(x); CREATE TABLE c(x); INSERT INTO A VALUES (1); ANALYZE");
        ASSERT_EQ(Db.Value("SELECT count(*) FROM sqlite_schema WHERE name = 'sqlite_stat1'"), "1");
    }
    TTableUtil Util(DbFile, WorkDir);
    EXPECT_EQ(Util.TableNames(), (QStringList{"A", "b", "c"}));
    TTableDescriptor Desc;
    EXPECT_FALSE(Util.GetDescriptor("Missing", Desc));
}

TEST_F(TableUtilTest, FailedRebuildLeavesTheTableAsItWasAndNoWorkFile)
{
    MakeClaims(5);
    TTableUtil Util(DbFile, Root.filePath("NoSuchFolder"));
    TTableDescriptor Desc;
    ASSERT_TRUE(Util.GetDescriptor("Claim", Desc));
    EXPECT_THROW(Util.RebuildTable(Desc), EDBEngineError);

    // A definition that the engine refuses fails after the rows were moved:
    // everything is undone.
    TTableUtil Util2(DbFile, WorkDir);
    Desc.IndexSQL << "CREATE INDEX \"Claim$Bad\" ON \"Claim\"(NoSuchField)";
    EXPECT_THROW(Util2.RebuildTable(Desc), EDBEngineError);
    EXPECT_EQ(FilesIn(WorkDir), QStringList());

    TRawDb Db(DbFile);
    EXPECT_EQ(Db.Value("SELECT count(*) FROM Claim"), "5");
    EXPECT_EQ(Db.Column("SELECT name FROM sqlite_schema WHERE tbl_name = 'Claim' ORDER BY name"),
              (QStringList{"Claim", "Claim$ByName", "Claim$Primary"}));
    EXPECT_EQ(Db.Value("PRAGMA integrity_check"), "ok");
}

TEST_F(TableUtilTest, FilesThatAreNoDatabaseRaiseTheEngineError)
{
    EXPECT_THROW(TTableUtil(Root.filePath("Shared/none.sqlite"), WorkDir), EDBEngineError);
    EXPECT_FALSE(QFile::exists(Root.filePath("Shared/none.sqlite"))) << "never created";

    QFile F(DbFile);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(QByteArray(8192, 'x'));
    F.close();
    try {
        TTableUtil Util(DbFile, WorkDir);
        Util.TableNames();
        FAIL() << "no error";
    } catch (const EDBEngineError& E) {
        EXPECT_EQ(E.LastErrorCode(), DBIERR_ENGINE + 26);  // SQLITE_NOTADB
        EXPECT_TRUE(E.Message().contains("tables.sqlite"));
    }
}

}  // namespace
