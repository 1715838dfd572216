#include "DBFixture.h"

#include "platform/db/DBDataSource.h"

// Claim -> Contact -> CntctLoc, as the claim window links them.
class MasterDetailTest : public TDBTest {
protected:
    void SetUp() override
    {
        TDBTest::SetUp();
        MakeTable("Local", "Claim", [](TFieldDefs& F, TIndexDefs& I) {
            F.Add("ClaimId", ftInteger, 0, true);
            F.Add("LastName", ftString, 20);
            I.Add("", "ClaimId", ixPrimary);
        });
        MakeTable("Local", "Contact", [](TFieldDefs& F, TIndexDefs& I) {
            F.Add("ClaimId", ftInteger, 0, true);
            F.Add("ContactId", ftInteger, 0, true);
            F.Add("Name", ftString, 20);
            I.Add("", "ClaimId;ContactId", ixPrimary);
        });
        MakeTable("Local", "CntctLoc", [](TFieldDefs& F, TIndexDefs& I) {
            F.Add("ClaimId", ftInteger, 0, true);
            F.Add("ContactId", ftInteger, 0, true);
            F.Add("ContactLocationId", ftInteger, 0, true);
            F.Add("City", ftString, 20);
            I.Add("", "ClaimId;ContactId;ContactLocationId", ixPrimary);
        });
        auto C = OpenTable("Local", "Claim");
        C->AppendRecord({1, "One"});
        C->AppendRecord({2, "Two"});
        auto K = OpenTable("Local", "Contact");
        K->AppendRecord({1, 0, "a"});
        K->AppendRecord({1, 1, "b"});
        K->AppendRecord({2, 0, "c"});
        auto L = OpenTable("Local", "CntctLoc");
        L->AppendRecord({1, 0, 0, "a-home"});
        L->AppendRecord({1, 0, 1, "a-work"});
        L->AppendRecord({1, 1, 0, "b-home"});
        L->AppendRecord({2, 0, 0, "c-home"});

        for (TTable* T : {&Claim, &Contact, &Loc})
            T->SetDatabaseName("Local");
        Claim.SetTableName("Claim");
        Contact.SetTableName("Contact");
        Contact.SetIndexFieldNames("ClaimId");
        Contact.SetMasterSource(&ClaimSource);
        Contact.SetMasterFields("ClaimId");
        Loc.SetTableName("CntctLoc");
        Loc.SetIndexFieldNames("ClaimId;ContactId");
        Loc.SetMasterSource(&ContactSource);
        Loc.SetMasterFields("ClaimId;ContactId");
        Claim.Open();
        Contact.Open();
        Loc.Open();
    }
    void TearDown() override
    {
        Loc.Close();
        Contact.Close();
        Claim.Close();
        TDBTest::TearDown();
    }
    TTable Claim, Contact, Loc;
    TDataSource ClaimSource{&Claim}, ContactSource{&Contact};
};

TEST_F(MasterDetailTest, DetailsFollowTheMasterOverTwoLevels)
{
    EXPECT_EQ(Column(Contact, "Name"), (QStringList{"a", "b"}));
    Contact.First();
    EXPECT_EQ(Column(Loc, "City"), (QStringList{"a-home", "a-work"}));
    Contact.Next();
    EXPECT_EQ(Column(Loc, "City"), QStringList{"b-home"});
    Claim.Next();
    EXPECT_EQ(Column(Contact, "Name"), QStringList{"c"});
    EXPECT_EQ(Column(Loc, "City"), QStringList{"c-home"});
    EXPECT_EQ(Contact.RecordCount(), 1);
}

TEST_F(MasterDetailTest, ANewMasterRowEmptiesItsDetailsAndItsKeyLinksNewDetails)
{
    QVariant ClaimIdSeenByNewRecord;
    Contact.OnNewRecord = [&](TDataSet& D) {
        ClaimIdSeenByNewRecord = D.FieldByName("ClaimId").Value();
        D.FieldByName("ContactId").SetAsInteger(5);
    };
    Claim.Append();
    EXPECT_TRUE(Contact.IsEmpty());
    EXPECT_TRUE(Loc.IsEmpty());
    Claim.FieldByName("ClaimId").SetAsInteger(3);
    EXPECT_TRUE(Contact.IsEmpty());
    // A detail appended while the master is being inserted takes its key.
    EXPECT_EQ(Claim.State(), dsInsert);
    Contact.Append();
    EXPECT_EQ(ClaimIdSeenByNewRecord, QVariant(3));
    Contact.FieldByName("Name").SetAsString("new");
    Contact.Post();
    EXPECT_EQ(Claim.State(), dsInsert);
    EXPECT_EQ(Column(Contact, "Name"), QStringList{"new"});
    Loc.Append();
    EXPECT_EQ(Loc.FieldByName("ClaimId").AsInteger(), 3);
    EXPECT_EQ(Loc.FieldByName("ContactId").AsInteger(), 5);
    Loc.FieldByName("ContactLocationId").SetAsInteger(0);
    Loc.Post();
    Claim.Post();
    EXPECT_EQ(Claim.FieldByName("ClaimId").AsInteger(), 3);
    EXPECT_EQ(Column(Contact, "Name"), QStringList{"new"});
    EXPECT_EQ(Loc.RecordCount(), 1);
    Claim.First();
    EXPECT_EQ(Column(Contact, "Name"), (QStringList{"a", "b"}));
}

TEST_F(MasterDetailTest, ACancelledMasterInsertShowsTheOldDetailsAgain)
{
    Claim.Append();
    EXPECT_TRUE(Contact.IsEmpty());
    Claim.Cancel();
    EXPECT_EQ(Column(Contact, "Name"), (QStringList{"a", "b"}));
}

TEST_F(MasterDetailTest, ScrollingTheMasterPostsAPendingDetail)
{
    Contact.Append();
    Contact.FieldByName("ContactId").SetAsInteger(7);
    Claim.Next();
    EXPECT_EQ(Contact.State(), dsBrowse);
    Claim.First();
    EXPECT_EQ(Column(Contact, "ContactId"), (QStringList{"0", "1", "7"}));
}

TEST_F(MasterDetailTest, AClosedMasterShowsAllDetails)
{
    Claim.Close();
    EXPECT_EQ(Contact.RecordCount(), 3);
}

TEST_F(MasterDetailTest, SetRangeOnTheLeadingIndexFields)
{
    TTable T;
    T.SetDatabaseName("Local");
    T.SetTableName("CntctLoc");
    T.Open();
    T.SetRange({1, 0}, {1, 1});
    EXPECT_EQ(Column(T, "City"), (QStringList{"a-home", "a-work", "b-home"}));
    T.SetRange({1, 1}, {2});
    EXPECT_EQ(Column(T, "City"), (QStringList{"b-home", "c-home"}));
    T.CancelRange();
    EXPECT_EQ(T.RecordCount(), 4);
}

TEST_F(MasterDetailTest, AMasterSourceThatGoesAwayReleasesTheDetail)
{
    TTable Detail;
    Detail.SetDatabaseName("Local");
    Detail.SetTableName("Contact");
    Detail.SetIndexFieldNames("ClaimId");
    auto Source = std::make_unique<TDataSource>(&Claim);
    Detail.SetMasterSource(Source.get());
    Detail.SetMasterFields("ClaimId");
    Detail.Open();
    EXPECT_EQ(Detail.RecordCount(), 2);
    Source.reset();
    EXPECT_EQ(Detail.MasterSource(), nullptr);
    EXPECT_EQ(Detail.RecordCount(), 3);
}

TEST_F(MasterDetailTest, ADetailWithoutItsLinkFieldsDoesNotOpen)
{
    TTable Detail;
    Detail.SetDatabaseName("Local");
    Detail.SetTableName("Contact");
    Detail.SetIndexFieldNames("ClaimId");
    Detail.SetMasterSource(&ClaimSource);
    Detail.SetMasterFields("ClaimId");
    Detail.AddField("ContactId");
    Detail.AddField("Name");
    try {
        Detail.Open();
        FAIL();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Field 'ClaimId' not found");
    }
    EXPECT_FALSE(Detail.Active());
}

TEST_F(MasterDetailTest, AMasterThatGoesAwayWhileADetailRowCannotBePostedIsNoCrash)
{
    auto Master = std::make_unique<TTable>();
    Master->SetDatabaseName("Local");
    Master->SetTableName("Claim");
    Master->Open();
    auto Source = std::make_unique<TDataSource>(Master.get());
    TTable Detail;
    Detail.SetDatabaseName("Local");
    Detail.SetTableName("Contact");
    Detail.SetIndexFieldNames("ClaimId");
    Detail.SetMasterSource(Source.get());
    Detail.SetMasterFields("ClaimId");
    Detail.Open();
    const auto Pending = [&] {
        Detail.Append();
        Detail.FieldByName("Name").SetAsString("no id");  // ContactId is required
    };
    Pending();
    EXPECT_NO_FATAL_FAILURE(Master.reset());  // the data set goes before its source
    EXPECT_EQ(Detail.State(), dsInsert);
    Detail.Cancel();
    Master = std::make_unique<TTable>();
    Master->SetDatabaseName("Local");
    Master->SetTableName("Claim");
    Master->Open();
    Source->SetDataSet(Master.get());
    Pending();
    EXPECT_NO_FATAL_FAILURE(Source.reset());  // the source goes first
    EXPECT_EQ(Detail.MasterSource(), nullptr);
    Detail.Cancel();
}
