#include "DBFixture.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

// Each database's transaction covers its own writes only; one the engine gave
// up is seen at once; a write transaction holds its lock from the start.

namespace {

using TransactionRulesTest = TDBItemsTest;

}  // namespace

TEST_F(TransactionRulesTest, AWriteAnotherDatabasesTransactionWouldTakeAlongRaises)
{
    struct TCase {
        const char* What;
        QStringList Started;  // in order
        QString Written;
    };
    const std::vector<TCase> Cases = {
        {"outer database under an inner transaction", {"Local", "Shared"}, "Local"},
        {"database without a transaction", {"Local"}, "Shared"},
        {"database without a transaction under a nested one", {"Shared", "Local"}, "Shared"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        for (const QString& D : C.Started)
            Db(D).StartTransaction();
        // By statement and by a cursor's post alike.
        EXPECT_EQ(EngineCode([&] { AddItem(C.Written, 1, 1, "crossing"); }), DBIERR_CROSSWRITE);
        EXPECT_EQ(EngineCode([&] { Db(C.Written).Execute("DELETE FROM Item"); }), DBIERR_CROSSWRITE);
        // The transactions are whole: the innermost is written and all end.
        AddItem(C.Started.back(), 2, 2, "own");
        for (auto It = C.Started.rbegin(); It != C.Started.rend(); ++It)
            Db(*It).Commit();
        EXPECT_EQ(Count(C.Written, "Item"), C.Written == C.Started.back() ? 1 : 0);
        EXPECT_EQ(Count(C.Started.back(), "Item"), 1);
        Local->Execute("DELETE FROM Item");
        Shared->Execute("DELETE FROM Item");
    }
}

TEST_F(TransactionRulesTest, AnInnerRollbackUndoesItsOwnDatabaseOnly)
{
    Local->StartTransaction();
    AddItem("Local", 1, 1, "outer");
    Shared->StartTransaction();
    AddItem("Shared", 1, 1, "inner");
    Shared->Rollback();
    Local->Commit();
    EXPECT_EQ(Count("Local", "Item"), 1);
    EXPECT_EQ(Count("Shared", "Item"), 0);
}

TEST_F(TransactionRulesTest, ATransactionTheEngineGaveUpRefusesWritesUntilRolledBack)
{
    Local->StartTransaction();
    AddItem("Local", 1, 1, "lost");
    Local->Execute("PRAGMA \"Local\".max_page_count = 1");
    EXPECT_THROW(Local->Execute("INSERT INTO Item (ClaimId, ItemId, Notes) VALUES (1, 3, zeroblob(200000))"),
                 EDBEngineError);
    Local->Execute("PRAGMA \"Local\".max_page_count = 1073741823");
    EXPECT_TRUE(Local->InTransaction());
    // Nothing commits on its own: not a post, not a statement, not another database.
    auto T = OpenTable("Local", "Item");
    T->Append();
    T->FieldByName("ClaimId").SetAsInteger(1);
    T->FieldByName("ItemId").SetAsInteger(4);
    EXPECT_EQ(EngineCode([&] { T->Post(); }), DBIERR_TRANSLOST);
    T->Cancel();
    EXPECT_EQ(EngineCode([&] { Local->Execute("DELETE FROM Item"); }), DBIERR_TRANSLOST);
    EXPECT_EQ(EngineCode([&] { Shared->StartTransaction(); }), DBIERR_TRANSLOST);
    EXPECT_EQ(EngineCode([&] { Local->Commit(); }), DBIERR_TRANSLOST);
    Local->Rollback();
    EXPECT_FALSE(Local->InTransaction());
    EXPECT_EQ(Count("Local", "Item"), 0);
    // Over: the database writes and takes transactions again.
    AddItem("Local", 1, 5, "after");
    Local->StartTransaction();
    AddItem("Local", 1, 6, "after");
    Local->Commit();
    EXPECT_EQ(Count("Local", "Item"), 2);
}

TEST_F(TransactionRulesTest, AnotherProgramsLockFailsTheStartNotAWrite)
{
    sqlite3* Other = nullptr;
    ASSERT_EQ(sqlite3_open(Shared->FileName().toUtf8().constData(), &Other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(Other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(EngineCode([&] { Shared->StartTransaction(); }), DBIERR_ENGINE + SQLITE_BUSY);
    EXPECT_FALSE(Shared->InTransaction());
    // Also inside another database's transaction, which goes on.
    Local->StartTransaction();
    AddItem("Local", 1, 1, "outer");
    EXPECT_EQ(EngineCode([&] { Shared->StartTransaction(); }), DBIERR_ENGINE + SQLITE_BUSY);
    EXPECT_FALSE(Shared->InTransaction());
    Local->Commit();
    EXPECT_EQ(Count("Local", "Item"), 1);
    sqlite3_exec(Other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(Other);
    Shared->StartTransaction();
    AddItem("Shared", 1, 1, "now");
    Shared->Commit();
    EXPECT_EQ(Count("Shared", "Item"), 1);
}

TEST_F(TransactionRulesTest, TheMainDatabaseIsAFileInThePrivateFolder)
{
    Session.Reset();
    const QString Private = QDir(Dir.path()).filePath("Private");
    ASSERT_TRUE(QDir().mkdir(Private));
    Session.SetPrivateDir(Private);
    Local->Open();
    const QString Main = Session.MainFileName();
    EXPECT_TRUE(QFileInfo(Main).isFile());
    EXPECT_TRUE(Main.startsWith(Private + "/")) << Main.toStdString();
    Session.Reset();
    EXPECT_FALSE(QFileInfo::exists(Main));
}
