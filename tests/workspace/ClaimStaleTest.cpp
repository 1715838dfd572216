#include "ClaimFixture.h"

#include "data/AppData.h"
#include "lib/QVForm.h"
#include "platform/db/DBDatabase.h"
#include "platform/db/DBTable.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "workspace/Claim.h"
#include "workspace/Organize.h"

#include <sqlite3.h>

// The working copy against a Shared that changed or is held behind the
// window's back.

namespace {

using ClaimStaleTest = TClaimTest;

// A second connection to the Shared file holding its write lock.
class TSharedWriteLock {
public:
    TSharedWriteLock()
    {
        const QByteArray File = AppDataModule->SharedDatabase->FileName().toUtf8();
        EXPECT_EQ(sqlite3_open(File.constData(), &FDb), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(FDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~TSharedWriteLock() { Release(); }
    void Release()
    {
        if (!FDb)
            return;
        sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(FDb);
        FDb = nullptr;
    }

private:
    sqlite3* FDb = nullptr;
};

// "&Save" as the user chooses it.
void Save(TClaimForm& C)
{
    Application().UpdateActions();
    EXPECT_TRUE(C.ClaimSaveAction->isEnabled());
    C.ClaimSaveAction->trigger();
}

}  // namespace

TEST_F(ClaimStaleTest, ASaveIntoALockedSharedFailsWholeAndWorksOnceFree)
{
    AddClaim(5);
    AddRow("Shared", "Activity", {{"ClaimId", 5}, {"ActivityId", 1}, {"ActivityDescription", "Called"}});
    TClaimForm* C = EditClaimRenamed(5, "Jones");
    ASSERT_NE(C, nullptr);
    {
        TSharedWriteLock Lock;
        TScriptedMessages Prompts;
        Save(*C);
        ASSERT_EQ(Prompts.Shown().size(), 1);
        EXPECT_EQ(Prompts.Shown()[0].Kind, mtError);
        EXPECT_TRUE(C->FModified);

        // "Yes" to the close question fails the same way: the window stays.
        TScriptedMessages Close;
        Close.Expect(mtConfirmation, "Claim has changed.  Save?", {mbYes, mbNo, mbCancel}, mrYes);
        C->Close();
        ASSERT_EQ(Close.Shown().size(), 2);
        EXPECT_EQ(Close.Shown()[1].Kind, mtError);
        EXPECT_FALSE(C->FReleased);
        // And "&New" gives up rather than open a second window.
        TScriptedMessages New;
        New.Expect(mtConfirmation, "Claim has changed.  Save?", {mbYes, mbNo, mbCancel}, mrYes);
        Organizer()->ClaimNewAction->Execute();
        ASSERT_EQ(New.Shown().size(), 2);
        EXPECT_EQ(ClaimWindow(), C);
        EXPECT_EQ(MDIChildren(Main.get()).size(), 2) << "the organizer and one claim window";
    }
    EXPECT_EQ(SharedLastName(5), "Insured 5");
    EXPECT_EQ(Count("Shared", "Activity"), 1);
    EXPECT_EQ(Value("Local", "SELECT LastName FROM Claim WHERE ClaimId = 5").toString(), "Jones");

    TExpectedPrompts Prompts;
    Save(*C);
    EXPECT_FALSE(C->FModified);
    EXPECT_EQ(SharedLastName(5), "Jones");
    EXPECT_EQ(Count("Shared", "Activity"), 1);
}

TEST_F(ClaimStaleTest, ASaveBringsBackAClaimDeletedOrChangedInSharedMeanwhile)
{
    for (bool Deleted : {true, false}) {
        SCOPED_TRACE(Deleted ? "deleted" : "changed");
        Exec("Shared", "DELETE FROM Claim");
        Exec("Shared", "DELETE FROM Activity");
        AddClaim(5);
        AddRow("Shared", "Activity", {{"ClaimId", 5}, {"ActivityId", 1}, {"ActivityDescription", "Called"}});
        TClaimForm* C = EditClaim(5);
        ASSERT_NE(C, nullptr);
        if (Deleted) {
            Exec("Shared", "DELETE FROM Claim WHERE ClaimId = 5");
            Exec("Shared", "DELETE FROM Activity WHERE ClaimId = 5");
        } else {
            Exec("Shared", "UPDATE Claim SET LastName = 'Other', FileNumber = 'X9' WHERE ClaimId = 5");
            AddRow("Shared", "Activity", {{"ClaimId", 5}, {"ActivityId", 2}});
        }
        C->ClaimTable->Edit();
        C->ClaimTable->FieldByName("LastName").SetAsString("Jones");
        TExpectedPrompts Prompts;
        Save(*C);
        EXPECT_FALSE(C->FModified);
        // The window's claim, whole: its row and its one activity.
        EXPECT_EQ(SharedLastName(5), "Jones");
        EXPECT_EQ(Value("Shared", "SELECT COUNT(*) FROM Claim WHERE ClaimId = 5").toInt(), 1);
        EXPECT_EQ(Value("Shared", "SELECT COUNT(*) FROM Activity WHERE ClaimId = 5").toInt(), 1);
        C->Close();
        ServeReleases();
        EXPECT_EQ(ClaimWindow(), nullptr);
    }
}

TEST_F(ClaimStaleTest, AWindowWhoseNewClaimFailedSavesNothingOverAnotherClaim)
{
    // A claim from the home office may carry id 0, the id a window without
    // a claim row reports.
    AddClaim(0);
    AddRow("Shared", "Activity", {{"ClaimId", 0}, {"ActivityId", 1}});
    StartMain();
    TClaimForm* C = nullptr;
    {
        TSharedWriteLock Lock;  // the key generator cannot draw the new id
        TScriptedMessages Prompts;
        Organizer()->ClaimNewAction->trigger();
        ASSERT_GE(Prompts.Shown().size(), 1);
        EXPECT_EQ(Prompts.Shown()[0].Kind, mtError);
        C = ClaimWindow();
    }
    ASSERT_NE(C, nullptr);
    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtConfirmation, "Claim has changed.  Save?", {mbYes, mbNo, mbCancel}, mrYes);
        C->Close();
        ServeReleases();
    }
    EXPECT_EQ(ClaimWindow(), nullptr);
    EXPECT_EQ(Value("Shared", "SELECT COUNT(*) FROM Claim WHERE ClaimId = 0").toInt(), 1);
    EXPECT_EQ(Value("Shared", "SELECT COUNT(*) FROM Activity WHERE ClaimId = 0").toInt(), 1);
}

TEST_F(ClaimStaleTest, CancelWhileTheMainWindowClosesKeepsEverything)
{
    AddClaim(5);
    TClaimForm* C = EditClaimRenamed(5, "Jones");
    ASSERT_NE(C, nullptr);
    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtConfirmation, "Claim has changed.  Save?", {mbYes, mbNo, mbCancel}, mrCancel);
        Main->close();
    }
    ServeReleases();
    EXPECT_TRUE(Main->isVisible());
    ASSERT_EQ(ClaimWindow(), C);
    EXPECT_TRUE(C->FModified);
    EXPECT_EQ(C->ClaimTable->State(), dsEdit);
    EXPECT_EQ(C->ClaimTable->FieldByName("LastName").AsString(), "Jones");
    EXPECT_EQ(Count("Local", "Claim"), 1);

    TExpectedPrompts Prompts;
    Prompts.Expect(mtConfirmation, "Claim has changed.  Save?", {mbYes, mbNo, mbCancel}, mrYes);
    Main->close();
    ServeReleases();
    EXPECT_EQ(ClaimWindow(), nullptr);
    EXPECT_EQ(SharedLastName(5), "Jones");
    EXPECT_EQ(Count("Local", "Claim"), 0);
}

TEST_F(ClaimStaleTest, ANewClaimClosedWithNoLeavesNoRowOfItInLocal)
{
    TClaimForm* C = NewClaim();
    ASSERT_NE(C, nullptr);
    const int ClaimId = C->ClaimTable->FieldByName("ClaimId").AsInteger();
    C->ClaimTable->FieldByName("LastName").SetAsString("Jones");
    // An entry posted while the claim row is still being inserted.
    C->ActivityTable->Append();
    C->ActivityTable->FieldByName("ActivityDescription").SetAsString("Called");
    C->ActivityTable->Post();
    ASSERT_EQ(C->ClaimTable->State(), dsInsert);
    ASSERT_EQ(Count("Local", "Activity"), 1);
    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtConfirmation, "Claim has changed.  Save?", {mbYes, mbNo, mbCancel}, mrNo);
        C->Close();
        ServeReleases();
    }
    EXPECT_EQ(ClaimWindow(), nullptr);
    EXPECT_EQ(Count("Local", "Activity"), 0);
    EXPECT_EQ(Value("Shared", QString("SELECT COUNT(*) FROM Claim WHERE ClaimId = %1").arg(ClaimId)).toInt(),
              0);
    EXPECT_EQ(Count("Shared", "Activity"), 0);
}

TEST_F(ClaimStaleTest, ACheckInFailingHalfWayLeavesSharedsClaimWhole)
{
    AddClaim(5);
    AddRow("Shared", "Activity", {{"ClaimId", 5}, {"ActivityId", 1}, {"ActivityDescription", "Called"}});
    TClaimForm* C = EditClaimRenamed(5, "Jones");
    ASSERT_NE(C, nullptr);
    C->ActivityTable->Edit();
    C->ActivityTable->FieldByName("ActivityDescription").SetAsString("Visited");
    // The claim row is written again before its entries fail, as on a full disk.
    Exec("Shared",
         "CREATE TRIGGER \"Shared\".Full BEFORE INSERT ON Activity BEGIN SELECT RAISE(ABORT, "
         "'database or disk is full'); END");
    {
        TScriptedMessages Prompts;
        Save(*C);
        ASSERT_EQ(Prompts.Shown().size(), 1);
        EXPECT_EQ(Prompts.Shown()[0].Kind, mtError);
    }
    Exec("Shared", "DROP TRIGGER \"Shared\".Full");
    EXPECT_TRUE(C->FModified);
    EXPECT_EQ(SharedLastName(5), "Insured 5");
    EXPECT_EQ(Value("Shared", "SELECT ActivityDescription FROM Activity WHERE ClaimId = 5").toString(),
              "Called");

    TExpectedPrompts Prompts;
    Save(*C);
    EXPECT_FALSE(C->FModified);
    EXPECT_EQ(SharedLastName(5), "Jones");
    EXPECT_EQ(Value("Shared", "SELECT ActivityDescription FROM Activity WHERE ClaimId = 5").toString(),
              "Visited");
}
