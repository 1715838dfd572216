#include "DBFixture.h"

#include "platform/db/DBDataSource.h"

class DataSourceTest : public TDBTest {
protected:
    void SetUp() override
    {
        TDBTest::SetUp();
        MakeItems("Local");
        AddItem("Local", 1, 1, "a");
        AddItem("Local", 1, 2, "b");
        Table.SetDatabaseName("Local");
        Table.SetTableName("Item");
        Source.SetDataSet(&Table);
        Source.OnStateChange = [this](TDataSource& S) { Log << "state " + QString::number(int(S.State())); };
        Source.OnDataChange
            = [this](TDataSource&, TField* F) { Log << "data " + (F ? F->FieldName() : QString("-")); };
        Source.OnUpdateData = [this](TDataSource&) { Log << "update"; };
    }
    void TearDown() override
    {
        Table.Close();
        TDBTest::TearDown();
    }
    QString Take()
    {
        const QString S = Log.join(", ");
        Log.clear();
        return S;
    }
    TTable Table;
    TDataSource Source;
    QStringList Log;
};

TEST_F(DataSourceTest, StateAndDataChanges)
{
    const QString Browse = "state " + QString::number(int(dsBrowse));
    const QString Edit = "state " + QString::number(int(dsEdit));
    const QString Insert = "state " + QString::number(int(dsInsert));
    const QString Inactive = "state " + QString::number(int(dsInactive));
    struct TStep {
        const char* What;
        std::function<void()> Do;
        QString Log;
    };
    Table.AddField("ClaimId");
    Table.AddField("ItemId");
    Table.AddField("Name");
    Table.AddCalcField("Upper", ftString, 10);
    Table.OnCalcFields
        = [](TDataSet& D) { D.FieldByName("Upper").SetAsString(D.FieldByName("Name").AsString().toUpper()); };
    const TStep Steps[] = {
        {"open", [&] { Table.Open(); }, Browse + ", data -"},
        {"scroll", [&] { Table.Next(); }, "data -"},
        {"scroll past the end", [&] { Table.Next(); }, ""},
        {"refresh", [&] { Table.Refresh(); }, "data -"},
        {"edit", [&] { Table.Edit(); }, Edit + ", data -"},
        {"field change", [&] { Table.FieldByName("Name").SetAsString("x"); }, "data Name, data Upper"},
        {"post", [&] { Table.Post(); }, "update, " + Browse + ", data -"},
        {"insert", [&] { Table.Insert(); }, Insert + ", data -"},
        {"cancel", [&] { Table.Cancel(); }, Browse + ", data -"},
        {"close", [&] { Table.Close(); }, Inactive},
    };
    for (const TStep& S : Steps) {
        S.Do();
        EXPECT_EQ(Take(), S.Log) << S.What;
    }
}

// A control of a calculated field follows the fields it is worked out from
// while the row is edited.
TEST_F(DataSourceTest, AControlOfACalculatedFieldShowsEachChange)
{
    Table.AddField("ClaimId");
    Table.AddField("ItemId");
    Table.AddField("Name");
    Table.AddCalcField("Upper", ftString, 10);
    Table.OnCalcFields
        = [](TDataSet& D) { D.FieldByName("Upper").SetAsString(D.FieldByName("Name").AsString().toUpper()); };
    Table.Open();
    TFieldDataLink Link;
    QString Shown;
    Link.OnDataChange = [&] { Shown = Link.Field() ? Link.Field()->DisplayText() : QString(); };
    Link.SetDataSource(&Source);
    Link.SetFieldName("Upper");
    EXPECT_EQ(Shown, "A");
    Table.Edit();
    Table.FieldByName("Name").SetAsString("typed");
    EXPECT_EQ(Shown, "TYPED");
    Table.Cancel();
    EXPECT_EQ(Shown, "A");
}

TEST_F(DataSourceTest, AutoEditAndDisabledSources)
{
    Table.Open();
    Source.AutoEdit = false;
    Source.Edit();
    EXPECT_EQ(Table.State(), dsBrowse);
    Source.AutoEdit = true;
    Source.Edit();
    EXPECT_EQ(Table.State(), dsEdit);
    Table.Cancel();
    Take();
    Source.SetEnabled(false);
    EXPECT_EQ(Source.State(), dsInactive);
    Table.Next();
    EXPECT_EQ(Take(), "state " + QString::number(int(dsInactive)));
    Source.SetEnabled(true);
    EXPECT_EQ(Source.State(), dsBrowse);
}

TEST_F(DataSourceTest, DisableControlsNestsAndEnablingTellsOnce)
{
    Table.Open();
    Take();
    Table.DisableControls();
    Table.DisableControls();
    Table.Next();
    Table.Edit();
    Table.Cancel();
    Table.EnableControls();
    EXPECT_EQ(Take(), "");
    EXPECT_TRUE(Table.ControlsDisabled());
    Table.EnableControls();
    EXPECT_FALSE(Table.ControlsDisabled());
    EXPECT_EQ(Take(), "data -");
    // A state left changed is told on enabling.
    Table.DisableControls();
    Table.Edit();
    Table.EnableControls();
    EXPECT_EQ(Take(), "state " + QString::number(int(dsEdit)) + ", data -");
}

TEST_F(DataSourceTest, FieldDataLinkEditsCollectsAndResets)
{
    Table.Open();
    TFieldDataLink Link;
    QString Shown;
    QString Typed;
    int Editing = 0;
    Link.OnDataChange = [&] { Shown = Link.Field() ? Link.Field()->DisplayText() : QString("(none)"); };
    Link.OnUpdateData = [&] { Link.Field()->SetAsString(Typed); };
    Link.OnEditingChange = [&] { ++Editing; };
    Link.SetDataSource(&Source);
    Link.SetFieldName("Name");
    EXPECT_EQ(Shown, "a");
    ASSERT_NE(Link.Field(), nullptr);
    EXPECT_TRUE(Link.Edit());
    EXPECT_TRUE(Link.Editing());
    Typed = "typed";
    Link.SetModified();
    EXPECT_TRUE(Link.Modified());
    Link.Reset();
    EXPECT_FALSE(Link.Modified());
    Link.SetModified();
    Table.Post();  // the link hands its text over before the row is written
    EXPECT_EQ(Table.FieldByName("Name").AsString(), "typed");
    EXPECT_FALSE(Link.Modified());
    EXPECT_FALSE(Link.Editing());
    EXPECT_GE(Editing, 2);

    Link.Field()->SetReadOnly(true);
    EXPECT_FALSE(Link.Edit());
    EXPECT_EQ(Table.State(), dsBrowse);
    Link.Field()->SetReadOnly(false);
    Link.SetReadOnly(true);
    EXPECT_FALSE(Link.Edit());
    EXPECT_EQ(Table.State(), dsBrowse);

    Table.Close();
    EXPECT_EQ(Link.Field(), nullptr);
    EXPECT_EQ(Shown, "(none)");
}

TEST_F(DataSourceTest, DestroyingADataSetDetachesItsSources)
{
    auto T = std::make_unique<TTable>();
    T->SetDatabaseName("Local");
    T->SetTableName("Item");
    T->Open();
    TDataSource S(T.get());
    EXPECT_EQ(S.State(), dsBrowse);
    T.reset();
    EXPECT_EQ(S.DataSet(), nullptr);
    EXPECT_EQ(S.State(), dsInactive);
}

TEST_F(DataSourceTest, FieldDataLinkMovedBetweenOpenSourcesBindsTheNewDataSet)
{
    Table.Open();
    auto Other = OpenTable("Local", "Item", "ByName");
    Other->Last();
    TDataSource OtherSource(Other.get());
    TFieldDataLink Link;
    QString Shown;
    Link.OnDataChange = [&] { Shown = Link.Field() ? Link.Field()->AsString() : QString("(none)"); };
    Link.SetFieldName("Name");
    Link.SetDataSource(&Source);
    ASSERT_NE(Link.Field(), nullptr);
    EXPECT_EQ(Link.Field(), &Table.FieldByName("Name"));
    EXPECT_EQ(Shown, "a");

    Link.SetDataSource(&OtherSource);
    EXPECT_TRUE(Link.Active());
    EXPECT_EQ(Link.Field(), &Other->FieldByName("Name"));
    EXPECT_EQ(Shown, "b");
    // The old data set no longer reaches the link.
    Table.Next();
    EXPECT_EQ(Shown, "b");
    Other->First();
    EXPECT_EQ(Shown, "a");
}

TEST_F(DataSourceTest, SourceMovedBetweenOpenDataSetsRebindsItsFieldLinks)
{
    Table.Open();
    auto Other = OpenTable("Local", "Item");
    Other->Last();
    TFieldDataLink Link;
    QString Shown;
    Link.OnDataChange = [&] { Shown = Link.Field() ? Link.Field()->AsString() : QString("(none)"); };
    Link.SetFieldName("Name");
    Link.SetDataSource(&Source);
    ASSERT_EQ(Link.Field(), &Table.FieldByName("Name"));
    Take();

    Source.SetDataSet(Other.get());
    EXPECT_EQ(Link.Field(), &Other->FieldByName("Name"));
    EXPECT_EQ(Shown, "b");
    Table.Close();  // the old data set's fields go; the link no longer holds one
    Other->First();
    EXPECT_EQ(Shown, "a");
    Source.SetDataSet(&Table);
    EXPECT_EQ(Link.Field(), nullptr);
}

TEST_F(DataSourceTest, FieldDataLinkDropsItsMarkWhenTheEditEnds)
{
    Table.Open();
    TFieldDataLink Link;
    int Collected = 0;
    bool SeenModified = false;
    Link.OnUpdateData = [&] { ++Collected; };
    // A control asks on the editing change whether it still has a change.
    Link.OnEditingChange = [&] { SeenModified = Link.Modified(); };
    Link.SetDataSource(&Source);
    Link.SetFieldName("Name");
    const struct {
        const char* What;
        std::function<void()> End;
    } Ends[] = {
        {"cancel", [&] { Table.Cancel(); }},
        {"cancel while controls are disabled",
         [&] {
             Table.DisableControls();
             Table.Cancel();
             Table.EnableControls();
         }},
        {"link made read-only", [&] { Link.SetReadOnly(true); }},
        {"close", [&] { Table.Close(); }},
    };
    for (const auto& E : Ends) {
        if (!Table.Active())
            Table.Open();
        Link.SetReadOnly(false);
        ASSERT_TRUE(Link.Edit()) << E.What;
        Link.SetModified();
        E.End();
        EXPECT_FALSE(SeenModified) << E.What;
        EXPECT_FALSE(Link.Modified()) << E.What;
    }
    // The next edit collects nothing an earlier one left behind.
    if (!Table.Active())
        Table.Open();
    Link.SetReadOnly(false);
    ASSERT_TRUE(Link.Edit());
    Table.Post();
    EXPECT_EQ(Collected, 0);
}
