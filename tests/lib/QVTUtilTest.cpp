#include "lib/QVTUtil.h"

#include "QVDBTestFolder.h"
#include "platform/db/DBError.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Raw statements on a database file, beside the session's own connection.
QStringList RawColumn(const QString& FileName, const QStringList& Statements)
{
    sqlite3* Db = nullptr;
    sqlite3_open(QFile::encodeName(FileName).constData(), &Db);
    sqlite3_db_config(Db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    QStringList Rows;
    for (const QString& SQL : Statements) {
        sqlite3_stmt* S = nullptr;
        int Rc = sqlite3_prepare_v2(Db, SQL.toUtf8().constData(), -1, &S, nullptr);
        while (Rc == SQLITE_OK || Rc == SQLITE_ROW) {
            if ((Rc = sqlite3_step(S)) != SQLITE_ROW)
                break;
            Rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(S, 0)));
        }
        if (Rc != SQLITE_DONE)
            Rows << "ERROR: " + QString::fromUtf8(sqlite3_errmsg(Db));
        sqlite3_finalize(S);
    }
    sqlite3_close(Db);
    return Rows;
}

class QVTUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder.CreateClaimTables("Shared");
        Folder.Exec("Shared", "INSERT INTO Contact VALUES (1, 0, 'Agent'), (1, 1, 'Mortgagee')");
        SharedFile = Folder.Path("Shared/tables.sqlite");
        QDir(Folder.Path()).mkpath("cwd");
        FormerCwd = QDir::currentPath();
        QDir::setCurrent(Folder.Path("cwd"));
    }
    void TearDown() override
    {
        QDir::setCurrent(FormerCwd);
        EXPECT_EQ(QDir(Folder.Path("cwd")).entryList(QDir::Files | QDir::Hidden), QStringList())
            << "files in the current folder";
    }
    QStringList PrivateFiles() const
    {
        return QDir(Folder.Path("Private")).entryList(QDir::Files | QDir::Hidden);
    }
    QString PrimaryIndexOf(const QString& Table)
    {
        return RawColumn(SharedFile,
                         {"SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = '" + Table
                          + "' AND sql LIKE 'CREATE UNIQUE%'"})
            .value(0);
    }

    TQVDBTestFolder Folder;
    QString SharedFile, FormerCwd;
};

TEST_F(QVTUtilTest, FoldersWithoutADatabaseRebuildNothing)
{
    QDir(Folder.Path()).mkpath("Empty");
    EXPECT_NO_THROW(RebuildDirectory(Folder.Path("Empty")));
    EXPECT_NO_THROW(RebuildDirectory(Folder.Path("Empty") + "/"));
    EXPECT_FALSE(QFile::exists(Folder.Path("Empty/tables.sqlite")));
}

TEST_F(QVTUtilTest, SoundTablesAreRebuiltAndTheDatabaseStaysUsable)
{
    Folder.Exec("Shared", "INSERT INTO Claim (ClaimId, FileNumber) VALUES (1, 'F-1'), (2, 'F-2')");
    RebuildDirectory(Folder.Path("Shared"));
    RebuildDirectory(Folder.Path("Shared") + "/");
    RebuildDatabase(Folder.Shared());

    EXPECT_EQ(PrivateFiles(), QStringList()) << "work files left behind";
    EXPECT_EQ(Folder.Rows("Shared", "SELECT ClaimId, FileNumber FROM Claim ORDER BY 1"),
              (QStringList{"1|F-1", "2|F-2"}));
    EXPECT_EQ(Folder.Rows("Shared", "SELECT COUNT(*) FROM Contact"), QStringList{"2"});
    // The session goes on using the rebuilt tables, their keys included.
    TTable Claim;
    Claim.SetDatabaseName("Shared");
    Claim.SetTableName("Claim");
    Claim.Open();
    EXPECT_EQ(Claim.RecordCount(), 2);
    Claim.Append();
    Claim.FieldByName("ClaimId").SetAsInteger(2);
    EXPECT_THROW(Claim.Post(), EDBEngineError);
    Claim.Cancel();
}

TEST_F(QVTUtilTest, ClashingKeysAreSetAsideInThePrivateFolder)
{
    Folder.Exec("Shared", "INSERT INTO Claim (ClaimId, FileNumber) VALUES (1, 'F-1'), (2, 'F-2')");
    const QString Index = PrimaryIndexOf("Claim");
    ASSERT_FALSE(Index.isEmpty());
    // A duplicate key behind the unique index's back.
    RawColumn(SharedFile,
              {"PRAGMA writable_schema=ON",
               "UPDATE sqlite_schema SET sql = replace(sql, 'UNIQUE INDEX', 'INDEX') WHERE name = '" + Index
                   + "'"});
    RawColumn(SharedFile,
              {"INSERT INTO Claim (ClaimId, FileNumber) VALUES (2, 'duplicate')", "PRAGMA writable_schema=ON",
               "UPDATE sqlite_schema SET sql = replace(sql, 'INDEX', 'UNIQUE INDEX') WHERE name = '" + Index
                   + "'"});

    RebuildDatabase(Folder.Shared());

    EXPECT_EQ(Folder.Rows("Shared", "SELECT ClaimId, FileNumber FROM Claim ORDER BY 1"),
              (QStringList{"1|F-1", "2|F-2"}));
    EXPECT_EQ(RawColumn(SharedFile, {"PRAGMA integrity_check"}), QStringList{"ok"});
    const QStringList Kept = PrivateFiles();
    ASSERT_EQ(Kept.size(), 1);
    EXPECT_TRUE(Kept[0].startsWith("SetAside-Claim-"));
    EXPECT_EQ(RawColumn(Folder.Path("Private/" + Kept[0]), {"SELECT FileNumber FROM KeyViol"}),
              QStringList{"duplicate"});
}

TEST_F(QVTUtilTest, DamagedPagesAreRebuiltFromWhatCanBeRead)
{
    RawColumn(SharedFile,
              {"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) "
               "INSERT INTO Claim (ClaimId, FileNumber, Amount) SELECT x, 'File number ' || x, x FROM n"});
    const QStringList Page = RawColumn(SharedFile,
                                       {"PRAGMA page_size",
                                        "SELECT pageno FROM dbstat WHERE name = "
                                        "'Claim' AND pagetype = 'leaf' LIMIT 1 OFFSET 10"});
    ASSERT_EQ(Page.size(), 2);
    {
        QFile F(SharedFile);
        ASSERT_TRUE(F.open(QIODevice::ReadWrite));
        F.seek((Page[1].toLongLong() - 1) * Page[0].toLongLong());
        F.write(QByteArray(Page[0].toInt(), '\x5a'));
    }
    EXPECT_NE(RawColumn(SharedFile, {"PRAGMA integrity_check"}), QStringList{"ok"});

    RebuildDatabase(Folder.Shared());

    EXPECT_EQ(RawColumn(SharedFile, {"PRAGMA integrity_check"}), QStringList{"ok"});
    const int Left = Folder.Rows("Shared", "SELECT COUNT(*) FROM Claim").value(0).toInt();
    EXPECT_GT(Left, 2800);
    EXPECT_LT(Left, 3000);
    EXPECT_EQ(Folder.Rows("Shared", "SELECT COUNT(*) FROM Contact"), QStringList{"2"});
    ASSERT_EQ(PrivateFiles().size(), 1);
    EXPECT_EQ(RawColumn(Folder.Path("Private/" + PrivateFiles()[0]), {"SELECT COUNT(*) FROM Problem"})
                  .value(0)
                  .toInt(),
              3000 - Left);
}

TEST_F(QVTUtilTest, EveryDamagedTableOfTheFolderIsRebuiltInOneRun)
{
    RawColumn(SharedFile,
              {"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) "
               "INSERT INTO Claim (ClaimId, FileNumber, Amount) SELECT x, 'File number ' || x, x FROM n",
               "WITH RECURSIVE n(x) AS (SELECT 2 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) "
               "INSERT INTO Contact SELECT x, 0, 'Contact number ' || x FROM n"});
    const QStringList Pages = RawColumn(
        SharedFile,
        {"PRAGMA page_size",
         "SELECT pageno FROM dbstat WHERE name = 'Claim' AND pagetype = 'leaf' LIMIT 1 OFFSET 10",
         "SELECT pageno FROM dbstat WHERE name = 'Contact' AND pagetype = 'leaf' LIMIT 1 OFFSET 10"});
    ASSERT_EQ(Pages.size(), 3);
    {
        QFile F(SharedFile);
        ASSERT_TRUE(F.open(QIODevice::ReadWrite));
        for (const int I : {1, 2}) {
            F.seek((Pages[I].toLongLong() - 1) * Pages[0].toLongLong());
            F.write(QByteArray(Pages[0].toInt(), '\x5a'));
        }
    }

    RebuildDatabase(Folder.Shared());

    EXPECT_EQ(RawColumn(SharedFile, {"PRAGMA integrity_check"}), QStringList{"ok"});
    EXPECT_GT(Folder.Rows("Shared", "SELECT COUNT(*) FROM Claim").value(0).toInt(), 2800);
    EXPECT_GT(Folder.Rows("Shared", "SELECT COUNT(*) FROM Contact").value(0).toInt(), 2800);
    EXPECT_EQ(PrivateFiles().size(), 2);
}

TEST_F(QVTUtilTest, AFailingTableEndsTheWalkWithItsError)
{
    Folder.Exec("Shared", "INSERT INTO Claim (ClaimId, FileNumber) VALUES (1, 'F-1')");
    ASSERT_TRUE(QDir(Folder.Path("Private")).removeRecursively());
    try {
        RebuildDatabase(Folder.Shared());
        FAIL() << "no error";
    } catch (const EDBEngineError& E) {
        EXPECT_TRUE(E.Message().startsWith("Rebuild was not successful\n")) << E.Message().toStdString();
    }
    EXPECT_EQ(Folder.Rows("Shared", "SELECT FileNumber FROM Claim"), QStringList{"F-1"});
    EXPECT_EQ(RawColumn(SharedFile, {"PRAGMA integrity_check"}), QStringList{"ok"});
}

}  // namespace
