#include "DBFixture.h"

#include <random>
#include <sqlite3.h>
#include <set>

// Records by position and positions by bookmark, without moving the cursor.
class RecordPositionTest : public TDBTest {
protected:
    void SetUp() override
    {
        TDBTest::SetUp();
        MakeItems("Local");
    }
    // The bookmarks in order of a cursor opened afresh on the same rows.
    std::vector<TBookmark> FreshOrder(const QString& IndexName, bool Ranged)
    {
        auto Fresh = OpenTable("Local", "Item", IndexName);
        if (Ranged)
            Fresh->SetRange({"b"}, {"m"});
        std::vector<TBookmark> Out;
        for (int R = 1; R <= Fresh->RecordCount(); ++R)
            Out.push_back(Fresh->BookmarkAt(R));
        return Out;
    }
    // Every bookmark ever seen is found where a fresh cursor has it, or not at all.
    void ExpectPositionsMatch(TTable& T, const std::vector<TBookmark>& Order, const std::set<qint64>& Seen,
                              const std::string& Step)
    {
        ASSERT_EQ(T.RecordCount(), static_cast<int>(Order.size())) << Step;
        for (int R = 1; R <= T.RecordCount(); ++R)
            ASSERT_EQ(T.BookmarkAt(R), Order[static_cast<size_t>(R - 1)]) << Step << " record " << R;
        std::map<qint64, int> Expected;
        for (size_t I = 0; I < Order.size(); ++I)
            Expected[Order[I].Key] = static_cast<int>(I) + 1;
        for (const qint64 Key : Seen) {
            const auto It = Expected.find(Key);
            ASSERT_EQ(T.RecNoOf({Key}), It == Expected.end() ? 0 : It->second) << Step << " key " << Key;
        }
    }
};

TEST_F(RecordPositionTest, BookmarkAtAndRecNoOfOutOfRangeAndGone)
{
    for (int I = 1; I <= 3; ++I)
        AddItem("Local", 1, I, "n" + QString::number(I));
    auto T = OpenTable("Local", "Item");
    const TBookmark Second = T->BookmarkAt(2);
    struct TCase {
        int RecNo;
        bool Valid;
    };
    for (const TCase C : {TCase{-1, false}, TCase{0, false}, TCase{1, true}, TCase{3, true}, TCase{4, false}})
        EXPECT_EQ(T->BookmarkAt(C.RecNo).IsValid(), C.Valid) << C.RecNo;
    EXPECT_EQ(T->RecNoOf(Second), 2);
    EXPECT_EQ(T->RecNoOf(TBookmark{}), 0);
    EXPECT_EQ(T->RecNoOf(TBookmark{987654}), 0);
    EXPECT_EQ(T->RecNo(), 1);  // none of it moved the cursor
    T->GotoBookmark(Second);
    T->Delete();
    EXPECT_EQ(T->RecNoOf(Second), 0);
    T->Close();
    EXPECT_FALSE(T->BookmarkAt(1).IsValid());
    EXPECT_EQ(T->RecNoOf(Second), 0);
}

TEST_F(RecordPositionTest, ReadRecordLeavesAnEditOrInsertAsItIs)
{
    AddItem("Local", 1, 1, "fig", 2);
    AddItem("Local", 1, 2, "pear", 3);
    auto T = OpenTable("Local", "Item");
    T->Edit();
    T->FieldByName("Name").SetAsString("typed");
    QString Read, ReadOld;
    T->ReadRecord(2, [&] {
        Read = T->FieldByName("Name").AsString();
        ReadOld = T->FieldByName("Name").OldValue().toString();
    });
    EXPECT_EQ(Read, "pear");
    EXPECT_EQ(ReadOld, "pear");  // not the old value of the record being edited
    EXPECT_EQ(T->State(), dsEdit);
    EXPECT_TRUE(T->Modified());
    EXPECT_EQ(T->FieldByName("Name").AsString(), "typed");
    EXPECT_EQ(T->FieldByName("Name").OldValue().toString(), "fig");
    T->Cancel();

    T->Append();
    T->FieldByName("Name").SetAsString("new");
    T->ReadRecord(1, [&] {
        Read = T->FieldByName("Name").AsString();
        ReadOld = T->FieldByName("Name").OldValue().toString();
    });
    EXPECT_EQ(Read, "fig");
    EXPECT_EQ(ReadOld, "fig");
    EXPECT_EQ(T->State(), dsInsert);
    EXPECT_EQ(T->FieldByName("Name").AsString(), "new");
    EXPECT_EQ(T->RecordCount(), 2);
    T->Cancel();
}

// Enough rows that moves both near and far happen, with look-ups between
// the changes so that every way of keeping positions is exercised.
TEST_F(RecordPositionTest, PositionsStayRightAcrossPostsDeletesRefreshesAndRanges)
{
    std::mt19937 Rng(20261226);
    auto Name = [&] {
        QString S;
        for (int I = 0; I < 4; ++I)
            S += QChar('a' + static_cast<int>(Rng() % 26));
        return S;
    };
    {
        TTable Fill;
        Fill.SetDatabaseName("Local");
        Fill.SetTableName("Item");
        Fill.Open();
        Local->StartTransaction();
        for (int I = 1; I <= 400; ++I)
            Fill.AppendRecord({1, I, Name(), I});
        Local->Commit();
    }
    int NextId = 401;
    auto T = OpenTable("Local", "Item", "ByName");
    bool Ranged = false;
    std::set<qint64> Seen;
    for (int R = 1; R <= T->RecordCount(); ++R)
        Seen.insert(T->BookmarkAt(R).Key);
    for (int Step = 0; Step < 300; ++Step) {
        const unsigned Op = Rng() % 9;
        std::string What;
        if (T->RecordCount() > 0)
            T->MoveBy(static_cast<int>(Rng() % static_cast<unsigned>(T->RecordCount())) - T->RecNo() + 1);
        switch (Op) {
        case 0:
        case 1:
            What = "append";
            T->AppendRecord({1, NextId++, Name(), 0});
            break;
        case 2:
        case 3:
            What = "rename";
            if (T->IsEmpty())
                continue;
            T->Edit();
            T->FieldByName("Name").SetAsString(Name());
            T->Post();
            break;
        case 4:
            What = "amount";
            if (T->IsEmpty())
                continue;
            T->Edit();
            T->FieldByName("Amount").SetAsCurrency(Step);
            T->Post();
            break;
        case 5:
            What = "delete";
            if (T->IsEmpty())
                continue;
            T->Delete();
            break;
        case 6: {
            What = "refresh after another cursor's insert";
            TTable Other;
            Other.SetDatabaseName("Local");
            Other.SetTableName("Item");
            Other.Open();
            Other.AppendRecord({2, NextId++, Name(), 0});
            T->Refresh();
            break;
        }
        case 7:
            What = Ranged ? "cancel range" : "set range";
            Ranged ? T->CancelRange() : T->SetRange({"b"}, {"m"});
            Ranged = !Ranged;
            break;
        default:
            What = "bookmark round trip";
            if (!T->IsEmpty()) {
                const TBookmark B = T->GetBookmark();
                T->First();
                T->GotoBookmark(B);
                EXPECT_EQ(T->GetBookmark(), B);
            }
            break;
        }
        for (int R = 1; R <= T->RecordCount(); ++R)
            Seen.insert(T->BookmarkAt(R).Key);
        ExpectPositionsMatch(*T, FreshOrder("ByName", Ranged), Seen, std::to_string(Step) + " " + What);
        if (HasFatalFailure())
            return;
    }
}

TEST_F(RecordPositionTest, FindRecordAgreesWithReadingRecordByRecord)
{
    // More rows than are fetched one by one, in an order other than the
    // row ids', filtered, with a calculated field.
    for (int I = 1; I <= 700; ++I)
        AddItem("Local", I % 3, I, QStringLiteral("n%1").arg((I * 37) % 700, 3, 10, QChar('0')), I);
    auto T = std::make_unique<TTable>();
    T->SetDatabaseName("Local");
    T->SetTableName("Item");
    T->SetIndexName("ByName");
    for (const char* Name : {"ClaimId", "ItemId", "Name", "Amount"})
        T->AddField(QString::fromLatin1(Name));
    TField& Twice = T->AddCalcField("Twice", ftFloat);
    T->OnCalcFields
        = [](TDataSet& D) { D.FieldByName("Twice").SetAsFloat(D.FieldByName("Amount").AsFloat() * 2); };
    T->SetFilter("ClaimId <> 0");
    T->SetFiltered(true);
    T->Open();
    TField& Name = T->FieldByName("Name");
    // A row deleted behind the cursor's back reads empty either way.
    ASSERT_EQ(sqlite3_exec(Local->Session().Connection(), "DELETE FROM \"Local\".Item WHERE ItemId = 5",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(T->Locate("ItemId", 10));
    const TBookmark Here = T->GetBookmark();

    auto Slow = [&](int From, TField& F, const std::function<bool(const TField&)>& Match) {
        for (int R = std::max(From, 1); R <= T->RecordCount(); ++R) {
            bool Hit = false;
            T->ReadRecord(R, [&] { Hit = Match(F); });
            if (Hit)
                return R;
        }
        return 0;
    };
    const auto EndsIn = [](const char* Tail) {
        return [Tail](const TField& F) { return F.DisplayText().endsWith(QLatin1String(Tail)); };
    };
    const auto Empty = [](const TField& F) { return F.IsNull(); };
    struct TCase {
        TField* Field;
        std::function<bool(const TField&)> Match;
    };
    const TCase Cases[] = {
        {&Name, EndsIn("9")}, {&Name, EndsIn("699")}, {&Name, EndsIn("x")},
        {&Name, Empty},       {&Twice, EndsIn("00")},
    };
    for (const TCase& C : Cases)
        for (int From : {-3, 1, 2, 100, T->RecordCount() - 300, T->RecordCount() - 10, T->RecordCount(),
                         T->RecordCount() + 1}) {
            SCOPED_TRACE(From);
            EXPECT_EQ(T->FindRecord(From, *C.Field, [&] { return C.Match(*C.Field); }),
                      Slow(From, *C.Field, C.Match));
        }
    EXPECT_EQ(T->GetBookmark(), Here) << "the cursor does not move";
    EXPECT_EQ(T->FieldByName("ItemId").AsInteger(), 10);
}
