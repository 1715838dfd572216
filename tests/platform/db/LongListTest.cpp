#include "DBFixture.h"

#include <set>
#include <sqlite3.h>

// A cursor over a long list reads the first rows at opening and the rest as
// it is asked for: whatever is asked, it answers as one that read them all.
class LongListTest : public TDBTest {
protected:
    static constexpr int Rows = 1000;

    void SetUp() override
    {
        TDBTest::SetUp();
        MakeItems("Local");
        // Names repeat, so the name order has ties broken by the key.
        Raw("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1000) "
            "INSERT INTO Item (ClaimId, ItemId, Name, Amount) "
            "SELECT 1, I, 'n' || (I * 7919 % 97), I % 50 FROM N");
    }

    // SQL on the file through a connection of its own, as another program.
    void Raw(const QString& SQL)
    {
        sqlite3* Db = nullptr;
        ASSERT_EQ(sqlite3_open(Local->FileName().toUtf8().constData(), &Db), SQLITE_OK);
        char* Error = nullptr;
        const int Rc = sqlite3_exec(Db, SQL.toUtf8().constData(), nullptr, nullptr, &Error);
        const QString Message = Error ? QString::fromUtf8(Error) : QString();
        sqlite3_free(Error);
        sqlite3_close(Db);
        ASSERT_EQ(Rc, SQLITE_OK) << Message.toStdString();
    }

    // The item ids in the order the cursor's order gives them.
    QStringList Expected(const QString& Where, const QString& Order)
    {
        TQuery Q;
        Q.SetSQL("SELECT ItemId FROM \":Local:Item\"" + (Where.isEmpty() ? QString() : " WHERE " + Where)
                 + " ORDER BY " + Order);
        Q.Open();
        QStringList Out;
        for (; !Q.Eof(); Q.Next())
            Out << Q.FieldByName("ItemId").AsString();
        return Out;
    }

    // The item id of record RecNo, read without moving.
    static QString IdAt(TTable& T, int RecNo)
    {
        QString Id;
        T.ReadRecord(RecNo, [&] { Id = T.FieldByName("ItemId").AsString(); });
        return Id;
    }
};

TEST_F(LongListTest, PositionsBookmarksAndLookUpsAgreeWithTheWholeOrder)
{
    struct TCase {
        QString Index;
        QString Filter;
        QString Where;
        QString Order;
    };
    const TCase Cases[] = {
        {QString(), QString(), QString(), "ClaimId, ItemId"},
        {"ByName", QString(), QString(), "Name, ClaimId, ItemId"},
        {QString(), "Amount > 10", "Amount > 10", "ClaimId, ItemId"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Index.toStdString() + " / " + C.Filter.toStdString());
        const QStringList Order = Expected(C.Where, C.Order);
        const int N = static_cast<int>(Order.size());
        ASSERT_GT(N, 600);
        // Far positions first, then a look-up by key, then the end.
        auto T = OpenTable("Local", "Item", C.Index);
        if (!C.Filter.isEmpty()) {
            T->SetFilter(C.Filter);
            T->SetFiltered(true);
        }
        EXPECT_EQ(T->RecordCount(), N);
        EXPECT_EQ(IdAt(*T, 550), Order[549]);
        const TBookmark Far = T->BookmarkAt(N - 3);
        EXPECT_EQ(IdAt(*T, 3), Order[2]);
        EXPECT_EQ(T->RecNoOf(Far), N - 3);
        EXPECT_EQ(T->RecNo(), 1);
        ASSERT_TRUE(T->Locate("ItemId", Order[N - 10].toInt()));
        EXPECT_EQ(T->RecNo(), N - 9);
        T->Last();
        EXPECT_EQ(T->FieldByName("ItemId").AsString(), Order.last());
        EXPECT_EQ(T->RecNo(), N);
        // A walk from the start, afresh.
        auto W = OpenTable("Local", "Item", C.Index);
        if (!C.Filter.isEmpty()) {
            W->SetFilter(C.Filter);
            W->SetFiltered(true);
        }
        EXPECT_EQ(Column(*W, "ItemId"), Order);
        // A row among the first, found without moving.
        auto F = OpenTable("Local", "Item", C.Index);
        if (!C.Filter.isEmpty()) {
            F->SetFilter(C.Filter);
            F->SetFiltered(true);
        }
        EXPECT_EQ(F->RecNoOf(F->BookmarkAt(5)), 5);
        EXPECT_EQ(F->RecordCount(), N);
    }
}

TEST_F(LongListTest, EditsInsertsAndDeletesFarDownKeepTheOrder)
{
    auto T = OpenTable("Local", "Item", "ByName");
    EXPECT_EQ(T->MoveBy(700), 700);
    const QString Moved = T->FieldByName("ItemId").AsString();
    T->Edit();
    T->FieldByName("Name").SetAsString("a");  // before every other name
    T->Post();
    EXPECT_EQ(T->FieldByName("ItemId").AsString(), Moved);
    EXPECT_EQ(T->RecNo(), 1);

    auto D = OpenTable("Local", "Item");
    D->MoveBy(800);
    EXPECT_EQ(D->FieldByName("ItemId").AsInteger(), 801);
    D->Delete();
    EXPECT_EQ(D->FieldByName("ItemId").AsInteger(), 802);
    EXPECT_EQ(D->RecordCount(), Rows - 1);
    D->Append();
    D->FieldByName("ClaimId").SetAsInteger(1);
    D->FieldByName("ItemId").SetAsInteger(5000);
    D->FieldByName("Name").SetAsString("z");
    D->Post();
    EXPECT_EQ(D->RecNo(), Rows);

    for (const QString& Index : {QString(), QStringLiteral("ByName")}) {
        auto Fresh = OpenTable("Local", "Item", Index);
        auto Old = Index.isEmpty() ? D.get() : T.get();
        EXPECT_EQ(Column(*Old, "ItemId"), Column(*Fresh, "ItemId")) << Index.toStdString();
    }
}

// Another program's writes between the opening and the reading of the rest:
// the list keeps its length until it is read again, holds no row twice, and
// a row gone reads empty, as one deleted behind a cursor's back does.
TEST_F(LongListTest, RowsWrittenByAnotherProgramBeforeTheRestIsRead)
{
    auto T = OpenTable("Local", "Item");
    EXPECT_EQ(IdAt(*T, 2), "2");
    // More rows before the first read ones than went there: the rest
    // starts among the rows held.
    Raw("DELETE FROM Item WHERE ItemId <= 20 OR ItemId BETWEEN 500 AND 509;"
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 30) "
        "INSERT INTO Item (ClaimId, ItemId, Name) SELECT 0, I, 'new' FROM N;"
        "INSERT INTO Item (ClaimId, ItemId, Name) VALUES (1, 2000, 'new')");
    std::set<QString> Seen;
    int Empty = 0;
    for (int R = Rows; R >= 1; --R) {
        const QString Id = IdAt(*T, R);
        if (Id.isEmpty()) {
            ++Empty;
            continue;
        }
        EXPECT_TRUE(Seen.insert(Id).second) << "record " << R << " repeats " << Id.toStdString();
    }
    EXPECT_GT(Empty, 0);
    EXPECT_EQ(Seen.count("505"), 0u);
    // Read again, the list is the table as it now is.
    EXPECT_EQ(T->RecordCount(), Rows - 30 + 31);
    EXPECT_EQ(Column(*T, "ItemId"), Column(*OpenTable("Local", "Item"), "ItemId"));
}

// Another program's writes, then a walk with Next past the first rows read:
// every row there at the opening and still there is passed once, in order,
// whether rows went before the rest or came among it.
TEST_F(LongListTest, AWalkPastTheFirstRowsMissesNoRowStillThere)
{
    struct TCase {
        const char* Name;
        QString Index;
        QString Order;
        QString SQL;
    };
    const TCase Cases[] = {
        {"rows gone among the first read", QString(), "ClaimId, ItemId",
         "DELETE FROM Item WHERE ItemId BETWEEN 50 AND 59"},
        {"a row come in the middle of the rest", "ByName", "Name, ClaimId, ItemId",
         "INSERT INTO Item (ClaimId, ItemId, Name) VALUES (1, 5000, 'n5')"},
        {"both, and the last row read gone", QString(), "ClaimId, ItemId",
         "DELETE FROM Item WHERE ItemId IN (3, 200, 201);"
         "INSERT INTO Item (ClaimId, ItemId, Name) VALUES (1, 5001, 'z')"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const QStringList Before = Expected(QString(), C.Order);
        auto T = OpenTable("Local", "Item", C.Index);
        Raw(C.SQL);
        const QStringList After = Expected(QString(), C.Order);
        QStringList Kept;
        for (const QString& Id : Before)
            if (After.contains(Id))
                Kept << Id;
        QStringList Walked;
        for (; !T->Eof(); T->Next())
            if (const QString Id = T->FieldByName("ItemId").AsString(); !Id.isEmpty() && Before.contains(Id))
                Walked << Id;
        QStringList Missed;
        for (const QString& Id : Kept)
            if (!Walked.contains(Id))
                Missed << Id;
        EXPECT_EQ(Missed, QStringList());
        EXPECT_TRUE(Walked == Kept);
    }
}

// Lists of about the rows read at opening, with another program's writes
// before the rest is read: the end, the way back from it, bookmarks, counts
// and look-ups answer for the rows there.
TEST_F(LongListTest, ListsAroundTheFirstRowsReadWithAnotherProgramsWrites)
{
    for (const int N : {0, 1, 199, 200, 201, 401}) {
        SCOPED_TRACE(N);
        Raw("DELETE FROM Item; WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < "
            + QString::number(std::max(N, 1))
            + ") INSERT INTO Item (ClaimId, ItemId, Name) SELECT 1, I, 'n' FROM N"
            + (N == 0 ? QString("; DELETE FROM Item") : QString()));
        auto T = OpenTable("Local", "Item");
        const TBookmark First = N > 0 ? T->GetBookmark() : TBookmark();
        EXPECT_EQ(T->RecordCount(), N);
        // The last row and the first go; one comes after the last.
        Raw("DELETE FROM Item WHERE ItemId IN (1, " + QString::number(N)
            + ");"
              "INSERT INTO Item (ClaimId, ItemId, Name) VALUES (2, 1, 'n')");
        const int Now = std::max(N - 2, 0) + 1;
        T->Last();
        EXPECT_EQ(T->FieldByName("ClaimId").AsInteger(), 2);
        EXPECT_EQ(T->RecordCount(), Now);
        if (N > 0)
            EXPECT_FALSE(T->BookmarkValid(First));
        T->Prior();
        EXPECT_EQ(T->FieldByName("ItemId").AsInteger(), N > 2 ? N - 1 : 1) << "the row before the end";
        EXPECT_EQ(T->FindKey({1, 1}), false);
        EXPECT_EQ(T->FindKey({2, 1}), true);
        EXPECT_EQ(T->RecNo(), Now);
        if (N > 2) {
            ASSERT_TRUE(T->Locate("ItemId", N - 1));
            EXPECT_EQ(T->RecNo(), Now - 1);
        }
        EXPECT_EQ(Column(*T, "ItemId").size(), Now);
    }
}
