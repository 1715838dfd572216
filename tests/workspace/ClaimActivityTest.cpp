#include "ClaimFixture.h"

#include "data/AppData.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBTable.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBCtrlGrid.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/ToolBar.h"
#include "workspace/Claim.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

// The activity log of the claim window.

namespace {

class ClaimActivityTest : public TClaimTest {
protected:
    TClaimForm* OpenWithEntries()
    {
        AddClaim(5);
        AddRow("Shared", "Activity",
               {{"ClaimId", 5},
                {"ActivityId", 1},
                {"ActivityDateTime", At(-3)},
                {"ActivityDescription", "Called"},
                {"DirtyActivity", false}});
        AddRow("Shared", "Activity",
               {{"ClaimId", 5},
                {"ActivityId", 2},
                {"ActivityDateTime", At(-2)},
                {"ActivityDescription", "Visited"},
                {"DirtyActivity", false}});
        TClaimForm* C = EditClaim(5);
        if (C)
            C->PageControl->setCurrentWidget(C->ActivityTab);
        return C;
    }
    static double At(int Days, int Hour = 9) { return DayValue(Start().date().addDays(Days), Hour); }
    static QString Dirty()
    {
        TTable T;
        T.SetDatabaseName("Local");
        T.SetTableName("Activity");
        T.Open();
        QStringList Result;
        for (T.First(); !T.Eof(); T.Next())
            Result << T.FieldByName("ActivityDescription").AsString() + "="
                    + (T.FieldByName("DirtyActivity").AsBoolean() ? "1" : "0");
        return Result.join(",");
    }
};

bool Enabled(TAction* A)
{
    Application().UpdateActions();
    return A->isEnabled();
}

}  // namespace

TEST_F(ClaimActivityTest, NewEntryOnAnEmptyLog)
{
    AddClaim(5);
    TClaimForm* C = EditClaim(5);
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->NewActivityBtn->defaultAction()->text(), "&New");
    EXPECT_EQ(C->NewActivityBtn->toolTip(), "New Activity");
    EXPECT_EQ(C->DeleteActivityBtn->toolTip(), "Delete Activity");
    EXPECT_EQ(C->ActivityDeleteAction->Hint(), "Delete");
    EXPECT_FALSE(Enabled(C->ActivityNewAction)) << "another page is shown";
    C->PageControl->setCurrentWidget(C->ActivityTab);
    EXPECT_TRUE(Enabled(C->ActivityNewAction));
    EXPECT_FALSE(Enabled(C->ActivityDeleteAction)) << "the log is empty";

    // Typing into the panel of the empty log starts nothing.
    QApplication::setActiveWindow(Main.get());
    C->ActivityDescriptionDBMemo->setFocus();
    QTest::keyClicks(C->ActivityDescriptionDBMemo, "x");
    EXPECT_FALSE(C->ActivityDataSource->AutoEdit);
    EXPECT_EQ(C->ActivityTable->State(), dsBrowse);

    C->ActivityNewAction->Execute();
    EXPECT_EQ(C->ActivityTable->State(), dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), C->ActivityDateTimeDBEdit);
    EXPECT_DOUBLE_EQ(C->ActivityTable->FieldByName("ActivityDateTime").AsDateTime(),
                     DateTimeToValue(Start()));
    EXPECT_EQ(C->ActivityTable->FieldByName("ClaimId").AsInteger(), 5);
    C->ActivityTable->FieldByName("ActivityDescription").SetAsString("Assigned");
    C->SaveClaim();
    EXPECT_EQ(Value("Shared", "SELECT DirtyActivity FROM Activity WHERE ClaimId = 5").toBool(), true);
    EXPECT_TRUE(Enabled(C->ActivityDeleteAction));
}

TEST_F(ClaimActivityTest, MovingAwayPostsOnlyWhatChanged)
{
    TClaimForm* C = OpenWithEntries();
    ASSERT_NE(C, nullptr);
    TTable& A = *C->ActivityTable;
    ASSERT_EQ(A.RecordCount(), 2);

    // Entered and left unchanged: no post, no mark.
    A.First();
    A.Edit();
    A.Next();
    EXPECT_EQ(Dirty(), "Called=0,Visited=0");

    // The text typed back before the post: no mark.
    A.First();
    A.Edit();
    A.FieldByName("ActivityDescription").SetAsString("Called twice");
    A.FieldByName("ActivityDescription").SetAsString("Called");
    A.Next();
    EXPECT_EQ(Dirty(), "Called=0,Visited=0");

    // Only the text of an old entry changed, then moving on: marked.
    A.First();
    A.Edit();
    A.FieldByName("ActivityDescription").SetAsString("Called the insured");
    A.Next();
    EXPECT_EQ(Dirty(), "Called the insured=1,Visited=0");

    // A new entry, then moving to another entry, is posted, not dropped.
    C->ActivityNewAction->Execute();
    A.First();
    EXPECT_EQ(A.RecordCount(), 3);
    EXPECT_EQ(Dirty(), "Called the insured=1,Visited=0,=1");

    // A date moved before the others sorts first after the post.
    A.Last();
    A.Edit();
    A.FieldByName("ActivityDateTime").SetAsDateTime(At(-5));
    A.Post();
    A.First();
    EXPECT_DOUBLE_EQ(A.FieldByName("ActivityDateTime").AsDateTime(), At(-5));
    EXPECT_TRUE(A.FieldByName("ActivityDescription").IsNull());
}

TEST_F(ClaimActivityTest, DeleteAsksFirst)
{
    TClaimForm* C = OpenWithEntries();
    ASSERT_NE(C, nullptr);
    EXPECT_TRUE(Enabled(C->ActivityDeleteAction));
    C->ActivityTable->First();
    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtConfirmation, "Delete activity entry?", {mbOK, mbCancel}, mrCancel);
        C->ActivityDeleteAction->Execute();
    }
    EXPECT_EQ(C->ActivityTable->RecordCount(), 2);
    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtConfirmation, "Delete activity entry?", {mbOK, mbCancel}, mrOk);
        C->ActivityDeleteAction->Execute();
    }
    EXPECT_EQ(C->ActivityTable->RecordCount(), 1);
    EXPECT_EQ(Dirty(), "Visited=0") << "a deletion is not marked";
    C->PageControl->setCurrentWidget(C->AssignmentTab);
    EXPECT_FALSE(Enabled(C->ActivityDeleteAction));
    EXPECT_FALSE(Enabled(C->ActivityNewAction));
}

TEST_F(ClaimActivityTest, EntriesOfAHomeOfficeClaimDrawIdsTheClaimDoesNotHold)
{
    // The home office's ids 1 and 2 are held; the generator is at 0.
    TClaimForm* C = OpenWithEntries();
    ASSERT_NE(C, nullptr);
    C->ActivityNewAction->Execute();
    EXPECT_EQ(C->ActivityTable->FieldByName("ActivityId").AsInteger(), 3);
    C->SaveClaim();
    EXPECT_EQ(Count("Shared", "Activity"), 3);
}

TEST_F(ClaimActivityTest, TheGridFitsItsRowsToThePage)
{
    TClaimForm* C = OpenWithEntries();
    ASSERT_NE(C, nullptr);
    TDBCtrlGrid& G = *C->ActivityDBCtrlGrid;
    EXPECT_EQ(G.PanelHeight(), 77);
    const int Top = G.y();
    C->ActivityTab->resize(C->ActivityTab->width(), Top + 5 * 77 + 10);
    EXPECT_EQ(G.RowCount(), 5);
    EXPECT_EQ(G.PanelHeight(), 77);
    C->ActivityTab->resize(C->ActivityTab->width(), Top + 40);
    EXPECT_EQ(G.RowCount(), 5) << "less than one panel leaves the grid as it was";
}
