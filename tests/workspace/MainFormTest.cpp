#include "WorkspaceFixture.h"

#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "lib/QVForm.h"
#include "platform/db/DBDatabase.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ScriptedMessages.h"
#include "workspace/Organize.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include "platform/ui/ToolBar.h"

namespace {

const QString RepairRefused = QStringLiteral("Please close all claims and the organizer before repairing.");

// A child that stands for a claim window holding unsaved changes whose
// user answers Cancel.
class TRefusingChild : public TForm {
public:
    explicit TRefusingChild(QWidget* Owner) : TForm(Owner, fsMDIChild) { }
    bool Refuse = true;

protected:
    void FormCloseQuery(bool& CanClose) override { CanClose = !Refuse; }
    void FormClose(TCloseAction& Action) override { Action = caFree; }
};

class MainFormTest : public TWorkspaceTest { };

}  // namespace

// What the stored flag says about the last run, and what the start does.
TEST_F(MainFormTest, NormalShutdownDecidesTheRepairAtStart)
{
    struct TCase {
        const char* Name;
        std::function<void(MainFormTest&)> Prepare;
        bool Repairs;
    };
    const TCase Cases[] = {
        {"missing (first start)", [](MainFormTest&) {}, false},
        {"true", [](MainFormTest& T) { T.WriteNormalShutdownInteger(1); }, false},
        {"any non-zero", [](MainFormTest& T) { T.WriteNormalShutdownInteger(7); }, false},
        {"false (killed run)", [](MainFormTest& T) { T.WriteNormalShutdownInteger(0); }, true},
        {"not an integer", [](MainFormTest& T) { T.WriteNormalShutdownString(QStringLiteral("no")); }, false},
    };
    StartData();
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        ASSERT_TRUE(AppRegistry->OpenAppKey(QString(), true, true));
        AppRegistry->DeleteValue(QStringLiteral("NormalShutdown"));
        AppRegistry->CloseKey();
        C.Prepare(*this);

        TTestMainForm& M = StartMain();
        EXPECT_EQ(M.Repairs, C.Repairs ? 1 : 0);
        if (C.Repairs) {
            EXPECT_TRUE(M.NoticeShownAtRepair);
            EXPECT_TRUE(M.NoticeExposedAtRepair) << "painted before the window system shows it";
            EXPECT_GT(M.NoticeTextPixelsAtRepair, 50) << "its text on screen before the repair";
            EXPECT_FALSE(M.OrganizerAtRepair) << "the repair runs before the organizer opens";
        }
        EXPECT_NE(Organizer(), nullptr);
        EXPECT_EQ(NormalShutdownValue(), 0) << "false while the program runs";
        DestroyMain();
        EXPECT_EQ(NormalShutdownValue(), 1) << "true after a normal end";
    }
}

TEST_F(MainFormTest, WithoutTheApplicationKeyTheRepairRunsAndNothingIsWritten)
{
    // A registry folder below a plain file: the hive cannot come into being.
    QFile Blocker(RegDir.path() + "/file");
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    qputenv("STORMLEDGER_REGISTRY_DIR", QFile::encodeName(RegDir.path() + "/file/reg"));
    StartData();
    ASSERT_FALSE(AppRegistry->OpenAppKey(QString(), true, true));

    TTestMainForm& M = StartMain();
    EXPECT_EQ(M.Repairs, 1);
    EXPECT_NE(Organizer(), nullptr);
    DestroyMain();
    EXPECT_FALSE(QFile::exists(RegDir.path() + "/file/reg"));
}

TEST_F(MainFormTest, ABrokenPlacementDoesNotCostTheRepair)
{
    StartData();
    WriteNormalShutdownInteger(0);
    {
        ASSERT_TRUE(AppRegistry->OpenAppKey(QStringLiteral("WindowStates\\TMainForm"), true, true));
        TRegKeyCloser Closer(*AppRegistry);
        AppRegistry->WriteBinaryData(QStringLiteral("Left"), QByteArray("\x01", 1));
        AppRegistry->WriteBinaryData(QStringLiteral("State"), QByteArray("\x01", 1));
    }
    TScriptedMessages Prompts;
    Prompts.OnProblem = [](const QString&) {};  // the placement's own error may show
    TTestMainForm& M = StartMain();
    EXPECT_EQ(M.Repairs, 1);
    EXPECT_EQ(NormalShutdownValue(), 0);
    EXPECT_NE(Organizer(), nullptr);
}

TEST_F(MainFormTest, RepairIsRefusedWhileTablesAreOpen)
{
    StartData();
    WriteNormalShutdownInteger(1);
    TTestMainForm& M = StartMain();
    ASSERT_NE(Organizer(), nullptr);
    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtWarning, RepairRefused, {mbOK}, mrOk);
        M.FileRepairDatabase->trigger();
    }
    EXPECT_EQ(M.Repairs, 0);

    Organizer()->Close();
    ASSERT_TRUE(WaitUntil([&] { return Organizer() == nullptr; }));
    EXPECT_EQ(AppDataModule->SharedDatabase->DataSetCount(), 0);
    M.FileRepairDatabase->trigger();
    EXPECT_EQ(M.Repairs, 1);
    EXPECT_TRUE(M.NoticeShownAtRepair);
    EXPECT_TRUE(M.NoticeExposedAtRepair);
    EXPECT_GT(M.NoticeTextPixelsAtRepair, 50);
    EXPECT_EQ(M.NoticeCaption, "Database Repair");
    EXPECT_EQ(M.NoticeText, "Repairing... please wait.");
    EXPECT_FALSE(M.NoticeCanBeClosed);
}

TEST_F(MainFormTest, RealRepairKeepsTheClaimsAndTheNoticeGoes)
{
    StartData();
    AddClaim(1);
    AddClaim(2);
    WriteNormalShutdownInteger(0);
    TTestMainForm M;
    M.RealRepair = true;
    M.AfterConstruction();
    {
        TExpectedPrompts NoPrompts;
        M.show();
    }
    EXPECT_EQ(M.Repairs, 1);
    EXPECT_EQ(SharedClaimCount(), 2);
    for (QWidget* W : QApplication::topLevelWidgets())
        EXPECT_FALSE(W->objectName() == "RepairForm" && W->isVisible());
    EXPECT_EQ(ScreenCursor(), Qt::ArrowCursor);
    EXPECT_NE(M.cursor().shape(), Qt::WaitCursor);
}

TEST_F(MainFormTest, AFailedRepairLeavesTheOrganizerClosedAndTheCursorBack)
{
    StartData();
    WriteNormalShutdownInteger(0);
    Main = std::make_unique<TTestMainForm>();
    Main->OnRepair = [] { throw std::runtime_error("Table is damaged"); };
    Main->AfterConstruction();
    {
        TExpectedPrompts Prompts;
        Prompts.ExpectError(QStringLiteral("Table is damaged."));
        Application().SetMainForm(Main.get());
        Main->show();
    }
    EXPECT_EQ(Organizer(), nullptr);
    EXPECT_NE(Main->cursor().shape(), Qt::WaitCursor);
    for (QWidget* W : QApplication::topLevelWidgets())
        EXPECT_FALSE(W->objectName() == "RepairForm" && W->isVisible());
    Main->FileOrganizer->trigger();
    EXPECT_NE(Organizer(), nullptr);
}

TEST_F(MainFormTest, CancelAtShutdownKeepsEverythingAndTheFlagFalse)
{
    StartData();
    TTestMainForm& M = StartMain();
    auto* Claim = CreateForm<TRefusingChild>(&M);
    M.FileExit->trigger();
    EXPECT_TRUE(M.isVisible());
    EXPECT_NE(Organizer(), nullptr) << "one refusal closes nothing";
    EXPECT_EQ(NormalShutdownValue(), 0);

    // While the estimating program runs the window cannot be closed.
    Claim->Refuse = false;
    M.setEnabled(false);
    M.FileExit->trigger();
    EXPECT_TRUE(M.isVisible());
    M.setEnabled(true);

    M.FileExit->trigger();
    EXPECT_FALSE(M.isVisible());
    ASSERT_TRUE(WaitUntil([&] { return M.MDIChildCount() == 0; }));
    DestroyMain();
    EXPECT_EQ(NormalShutdownValue(), 1);
}

TEST_F(MainFormTest, MenusMergeTheOrganizerBetweenFileAndOptions)
{
    StartData();
    TTestMainForm& M = StartMain();
    ASSERT_NE(Organizer(), nullptr);
    QStringList Titles;
    for (QMenu* Menu : M.MenuBarMenus())
        Titles << Menu->title();
    EXPECT_EQ(Titles, (QStringList{"&File", "&Claim", "&Reports", "&Map", "&Options", "&Help"}));
    QStringList FileItems;
    for (QAction* A : M.FileMenu->actions())
        if (!A->isSeparator())
            FileItems << A->text();
    EXPECT_EQ(FileItems, (QStringList{"&Organizer", "&Repair Database", "E&xit"}));

    // A second "Organizer" brings the one there is forward.
    TOrganizerForm* First = Organizer();
    First->SetWindowState(wsMinimized);
    M.FileOrganizer->trigger();
    EXPECT_EQ(Organizer(), First);
    EXPECT_EQ(M.MDIChildCount(), 1);
    EXPECT_NE(First->WindowState(), wsMinimized);
    EXPECT_EQ(M.windowTitle(), "Stormledger");
    EXPECT_EQ(M.ToolbarImageList->Count(), 13);
}

TEST_F(MainFormTest, TheStatusBarStaysEmpty)
{
    StartData();
    TTestMainForm& M = StartMain();
    ASSERT_NE(Organizer(), nullptr);
    // What hovering over a tool button sends up: its hint.
    QStatusTipEvent Tip(QStringLiteral("New Claim"));
    QApplication::sendEvent(Organizer()->ClaimNewBtn, &Tip);
    EXPECT_EQ(M.AppStatusBar->currentMessage(), QString());
}
