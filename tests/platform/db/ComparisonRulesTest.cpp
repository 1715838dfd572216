#include "DBFixture.h"

// Filters, ranges, Locate, FindKey and FindNearest compare by one rule: a
// blank string is Null, case is folded alike everywhere, and the index's
// case and direction decide where a key stands.

namespace {

class ComparisonRulesTest : public TDBTest {
protected:
    void SetUp() override
    {
        TDBTest::SetUp();
        MakeTable("Local", "Word", [](TFieldDefs& F, TIndexDefs& I) {
            F.Add("Id", ftInteger, 0, true);
            F.Add("Name", ftString, 20);
            I.Add("", "Id", ixPrimary | ixUnique);
            I.Add("ByName", "Name", 0);
            I.Add("ByNameNoCase", "Name", ixCaseInsensitive);
            I.Add("ByNameDown", "Name", ixDescending);
        });
        int Id = 0;
        for (const QVariant& N : {QVariant("b"), QVariant(), QVariant("école"), QVariant("a"), QVariant("C"),
                                  QVariant("d"), QVariant("")})
            Add(++Id, N);
    }
    void Add(int Id, const QVariant& Name)
    {
        auto T = OpenTable("Local", "Word");
        T->Append();
        T->FieldByName("Id").SetAsInteger(Id);
        if (!Name.isNull())
            T->FieldByName("Name").SetAsString(Name.toString());
        T->Post();
    }
    static QStringList Ids(TDataSet& D)
    {
        QStringList Out;
        for (D.First(); !D.Eof(); D.Next())
            Out << D.FieldByName("Id").AsString();
        return Out;
    }
};

}  // namespace

TEST_F(ComparisonRulesTest, ABlankStringInAFilterIsABlankField)
{
    const std::vector<std::pair<QString, QStringList>> Cases = {
        {"Name = ''", {"2", "7"}},
        {"Name <> ''", {"1", "3", "4", "5", "6"}},
        {"Name IS NULL", {"2", "7"}},
        {"Name > ''", {}},
    };
    for (const auto& [Filter, Want] : Cases) {
        SCOPED_TRACE(Filter.toStdString());
        // A table by SQL, the same with a handler (rows read one by one) and a query.
        auto T = OpenTable("Local", "Word");
        T->SetFilter(Filter);
        T->SetFiltered(true);
        EXPECT_EQ(Ids(*T), Want);
        T->OnFilterRecord = [](TDataSet&, bool& Accept) { Accept = true; };
        T->Refresh();
        EXPECT_EQ(Ids(*T), Want);
        TQuery Q;
        Q.SetSQL("SELECT * FROM \":Local:Word\" ORDER BY Id");
        Q.Open();
        Q.SetFilter(Filter);
        Q.SetFiltered(true);
        EXPECT_EQ(Ids(Q), Want);
    }
}

TEST_F(ComparisonRulesTest, RangesHoldBlanksBeforeEveryValue)
{
    auto T = OpenTable("Local", "Word", "ByName");
    T->SetRange({QVariant()}, {QVariant()});
    EXPECT_EQ(Ids(*T), (QStringList{"2", "7"}));
    T->SetRange({""}, {""});
    EXPECT_EQ(Ids(*T), (QStringList{"2", "7"}));
    T->SetRange({QVariant()}, {"b"});
    EXPECT_EQ(Ids(*T), (QStringList{"2", "7", "5", "4", "1"}));  // binary order: "C" before "a"
    T->SetRange({"a"}, {"b"});
    EXPECT_EQ(Ids(*T), (QStringList{"4", "1"}));
    // A case-insensitive index ranges without regard to case, a descending
    // one from its first key in its own order.
    T->SetIndexName("ByNameNoCase");
    T->SetRange({"B"}, {"c"});
    EXPECT_EQ(Ids(*T), (QStringList{"1", "5"}));
    T->SetIndexName("ByNameDown");
    T->SetRange({"d"}, {"b"});
    EXPECT_EQ(Ids(*T), (QStringList{"6", "1"}));
}

TEST_F(ComparisonRulesTest, FindNearestFollowsTheCaseAndDirectionOfTheIndex)
{
    struct TCase {
        const char* Index;
        QString Key;
        int Want;
    };
    const std::vector<TCase> Cases = {
        {"ByName", "b", 1},     {"ByName", "ba", 6},    {"ByNameNoCase", "B", 1}, {"ByNameNoCase", "c", 5},
        {"ByNameDown", "c", 1}, {"ByNameDown", "b", 1}, {"ByNameDown", "bz", 1},  {"ByNameNoCase", "zz", 3},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Index) + " " + C.Key.toStdString());
        auto T = OpenTable("Local", "Word", C.Index);
        T->FindNearest({C.Key});
        EXPECT_EQ(T->FieldByName("Id").AsInteger(), C.Want);
    }
}

TEST_F(ComparisonRulesTest, LocateFoldsCaseAlikeWithOrWithoutAFilterHandler)
{
    for (const bool Handler : {false, true}) {
        SCOPED_TRACE(Handler ? "handler" : "SQL");
        auto T = OpenTable("Local", "Word");
        if (Handler) {
            T->OnFilterRecord = [](TDataSet&, bool& Accept) { Accept = true; };
            T->SetFiltered(true);
        }
        EXPECT_TRUE(T->Locate("Name", QVariant("ÉCOLE"), loCaseInsensitive));
        EXPECT_EQ(T->FieldByName("Id").AsInteger(), 3);
        EXPECT_TRUE(T->Locate("Name", QVariant("ÉC"), loCaseInsensitive | loPartialKey));
        EXPECT_EQ(T->FieldByName("Id").AsInteger(), 3);
        EXPECT_FALSE(T->Locate("Name", QVariant("ÉCOLE"), 0));
        EXPECT_TRUE(T->Locate("Name", QVariant("c"), loCaseInsensitive));
        EXPECT_EQ(T->FieldByName("Id").AsInteger(), 5);
        // A blank text finds the blank fields, partial or not.
        EXPECT_TRUE(T->Locate("Name", QVariant(""), loPartialKey));
        EXPECT_EQ(T->FieldByName("Id").AsInteger(), 2);
    }
}

TEST_F(ComparisonRulesTest, AParameterBindsEveryPlaceItStandsAndPositionalOnesRaise)
{
    TQuery Q;
    Q.SetDatabaseName("Local");
    Q.SetSQL("SELECT Id FROM Word WHERE Id = :Id OR Id = :ID + 1 ORDER BY Id");
    EXPECT_EQ(Q.ParamCount(), 1);
    Q.ParamByName("id").SetAsInteger(3);
    Q.Open();
    EXPECT_EQ(Ids(Q), (QStringList{"3", "4"}));
    TQuery P;
    P.SetDatabaseName("Local");
    P.SetSQL("SELECT Id FROM Word WHERE Id = ?");
    EXPECT_THROW(P.Open(), EDatabaseError);
}
