#include "ClaimFixture.h"

#include "data/AppData.h"
#include "lib/QVForm.h"
#include "platform/db/DBTable.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "workspace/Claim.h"
#include "workspace/Organize.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

// The claim window's working copy: opening, saving, the modified flag and
// the close question, driven through the organizer as the user does.

namespace {

using ClaimFormTest = TClaimTest;

bool SaveEnabled(TClaimForm& C)
{
    Application().UpdateActions();
    return C.ClaimSaveAction->isEnabled();
}

}  // namespace

TEST_F(ClaimFormTest, PagesInOrderWithTheirCaptions)
{
    TClaimForm* C = NewClaim();
    ASSERT_NE(C, nullptr);
    QStringList Captions;
    for (int I = 0; I < C->PageControl->count(); ++I)
        Captions << C->PageControl->tabText(I) + (C->PageControl->isTabVisible(I) ? "" : "(hidden)");
    EXPECT_EQ(Captions.join(","),
              "Assignment,Activity,Attachment,Closing,Billing,Contact(hidden),Diagram(hidden),"
              "Estimate,Photo,Policy,Progress,Subrogation,Valuation(hidden)");
    QStringList Inner;
    for (int I = 0; I < C->ProgressPageControl->count(); ++I)
        Inner << C->ProgressPageControl->tabText(I);
    EXPECT_EQ(Inner.join(","), "Reserve,Status,Advance,Proof,RC Proof");
    EXPECT_EQ(C->PageControl->currentWidget(), C->AssignmentTab);
    EXPECT_EQ(C->Caption(), "Claim");
    // Its menus stand between the main window's "&File" and "&Options".
    QStringList Menus;
    for (QMenu* M : Main->MenuBarMenus())
        Menus << M->title();
    EXPECT_EQ(Menus.join(","), "&File,&Claim,&Reports,&Options,&Help");
    for (const char* Upper : {"FileNumber", "ClaimNumber", "CatNumber", "DeskCode", "LossState",
                              "AdjusterCode", "BillingState", "Reserves"}) {
        auto* E = C->findChild<TDBEdit*>(QString(Upper) + "DBEdit");
        ASSERT_NE(E, nullptr) << Upper;
        EXPECT_EQ(E->CharCase(), ecUpperCase) << Upper;
    }
    // The cause of subrogation is stored as its button's number.
    auto* Cause = C->findChild<TDBRadioGroup*>("SubroCauseDBRadioGroup");
    ASSERT_NE(Cause, nullptr);
    EXPECT_EQ(Cause->Items(), QStringList({"Negligence/Contractor Liability", "Product Liability"}));
    EXPECT_EQ(Cause->ItemIndex(), 0) << "a new claim's cause is 0";
    Cause->Button(1)->click();
    C->ClaimTable->UpdateRecord();  // as posting collects it
    EXPECT_EQ(C->ClaimTable->FieldByName("SubroCause").AsInteger(), 1);
}

TEST_F(ClaimFormTest, TheCloseQuestionAndWhatReachesShared)
{
    struct TCase {
        const char* Name;
        std::function<void(TClaimForm&)> Change;
        bool Asks;
        TModalResult Answer;
        bool Closes;
        const char* LastName;  // in "Shared" afterwards
    };
    auto Field = [](TClaimForm& C) -> TField& { return C.ClaimTable->FieldByName("LastName"); };
    const TCase Cases[] = {
        {"untouched", [](TClaimForm&) {}, false, mrNone, true, "Insured 5"},
        {"typed back",
         [&](TClaimForm& C) {
             C.ClaimTable->Edit();
             Field(C).SetAsString("Jones");
             Field(C).SetAsString("Insured 5");
         },
         true, mrNo, true, "Insured 5"},
        {"edit cancelled",
         [](TClaimForm& C) {
             C.ClaimTable->Edit();
             C.ClaimTable->Cancel();
         },
         true, mrNo, true, "Insured 5"},
        {"changed, Yes",
         [&](TClaimForm& C) {
             C.ClaimTable->Edit();
             Field(C).SetAsString("Jones");
         },
         true, mrYes, true, "Jones"},
        {"changed, No",
         [&](TClaimForm& C) {
             C.ClaimTable->Edit();
             Field(C).SetAsString("Jones");
         },
         true, mrNo, true, "Insured 5"},
        {"changed, Cancel",
         [&](TClaimForm& C) {
             C.ClaimTable->Edit();
             Field(C).SetAsString("Jones");
         },
         true, mrCancel, false, "Insured 5"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Exec("Shared", "DELETE FROM Claim");
        Exec("Shared", "DELETE FROM Activity");
        AddClaim(5);
        AddRow("Shared", "Activity", {{"ClaimId", 5}, {"ActivityId", 1}, {"ActivityDescription", "Called"}});
        TClaimForm* C = EditClaim(5);
        ASSERT_NE(C, nullptr);
        EXPECT_FALSE(C->FModified);
        EXPECT_FALSE(SaveEnabled(*C));
        EXPECT_EQ(C->ActivityTable->RecordCount(), 1);
        EXPECT_TRUE(Value("Shared", "SELECT Accessed FROM Claim WHERE ClaimId = 5").toBool());
        Case.Change(*C);
        EXPECT_EQ(C->FModified, Case.Asks);
        EXPECT_EQ(SaveEnabled(*C), Case.Asks);
        {
            TExpectedPrompts Prompts;
            if (Case.Asks)
                Prompts.Expect(mtConfirmation, "Claim has changed.  Save?", {mbYes, mbNo, mbCancel},
                               Case.Answer);
            C->Close();
        }
        EXPECT_EQ(C->FReleased, Case.Closes);
        ServeReleases();
        EXPECT_EQ(ClaimWindow() != nullptr, !Case.Closes);
        EXPECT_EQ(SharedLastName(5), Case.LastName);
        EXPECT_EQ(Count("Shared", "Activity"), 1);
        EXPECT_EQ(Count("Local", "Claim"), Case.Closes ? 0 : 1);
        EXPECT_EQ(Count("Local", "Activity"), Case.Closes ? 0 : 1);
        if (!Case.Closes) {
            TExpectedPrompts Prompts;
            Prompts.Expect(mtConfirmation, "Claim has changed.  Save?", {mbYes, mbNo, mbCancel}, mrNo);
            C->Close();
            ServeReleases();
        }
    }
}

TEST_F(ClaimFormTest, AFailingPostLeavesTheWindowModifiedAndSharedAlone)
{
    AddClaim(5);
    TClaimForm* C = EditClaim(5);
    ASSERT_NE(C, nullptr);
    // "&Save" while the focused box still holds a future date: refused
    // when the row is posted.
    auto* Inspected = C->findChild<TDBEdit*>("DateTimeInspectedDBEdit");
    ASSERT_NE(Inspected, nullptr);
    C->PageControl->setCurrentWidget(C->ProgressTab);
    Inspected->setFocus();
    QTest::keyClicks(Inspected, "6/20/2026");
    ASSERT_EQ(Inspected->text(), "6/20/2026");
    C->ClaimTable->FieldByName("LastName").SetAsString("Jones");
    {
        TExpectedPrompts Prompts;
        Prompts.ExpectError(
            "\"Inspected\" cannot be a future date.  If this is not a future date make sure your "
            "computer clock is not back-dated.");
        ASSERT_TRUE(SaveEnabled(*C));
        C->ClaimSaveAction->trigger();
    }
    EXPECT_TRUE(C->FModified);
    EXPECT_EQ(SharedLastName(5), "Insured 5");
    EXPECT_TRUE(Value("Shared", "SELECT DateTimeInspected FROM Claim WHERE ClaimId = 5").isNull());

    // Answering "Yes" to the question runs the same save: the window stays.
    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtConfirmation, "Claim has changed.  Save?", {mbYes, mbNo, mbCancel}, mrYes);
        Prompts.ExpectError(
            "\"Inspected\" cannot be a future date.  If this is not a future date make sure your "
            "computer clock is not back-dated.");
        C->Close();
    }
    EXPECT_FALSE(C->FReleased);
    EXPECT_EQ(ClaimWindow(), C);
    EXPECT_EQ(Count("Local", "Claim"), 1);
}

TEST_F(ClaimFormTest, AutoExportWritesTheClaimFileOnEverySave)
{
    SetSettings({{"AutoExport", true}});
    AddClaim(7, {{"FileNumber", "A12"}, {"LastName", "Sm.it/h"}});
    TClaimForm* C = EditClaim(7);
    ASSERT_NE(C, nullptr);
    C->ClaimTable->Edit();
    C->ClaimTable->FieldByName("FirstName").SetAsString("Ann");
    C->SaveClaim();
    const QString File = AppDataModule->AutoExportPath() + "A12,Smith,7.qve";
    ASSERT_TRUE(QFile::exists(File));
    const qint64 FirstSize = QFileInfo(File).size();
    C->ClaimTable->Edit();
    C->ClaimTable->FieldByName("FirstName").SetAsString("Annabel Lee");
    C->SaveClaim();
    EXPECT_GT(QFileInfo(File).size(), FirstSize) << "the second save replaces the file";
    EXPECT_EQ(QDir(AppDataModule->AutoExportPath()).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(C->FModified);
    EXPECT_EQ(Value("Shared", "SELECT FirstName FROM Claim WHERE ClaimId = 7").toString(), "Annabel Lee");
}

TEST_F(ClaimFormTest, AFailingAutoExportIsShownAndTheSaveStands)
{
    SetSettings({{"AutoExport", true}});
    AddClaim(7, {{"FileNumber", "A12"}, {"LastName", "Smith"}});
    // A file in the way of the folder.
    const QString Folder = AppDataModule->AutoExportPath();
    ASSERT_TRUE(QDir(Folder).removeRecursively());
    QFile Blocker(Folder.chopped(1));
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    TClaimForm* C = EditClaimRenamed(7, "Smith");
    ASSERT_NE(C, nullptr);
    C->ClaimTable->FieldByName("FirstName").SetAsString("Ann");
    {
        TScriptedMessages Prompts;  // the reason is the system's
        ASSERT_TRUE(SaveEnabled(*C));
        C->ClaimSaveAction->trigger();
        ASSERT_EQ(Prompts.Shown().size(), 1);
        EXPECT_EQ(Prompts.Shown()[0].Kind, mtError);
        EXPECT_TRUE(Prompts.Shown()[0].Text.startsWith("AutoExport error: "))
            << Prompts.Shown()[0].Text.toStdString();
        EXPECT_GT(Prompts.Shown()[0].Text.size(), QString("AutoExport error: ").size());
        EXPECT_EQ(Prompts.Shown()[0].Buttons, TMsgDlgButtons({mbOK}));
    }
    EXPECT_FALSE(C->FModified);
    EXPECT_FALSE(SaveEnabled(*C));
    EXPECT_EQ(Value("Shared", "SELECT FirstName FROM Claim WHERE ClaimId = 7").toString(), "Ann");
}

TEST_F(ClaimFormTest, ANewClaimClosedWithNoLeavesNothingInShared)
{
    TClaimForm* C = NewClaim();
    ASSERT_NE(C, nullptr);
    EXPECT_TRUE(C->FModified);
    EXPECT_EQ(C->ClaimTable->State(), dsInsert);
    C->ClaimTable->FieldByName("LastName").SetAsString("Newman");
    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtConfirmation, "Claim has changed.  Save?", {mbYes, mbNo, mbCancel}, mrNo);
        C->Close();
    }
    ServeReleases();
    EXPECT_EQ(SharedClaimCount(), 0);
    EXPECT_EQ(Count("Local", "Claim"), 0);
}

TEST_F(ClaimFormTest, ANewClaimSavedReachesShared)
{
    TClaimForm* C = NewClaim();
    ASSERT_NE(C, nullptr);
    const int Id = C->ClaimTable->FieldByName("ClaimId").AsInteger();
    EXPECT_EQ(Id, 1);
    C->ClaimTable->FieldByName("LastName").SetAsString("Newman");
    C->SaveClaim();
    EXPECT_EQ(SharedLastName(Id), "Newman");
    EXPECT_EQ(C->ClaimTable->State(), dsBrowse);
    C->Close();
    ServeReleases();
    EXPECT_EQ(Count("Local", "Claim"), 0);
    EXPECT_EQ(SharedClaimCount(), 1);
}

TEST_F(ClaimFormTest, NewAndEditFirstCloseTheOpenWindow)
{
    AddClaim(5);
    AddClaim(6);
    TClaimForm* First = EditClaimRenamed(5, "Jones");
    ASSERT_NE(First, nullptr);

    // Cancel: the window stays and nothing else opens.
    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtConfirmation, "Claim has changed.  Save?", {mbYes, mbNo, mbCancel}, mrCancel);
        EXPECT_EQ(EditClaim(6), First);
    }
    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtConfirmation, "Claim has changed.  Save?", {mbYes, mbNo, mbCancel}, mrCancel);
        EXPECT_EQ(NewClaim(), First);
    }
    EXPECT_EQ(First->ClaimTable->FieldByName("ClaimId").AsInteger(), 5);

    // No: the changes go and the other claim opens in a new window.
    TClaimForm* Second = nullptr;
    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtConfirmation, "Claim has changed.  Save?", {mbYes, mbNo, mbCancel}, mrNo);
        Second = EditClaim(6);
    }
    ServeReleases();
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(MDIChildren(Main.get()).size(), 2) << "the organizer and one claim window";
    EXPECT_EQ(Second->ClaimTable->FieldByName("ClaimId").AsInteger(), 6);
    EXPECT_EQ(Count("Local", "Claim"), 1);
    EXPECT_EQ(SharedLastName(5), "Insured 5");
}

TEST_F(ClaimFormTest, NoCloseWhileTheMainWindowIsDisabled)
{
    AddClaim(5);
    TClaimForm* C = EditClaim(5);
    ASSERT_NE(C, nullptr);
    C->ClaimTable->Edit();
    Main->setEnabled(false);
    {
        TExpectedPrompts Prompts;  // no question either
        C->Close();
        EXPECT_EQ(EditClaim(5), C) << "the organizer's Edit stops too";
    }
    EXPECT_FALSE(C->FReleased);
    Main->setEnabled(true);
    TExpectedPrompts Prompts;
    Prompts.Expect(mtConfirmation, "Claim has changed.  Save?", {mbYes, mbNo, mbCancel}, mrNo);
    C->Close();
    EXPECT_TRUE(C->FReleased);
}

TEST_F(ClaimFormTest, AFailingCheckOutIsShownAndTheWindowStays)
{
    AddClaim(5);
    AddRow("Shared", "Activity", {{"ClaimId", 5}, {"ActivityId", 1}});
    StartMain();
    Exec("Local",
         "CREATE TRIGGER \"Local\".NoActivity BEFORE INSERT ON Activity BEGIN SELECT RAISE(ABORT, "
         "'disk full'); END");
    TClaimForm* C = nullptr;
    {
        TScriptedMessages Prompts;
        ASSERT_TRUE(Organizer()->ClaimTable->Locate("ClaimId", 5));
        Application().UpdateActions();
        Organizer()->ClaimOpenAction->trigger();
        ASSERT_EQ(Prompts.Shown().size(), 1);
        EXPECT_EQ(Prompts.Shown()[0].Kind, mtError);
        C = ClaimWindow();
    }
    ASSERT_NE(C, nullptr);
    Exec("Local", "DROP TRIGGER \"Local\".NoActivity");
    EXPECT_EQ(Count("Local", "Claim"), 0) << "the check-out undid its own work";
    EXPECT_EQ(SharedLastName(5), "Insured 5");
    TExpectedPrompts Prompts;  // nothing to save
    C->Close();
    EXPECT_TRUE(C->FReleased);
}

TEST_F(ClaimFormTest, ClosingWithNoDropsATypedDateThatWouldBeRefused)
{
    AddClaim(5);
    TClaimForm* C = EditClaim(5);
    ASSERT_NE(C, nullptr);
    QApplication::setActiveWindow(Main.get());
    C->PageControl->setCurrentWidget(C->ProgressTab);
    auto* Inspected = C->findChild<TDBEdit*>("DateTimeInspectedDBEdit");
    ASSERT_NE(Inspected, nullptr);
    Inspected->setFocus();
    QTest::keyClicks(Inspected, "6/20/2026");
    {
        TExpectedPrompts Prompts;  // the question, and no error box after it
        Prompts.Expect(mtConfirmation, "Claim has changed.  Save?", {mbYes, mbNo, mbCancel}, mrNo);
        C->Close();
        ServeReleases();
    }
    EXPECT_EQ(ClaimWindow(), nullptr);
    EXPECT_EQ(Count("Local", "Claim"), 0);
    EXPECT_TRUE(Value("Shared", "SELECT DateTimeInspected FROM Claim WHERE ClaimId = 5").isNull());
}
