#include "DBFixture.h"

#include "platform/db/DBDataSource.h"

// The claim window's cycle over the layer: tables open on an empty working
// copy, the claim is copied in by statements, the tables are refreshed, edited
// and the copy goes back in one transaction.
class WorkingCopyTest : public TDBTest {
protected:
    void SetUp() override
    {
        TDBTest::SetUp();
        for (const char* Db : {"Local", "Shared"}) {
            MakeTable(Db, "Claim", [](TFieldDefs& F, TIndexDefs& I) {
                F.Add("ClaimId", ftInteger, 0, true);
                F.Add("LastName", ftString, 20);
                F.Add("Accessed", ftBoolean);
                I.Add("", "ClaimId", ixPrimary);
            });
            MakeTable(Db, "Contact", [](TFieldDefs& F, TIndexDefs& I) {
                F.Add("ClaimId", ftInteger, 0, true);
                F.Add("ContactId", ftInteger, 0, true);
                F.Add("Name", ftString, 20);
                I.Add("", "ClaimId;ContactId", ixPrimary);
            });
        }
        auto C = OpenTable("Shared", "Claim");
        C->AppendRecord({7, "Smith", false});
        auto K = OpenTable("Shared", "Contact");
        K->AppendRecord({7, 0, "insured"});
        K->AppendRecord({7, 1, "agent"});
    }
    void Run(const QStringList& Lines, const QString& Db = QString())
    {
        TQuery Q;
        Q.SetDatabaseName(Db);
        Q.SetSQL(Lines);
        Q.ExecSQL();
    }
};

TEST_F(WorkingCopyTest, OpenEditAndSaveAClaim)
{
    TTable Claim, Contact;
    TDataSource ClaimSource(&Claim), ContactSource(&Contact);
    bool Modified = false;
    ClaimSource.OnStateChange = ContactSource.OnStateChange = [&](TDataSource&) { Modified = true; };
    Claim.SetDatabaseName("Local");
    Claim.SetTableName("Claim");
    Contact.SetDatabaseName("Local");
    Contact.SetTableName("Contact");
    Contact.SetIndexFieldNames("ClaimId");
    Contact.SetMasterSource(&ClaimSource);
    Contact.SetMasterFields("ClaimId");
    Claim.Open();
    Contact.Open();
    Modified = false;

    // Check out: mark in the source, copy into the target, each in its transaction.
    Shared->StartTransaction();
    Run({"UPDATE Claim", "SET Accessed = True", "WHERE ClaimId = 7"}, "Shared");
    Local->StartTransaction();
    for (const char* T : {"Claim", "Contact"})
        Run({QString("INSERT INTO \":Local:%1\" SELECT * FROM \":Shared:%1\"").arg(T), " WHERE ClaimId = 7"});
    Local->Commit();
    Shared->Commit();
    Claim.Refresh();
    Contact.Refresh();
    EXPECT_FALSE(Modified);
    EXPECT_EQ(Claim.FieldByName("LastName").AsString(), "Smith");
    EXPECT_TRUE(Claim.FieldByName("Accessed").AsBoolean());
    EXPECT_EQ(Column(Contact, "Name"), (QStringList{"insured", "agent"}));

    Contact.Last();
    Contact.Edit();
    Contact.FieldByName("Name").SetAsString("adjuster");
    EXPECT_TRUE(Modified);
    Contact.Post();

    // Check in: replace the claim in the store as a whole.
    Shared->StartTransaction();
    for (const char* T : {"Claim", "Contact"})
        Run({QString("DELETE FROM \":Shared:%1\"").arg(T), " WHERE ClaimId = 7"});
    for (const char* T : {"Claim", "Contact"})
        Run({QString("INSERT INTO \":Shared:%1\" SELECT * FROM \":Local:%1\"").arg(T), " WHERE ClaimId = 7"});
    Shared->Commit();
    auto Stored = OpenTable("Shared", "Contact");
    EXPECT_EQ(Column(*Stored, "Name"), (QStringList{"insured", "adjuster"}));

    // A check-in that fails in its copy leaves the store as it was.
    Shared->StartTransaction();
    Run({"DELETE FROM \":Shared:Contact\"", " WHERE ClaimId = 7"});
    Run({"INSERT INTO \":Shared:Contact\" SELECT * FROM \":Local:Contact\"", " WHERE ClaimId = 7"});
    EXPECT_EQ(
        EngineCode([&] {
            Run({"INSERT INTO \":Shared:Contact\" SELECT * FROM \":Local:Contact\"", " WHERE ClaimId = 7"});
        }),
        DBIERR_KEYVIOL);
    Shared->Rollback();
    Stored->Refresh();
    EXPECT_EQ(Column(*Stored, "Name"), (QStringList{"insured", "adjuster"}));

    // Releasing the working copy.
    Run({"DELETE FROM \":Local:Contact\"", " WHERE ClaimId = 7"});
    Run({"DELETE FROM \":Local:Claim\"", " WHERE ClaimId = 7"});
    Claim.Refresh();
    Contact.Refresh();
    EXPECT_TRUE(Claim.IsEmpty());
    EXPECT_TRUE(Contact.IsEmpty());
}
