#include "DBFixture.h"

#include <sqlite3.h>

// A cursor edits, posts and deletes only the row it shows; rows that went
// behind its back are passed over, also when SQLite hands their ids to new
// rows.

namespace {

// A write by another program: a connection of its own on the file.
void OtherProgram(const QString& File, const QString& SQL)
{
    sqlite3* Db = nullptr;
    ASSERT_EQ(sqlite3_open(File.toUtf8().constData(), &Db), SQLITE_OK);
    char* Err = nullptr;
    const int Rc = sqlite3_exec(Db, SQL.toUtf8().constData(), nullptr, nullptr, &Err);
    EXPECT_EQ(Rc, SQLITE_OK) << (Err ? Err : "");
    sqlite3_free(Err);
    sqlite3_close(Db);
}

class CursorIdentityTest : public TDBTest {
protected:
    void SetUp() override
    {
        TDBTest::SetUp();
        MakeItems("Local");
        for (int I = 1; I <= 5; ++I)
            AddItem("Local", 1, I, "n" + QString::number(I), I);
    }
    QString LocalFile() const { return Local->FileName(); }
    // The last row deleted and a stranger inserted: SQLite gives it the id.
    void ReuseLastId(const std::function<void(const QString&)>& Run)
    {
        Run("DELETE FROM Item WHERE ItemId = 5");
        Run("INSERT INTO Item (ClaimId, ItemId, Name) VALUES (2, 9, 'stranger')");
    }
    std::function<void(const QString&)> BySQL()
    {
        return [this](const QString& SQL) { Local->Execute(SQL); };
    }
    QStringList Names() const
    {
        TQuery Q;
        Q.SetSQL("SELECT Name FROM \":Local:Item\" ORDER BY ClaimId, ItemId");
        Q.Open();
        QStringList Out;
        for (; !Q.Eof(); Q.Next())
            Out << Q.FieldByName("Name").AsString();
        return Out;
    }
};

}  // namespace

TEST_F(CursorIdentityTest, AStaleCursorNeverEditsOrDeletesTheRowThatTookOverItsId)
{
    const QStringList After{"n1", "n2", "n3", "n4", "stranger"};
    // Delete, edit and post of a cursor left on row 5, for each way the row can go.
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> Ways
        = {{"SQL", BySQL()}, {"other program", [this](const QString& S) { OtherProgram(LocalFile(), S); }}};
    for (const auto& [Way, Run] : Ways) {
        SCOPED_TRACE(Way);
        Local->Execute("DELETE FROM Item");
        for (int I = 1; I <= 5; ++I)
            AddItem("Local", 1, I, "n" + QString::number(I), I);
        auto T = OpenTable("Local", "Item");
        T->Last();
        ReuseLastId(Run);
        EXPECT_EQ(EngineCode([&] { T->Delete(); }), DBIERR_KEYORRECDELETED);
        EXPECT_EQ(EngineCode([&] { T->Edit(); }), DBIERR_KEYORRECDELETED);
        EXPECT_EQ(Names(), After);
        // An edit begun before the row went posts nowhere.
        T->Refresh();
        T->First();
        T->Edit();
        T->FieldByName("Name").SetAsString("mine");
        Run("DELETE FROM Item WHERE ItemId = 1");
        Run("INSERT INTO Item (ClaimId, ItemId, Name) VALUES (0, 1, 'other')");
        EXPECT_EQ(EngineCode([&] { T->Post(); }), DBIERR_KEYORRECDELETED);
        T->Cancel();
        EXPECT_FALSE(Names().contains("mine"));
    }
}

TEST_F(CursorIdentityTest, AnotherCursorsDeleteAndAppendDoNotMisleadAStaleOne)
{
    auto A = OpenTable("Local", "Item");
    auto B = OpenTable("Local", "Item");
    A->Last();
    B->Last();
    B->Delete();
    B->AppendRecord({2, 9, "stranger"});
    EXPECT_EQ(EngineCode([&] { A->Delete(); }), DBIERR_KEYORRECDELETED);
    EXPECT_EQ(Names(), (QStringList{"n1", "n2", "n3", "n4", "stranger"}));
}

TEST_F(CursorIdentityTest, ABookmarkOfADeletedRowStaysInvalidWhenItsIdIsReused)
{
    auto T = OpenTable("Local", "Item");
    T->Last();
    const TBookmark Gone = T->GetBookmark();
    T->First();
    const TBookmark Kept = T->GetBookmark();
    EXPECT_EQ(T->BookmarkAt(1), Kept);
    ReuseLastId(BySQL());
    EXPECT_FALSE(T->BookmarkValid(Gone));
    EXPECT_EQ(T->RecNoOf(Gone), 0);
    EXPECT_THROW(T->GotoBookmark(Gone), EDatabaseError);
    EXPECT_TRUE(T->BookmarkValid(Kept));
    T->Last();
    T->GotoBookmark(Kept);
    EXPECT_EQ(T->FieldByName("ItemId").AsInteger(), 1);
    T->Refresh();
    EXPECT_FALSE(T->BookmarkValid(Gone));
}

TEST_F(CursorIdentityTest, NavigationAndCountsPassOverRowsThatWentBehindTheCursorsBack)
{
    const auto Sql = [](int Id) { return "DELETE FROM Item WHERE ItemId = " + QString::number(Id); };
    const std::vector<std::pair<const char*, std::function<void(int)>>> Ways = {
        {"SQL", [&](int Id) { Local->Execute(Sql(Id)); }},
        {"other program", [&](int Id) { OtherProgram(LocalFile(), Sql(Id)); }},
        {"other cursor",
         [this](int Id) {
             auto Other = OpenTable("Local", "Item");
             ASSERT_TRUE(Other->FindKey({1, Id}));
             Other->Delete();
         }},
    };
    for (const auto& [Way, Delete] : Ways) {
        SCOPED_TRACE(Way);
        Local->Execute("DELETE FROM Item");
        for (int I = 1; I <= 5; ++I)
            AddItem("Local", 1, I, "n" + QString::number(I), I);
        auto T = OpenTable("Local", "Item");
        Delete(3);
        double Sum = 0;
        int Seen = 0;
        QStringList Walk;
        for (T->First(); !T->Eof(); T->Next()) {
            Walk << T->FieldByName("Name").AsString();
            Sum += T->FieldByName("Amount").AsFloat();
            ++Seen;
        }
        EXPECT_EQ(Walk, (QStringList{"n1", "n2", "n4", "n5"}));
        EXPECT_EQ(Seen, 4);
        EXPECT_EQ(Sum, 12);
        EXPECT_EQ(T->RecordCount(), 4);
        // The current row going: the next step shows the row that followed it.
        ASSERT_TRUE(T->FindKey({1, 4}));
        Delete(4);
        T->Next();
        EXPECT_EQ(T->FieldByName("ItemId").AsInteger(), 5);
        EXPECT_EQ(T->RecordCount(), 3);
    }
}

TEST_F(CursorIdentityTest, RowsARollbackTookBackAreGoneFromTheCursor)
{
    auto T = OpenTable("Local", "Item");
    Local->StartTransaction();
    T->AppendRecord({1, 6, "n6"});
    AddItem("Local", 1, 7, "n7");
    EXPECT_EQ(T->RecordCount(), 7);
    Local->Rollback();
    EXPECT_EQ(T->RecordCount(), 5);
    T->Last();
    EXPECT_EQ(T->FieldByName("ItemId").AsInteger(), 5);
}

TEST_F(CursorIdentityTest, AWalkWhoseLastRowGoesUnderItEndsWithoutAReturn)
{
    auto T = OpenTable("Local", "Item");
    QStringList Walk;
    for (T->First(); !T->Eof(); T->Next()) {
        Walk << T->FieldByName("Name").AsString();
        if (T->FieldByName("ItemId").AsInteger() == 5)
            Local->Execute("DELETE FROM Item WHERE ItemId = 5");
    }
    EXPECT_EQ(Walk, (QStringList{"n1", "n2", "n3", "n4", "n5"}));
    EXPECT_EQ(T->FieldByName("ItemId").AsInteger(), 4);
}
