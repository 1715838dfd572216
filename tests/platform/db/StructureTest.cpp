#include "DBFixture.h"

class StructureTest : public TDBTest {
protected:
    void SetUp() override
    {
        TDBTest::SetUp();
        MakeItems("Local");
        AddItem("Local", 1, 1, "alpha", 1.5);
        AddItem("Local", 1, 2, "beta", 2.5);
        AddItem("Local", 2, 1, "gamma", 3.5);
    }
    std::unique_ptr<TTable> Component()
    {
        auto T = std::make_unique<TTable>();
        T->SetDatabaseName("Local");
        T->SetTableName("Item");
        return T;
    }
};

TEST_F(StructureTest, IndexDefsReportThePrimaryIndexWithoutNameAndNamedSecondaries)
{
    auto T = Component();
    T->AddIndex("ByAmount", "Amount", ixDescending);
    T->AddIndex("ByNameCI", "Name", ixUnique | ixCaseInsensitive);
    T->UpdateIndexDefs();
    const TIndexDefs& I = T->IndexDefs();
    ASSERT_EQ(I.Count(), 4);
    EXPECT_EQ(I[0].Name, "");
    EXPECT_EQ(I[0].Fields, "ClaimId;ItemId");
    EXPECT_TRUE(I[0].Options & ixPrimary);
    const TIndexDef* ByName = I.Find("byname");
    ASSERT_NE(ByName, nullptr);
    EXPECT_EQ(ByName->Options, 0u);
    EXPECT_EQ(I.Find("ByAmount")->Options, unsigned(ixDescending));
    EXPECT_EQ(I.Find("ByNameCI")->Options, unsigned(ixUnique | ixCaseInsensitive));
    T->SetIndexName("ByAmount");
    T->Open();
    EXPECT_EQ(Column(*T, "Name"), (QStringList{"gamma", "beta", "alpha"}));
    T->Close();
    EXPECT_EQ(EngineCode([&] { AddItem("Local", 3, 3, "ALPHA"); }), DBIERR_KEYVIOL);
    T->DeleteIndex("ByNameCI");
    AddItem("Local", 3, 3, "ALPHA");
    EXPECT_THROW(T->DeleteIndex("ByNameCI"), EDatabaseError);
    QStringList Names;
    T->GetIndexNames(Names);
    EXPECT_EQ(Names, (QStringList{"", "ByAmount", "ByName"}));
}

TEST_F(StructureTest, UniqueIndexOverDuplicatesFailsWithAKeyViolation)
{
    AddItem("Local", 3, 1, "alpha");
    auto T = Component();
    EXPECT_EQ(EngineCode([&] { T->AddIndex("U", "Name", ixUnique); }), DBIERR_KEYVIOL);
}

TEST_F(StructureTest, CreateTableReplacesAndDeleteTableRemoves)
{
    auto T = Component();
    T->FieldDefs().Clear();
    T->FieldDefs().Add("Only", ftString, 3);
    T->IndexDefs().Clear();
    T->CreateTable();
    T->Open();
    EXPECT_EQ(T->RecordCount(), 0);
    EXPECT_EQ(T->FieldCount(), 1);
    EXPECT_THROW(T->CreateTable(), EDatabaseError);  // open
    auto Other = Component();
    EXPECT_EQ(EngineCode([&] { Other->DeleteTable(); }), DBIERR_LOCKED);
    T->Close();
    T->DeleteTable();
    EXPECT_FALSE(T->Exists());
    EXPECT_GT(EngineCode([&] { T->DeleteTable(); }), 0);
}

TEST_F(StructureTest, RestructureCases)
{
    struct TCase {
        const char* What;
        std::function<void(TFieldDefs&)> Define;
        QStringList Fields;  // the table's fields afterwards, in order
        QStringList NameColumn;  // values of the field "Name"/"name" or "" when gone
        QStringList Extra;  // values of the field given in ExtraField
        const char* ExtraField;
    };
    const TCase Cases[] = {
        {"case of a name ignored, order of the definition",
         [](TFieldDefs& F) {
             F.Add("name", ftString, 10);
             F.Add("ClaimId", ftInteger, 0, true);
             F.Add("ItemId", ftInteger, 0, true);
         },
         {"name", "ClaimId", "ItemId"},
         {"alpha", "beta", "gamma"},
         {},
         ""},
        {"renamed field loses its values, new field empty",
         [](TFieldDefs& F) {
             F.Add("ClaimId", ftInteger, 0, true);
             F.Add("ItemId", ftInteger, 0, true);
             F.Add("Title", ftString, 10);
         },
         {"ClaimId", "ItemId", "Title"},
         {},
         {"", "", ""},
         "Title"},
        {"shorter string cuts, number becomes text",
         [](TFieldDefs& F) {
             F.Add("ClaimId", ftInteger, 0, true);
             F.Add("ItemId", ftInteger, 0, true);
             F.Add("Name", ftString, 3);
             F.Add("Amount", ftString, 10);
         },
         {"ClaimId", "ItemId", "Name", "Amount"},
         {"alp", "bet", "gam"},
         {"1.5", "2.5", "3.5"},
         "Amount"},
        {"currency becomes integer",
         [](TFieldDefs& F) {
             F.Add("ClaimId", ftInteger, 0, true);
             F.Add("ItemId", ftInteger, 0, true);
             F.Add("Amount", ftInteger);
         },
         {"ClaimId", "ItemId", "Amount"},
         {},
         {"1", "2", "3"},
         "Amount"},
    };
    for (const TCase& C : Cases) {
        MakeItems("Local");
        AddItem("Local", 1, 1, "alpha", 1.5);
        AddItem("Local", 1, 2, "beta", 2.5);
        AddItem("Local", 2, 1, "gamma", 3.5);
        auto T = Component();
        C.Define(T->FieldDefs());
        T->IndexDefs().Clear();
        T->IndexDefs().Add("", "ClaimId;ItemId", ixPrimary);
        T->Restructure();
        T->Open();
        QStringList Names;
        T->GetFieldNames(Names);
        EXPECT_EQ(Names, C.Fields) << C.What;
        if (!C.NameColumn.isEmpty()) {
            EXPECT_EQ(Column(*T, "Name"), C.NameColumn) << C.What;
        }
        if (*C.ExtraField) {
            EXPECT_EQ(Column(*T, C.ExtraField), C.Extra) << C.What;
        }
        EXPECT_EQ(T->IndexDefs().Count(), 1) << C.What;
        EXPECT_TRUE(T->IndexDefs()[0].Options & ixPrimary) << C.What;
    }
}

TEST_F(StructureTest, RestructureChangesTypesAndRequiredAsReportedEverywhere)
{
    auto T = Component();
    T->FieldDefs().Clear();
    T->FieldDefs().Add("ClaimId", ftInteger, 0, true);
    T->FieldDefs().Add("ItemId", ftInteger, 0, false);
    T->FieldDefs().Add("Name", ftString, 10, true);
    T->FieldDefs().Add("Stamp", ftDate);
    T->FieldDefs().Add("Photo", ftGraphic);
    T->IndexDefs().Clear();
    T->IndexDefs().Add("", "ClaimId;ItemId", ixPrimary);
    T->IndexDefs().Add("ByStamp", "Stamp", 0);
    T->Restructure();

    auto Check = T.get();
    Check->UpdateFieldDefs();
    const TFieldDefs& D = Check->FieldDefs();
    ASSERT_EQ(D.Count(), 5);
    EXPECT_FALSE(D[1].Required);
    EXPECT_TRUE(D[2].Required);
    EXPECT_EQ(D[3].DataType, ftDate);
    EXPECT_EQ(D[4].DataType, ftGraphic);
    TQuery Q;
    Q.SetSQL("SELECT * FROM \":Local:Item\"");
    Q.Open();
    EXPECT_EQ(Q.FieldByName("Stamp").DataType(), ftDate);
    EXPECT_EQ(Q.FieldByName("Photo").DataType(), ftGraphic);
    EXPECT_EQ(Q.FieldByName("Name").DataType(), ftString);
    Q.Close();
    T->Open();
    EXPECT_TRUE(T->FieldByName("Name").Required());
    EXPECT_NE(T->IndexDefs().Find("ByStamp"), nullptr);
    EXPECT_EQ(T->IndexDefs().Find("ByName"), nullptr);
}

TEST_F(StructureTest, RestructureWithoutFieldDefsOnlyAddsTheIndexes)
{
    auto T = Component();
    T->FieldDefs().Clear();
    T->IndexDefs().Clear();
    T->IndexDefs().Add("ByAmount", "Amount", 0);
    T->Restructure();
    T->UpdateIndexDefs();
    EXPECT_EQ(T->IndexDefs().Count(), 3);
    T->Open();
    EXPECT_EQ(T->FieldCount(), 7);
    EXPECT_EQ(T->RecordCount(), 3);
}

TEST_F(StructureTest, RestructureOfATableInUseChangesNothing)
{
    auto Open = OpenTable("Local", "Item");
    auto T = Component();
    T->FieldDefs().Clear();
    T->FieldDefs().Add("ClaimId", ftInteger);
    EXPECT_EQ(EngineCode([&] { T->Restructure(); }), DBIERR_LOCKED);
    Open->Close();
    T->UpdateFieldDefs();
    EXPECT_EQ(T->FieldDefs().Count(), 7);
}

TEST_F(StructureTest, IndexThatCannotBeBuiltLeavesTheFieldsRestructured)
{
    AddItem("Local", 3, 1, "alpha");
    auto T = Component();
    T->UpdateFieldDefs();
    T->FieldDefs().Add("Extra", ftInteger);
    T->IndexDefs().Clear();
    T->IndexDefs().Add("", "ClaimId;ItemId", ixPrimary);
    T->IndexDefs().Add("U", "Name", ixUnique);
    T->IndexDefs().Add("Later", "Amount", 0);
    EXPECT_EQ(EngineCode([&] { T->Restructure(); }), DBIERR_KEYVIOL);
    T->UpdateFieldDefs();
    EXPECT_GE(T->FieldDefs().IndexOf("Extra"), 0);
    T->UpdateIndexDefs();
    EXPECT_EQ(T->IndexDefs().Count(), 1);
    EXPECT_EQ(Count("Local", "Item"), 4);
}
