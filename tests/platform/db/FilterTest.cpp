#include "DBFixture.h"

class FilterTest : public TDBTest {
protected:
    void SetUp() override
    {
        TDBTest::SetUp();
        MakeItems("Local");
        auto T = OpenTable("Local", "Item");
        T->AppendRecord({1, 1, "apple", 1.0, QVariant(), true});
        T->AppendRecord({1, 2, "pear", 2.0, QVariant(), false});
        T->AppendRecord({2, 1, QVariant(), 3.0, QVariant(), QVariant()});
        T->AppendRecord({2, 2, "it's", 4.0, QVariant(), true});
    }
};

TEST_F(FilterTest, FilterTexts)
{
    struct TCase {
        const char* Filter;
        QStringList Names;
    };
    const TCase Cases[] = {
        {"Name = 'apple'", {"apple"}},
        {"Name <> 'apple'", {"pear", "it's"}},
        {"Name IS NULL", {""}},
        {"Name IS NOT NULL AND ClaimId = 2", {"it's"}},
        {"Flag = True", {"apple", "it's"}},
        {"Flag = False", {"pear"}},  // a blank flag is neither
        {"Flag = False OR Amount >= 3", {"pear", "", "it's"}},
        {"(ClaimId = 1) AND NOT (Name = 'pear')", {"apple"}},
        {"Name = 'it''s'", {"it's"}},
        {"[Amount] < 2.5", {"apple", "pear"}},
        {"Name = NULL", {""}},
    };
    for (const bool UseQuery : {false, true}) {
        std::unique_ptr<TDataSet> D;
        if (UseQuery) {
            auto Q = std::make_unique<TQuery>();
            Q->SetSQL("SELECT * FROM \":Local:Item\" ORDER BY ClaimId, ItemId");
            D = std::move(Q);
        } else {
            auto T = std::make_unique<TTable>();
            T->SetDatabaseName("Local");
            T->SetTableName("Item");
            D = std::move(T);
        }
        D->Open();
        D->SetFiltered(true);
        for (const TCase& C : Cases) {
            D->SetFilter(C.Filter);
            EXPECT_EQ(Column(*D, "Name"), C.Names) << C.Filter << (UseQuery ? " (query)" : " (table)");
        }
        D->SetFiltered(false);
        EXPECT_EQ(D->RecordCount(), 4);
    }
}

TEST_F(FilterTest, ABadFilterIsRefusedAndTheOldOneStays)
{
    auto T = OpenTable("Local", "Item");
    T->SetFilter("ClaimId = 1");
    T->SetFiltered(true);
    EXPECT_THROW(T->SetFilter("ClaimId = "), EDatabaseError);
    EXPECT_THROW(T->SetFilter("ClaimId = 1 AND"), EDatabaseError);
    EXPECT_EQ(T->Filter(), "ClaimId = 1");
    EXPECT_EQ(T->RecordCount(), 2);
    EXPECT_THROW(T->SetFilter("Nope = 1"), EDatabaseError);
}

TEST_F(FilterTest, OnFilterRecordAndAPostedRowOutsideTheFilter)
{
    auto T = OpenTable("Local", "Item");
    T->OnFilterRecord = [](TDataSet& D, bool& Accept) { Accept = D.FieldByName("Amount").AsFloat() > 1.5; };
    T->SetFiltered(true);
    EXPECT_EQ(Column(*T, "Name"), (QStringList{"pear", "", "it's"}));
    T->SetFilter("Flag = True");
    EXPECT_EQ(Column(*T, "Name"), QStringList{"it's"});
    EXPECT_TRUE(T->Locate("Name", "it's"));
    EXPECT_FALSE(T->Locate("Name", "apple"));
    T->Edit();
    T->FieldByName("Flag").SetAsBoolean(false);
    T->Post();
    EXPECT_TRUE(T->IsEmpty());
    T->SetFiltered(false);
    EXPECT_EQ(T->RecordCount(), 4);
}
