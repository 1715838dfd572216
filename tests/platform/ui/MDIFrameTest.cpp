#include "platform/ui/Application.h"
#include "platform/ui/MDIFrame.h"
#include "platform/ui/testing/ScriptedUi.h"

#include "UiTestSupport.h"

#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

QStringList Titles(const QList<QMenu*>& Menus)
{
    QStringList T;
    for (QMenu* M : Menus)
        T.append(M->title());
    return T;
}

class TTestFrame : public TMDIFrame {
public:
    explicit TTestFrame(QWidget* Parent = nullptr) : TMDIFrame(Parent)
    {
        AddMenu(new QMenu(QStringLiteral("&File"), this), 0);
        AddMenu(new QMenu(QStringLiteral("&Options"), this), 2);
        AddMenu(new QMenu(QStringLiteral("&Help"), this), 2);
    }
    bool Enabled = true;
    int Queries = 0;
    int Closes = 0;

protected:
    void FormCloseQuery(bool& CanClose) override
    {
        ++Queries;
        CanClose = Enabled;
    }
    void FormClose(TCloseAction&) override
    {
        ++Closes;
        // Like the main window: close every child by index.
        int Count = MDIChildCount();
        for (int I = 0; I < Count; ++I)
            MDIChildren(I)->Close();
    }
};

class TTestChild : public TForm {
public:
    TTestChild(QWidget* Owner, QStringList MenuTitles, int Group = 1) : TForm(Owner, fsMDIChild)
    {
        for (const QString& T : MenuTitles)
            AddMenu(new QMenu(T, this), Group);
    }
    ~TTestChild() override
    {
        // The frame is still whole when its children go.
        SubWindowAliveAtDestruction = Window() != this && Frame() != nullptr;
        if (DestroyedFlag)
            *DestroyedFlag = SubWindowAliveAtDestruction;
    }
    bool Refuse = false;
    bool FailCreate = false;
    int Queries = 0;
    int Activations = 0;
    bool SubWindowAliveAtDestruction = false;
    bool* DestroyedFlag = nullptr;

protected:
    void FormCloseQuery(bool& CanClose) override
    {
        ++Queries;
        CanClose = !Refuse;
    }
    void FormClose(TCloseAction& Action) override { Action = caFree; }
    void FormActivate() override
    {
        ++Activations;
        ++AllActivations;
    }

public:
    static inline int AllActivations = 0;
};

class TFailingChild : public TForm {
public:
    explicit TFailingChild(QWidget* Owner) : TForm(Owner, fsMDIChild) { }

protected:
    void FormCreate() override { throw std::runtime_error("Table does not exist"); }
};

class MDIFrame : public testing::Test {
protected:
    void SetUp() override
    {
        Application().SetTitle(QStringLiteral("Stormledger"));
        Frame = std::make_unique<TTestFrame>();
        Frame->AfterConstruction();
        Frame->resize(800, 600);
        Frame->show();
    }
    void TearDown() override { Frame.reset(); }
    QStringList Bar() const { return Titles(Frame->MenuBarMenus()); }

    std::unique_ptr<TTestFrame> Frame;
};

TEST_F(MDIFrame, ActiveChildsMenusStandBetweenFileAndOptionsAndLeaveWithIt)
{
    EXPECT_EQ(Bar(), (QStringList{"&File", "&Options", "&Help"}));
    QPointer<TTestChild> Organizer
        = CreateForm<TTestChild>(Frame.get(), QStringList{"&Claim", "&Reports", "&Map"});
    EXPECT_EQ(Bar(), (QStringList{"&File", "&Claim", "&Reports", "&Map", "&Options", "&Help"}));
    QPointer<TTestChild> Claim = CreateForm<TTestChild>(Frame.get(), QStringList{"&Claim", "&Reports"});
    EXPECT_EQ(Frame->ActiveMDIChild(), Claim.data());
    EXPECT_EQ(Bar(), (QStringList{"&File", "&Claim", "&Reports", "&Options", "&Help"}));

    Claim->Close();
    ASSERT_TRUE(WaitUntil([&] { return Claim.isNull(); }));
    EXPECT_TRUE(WaitUntil([&] { return Frame->ActiveMDIChild() == Organizer.data(); }));
    EXPECT_EQ(Bar(), (QStringList{"&File", "&Claim", "&Reports", "&Map", "&Options", "&Help"}));

    Organizer->Close();
    ASSERT_TRUE(WaitUntil([&] { return Organizer.isNull(); }));
    EXPECT_TRUE(WaitUntil([&] { return Frame->MDIChildCount() == 0; }));
    EXPECT_EQ(Bar(), (QStringList{"&File", "&Options", "&Help"}));
}

TEST_F(MDIFrame, ChildMenuOfAFrameGroupTakesThatGroupsPlace)
{
    CreateForm<TTestChild>(Frame.get(), QStringList{"&Window"}, 2);
    EXPECT_EQ(Bar(), (QStringList{"&File", "&Window"}));
}

TEST_F(MDIFrame, MenusStayMergedWhileAModalBoxHasTheFocus)
{
    CreateForm<TTestChild>(Frame.get(), QStringList{"&Claim"});
    QStringList DuringBox;
    WhenModalShown([&](QWidget* Box) {
        DuringBox = Bar();
        Box->close();
    });
    MessageDlg(QStringLiteral("Delete claim?"), mtConfirmation, {mbOK, mbCancel});
    EXPECT_EQ(DuringBox, (QStringList{"&File", "&Claim", "&Options", "&Help"}));
}

TEST_F(MDIFrame, OneRefusingChildStopsTheFrameClose)
{
    auto* A = CreateForm<TTestChild>(Frame.get(), QStringList{});
    auto* B = CreateForm<TTestChild>(Frame.get(), QStringList{});
    B->Refuse = true;  // B is topmost, asked first
    Frame->close();
    EXPECT_TRUE(Frame->isVisible());
    EXPECT_EQ(B->Queries, 1);
    EXPECT_EQ(A->Queries, 0);
    EXPECT_EQ(Frame->Queries, 0);
    EXPECT_EQ(Frame->Closes, 0);
    EXPECT_EQ(Frame->MDIChildCount(), 2);
    EXPECT_FALSE(A->Released());
}

TEST_F(MDIFrame, DisabledFrameRefusesToCloseAfterAskingTheChildren)
{
    auto* A = CreateForm<TTestChild>(Frame.get(), QStringList{});
    Frame->Enabled = false;
    Frame->Close();
    EXPECT_TRUE(Frame->isVisible());
    EXPECT_EQ(A->Queries, 1);
    EXPECT_EQ(Frame->Queries, 1);
    EXPECT_EQ(Frame->Closes, 0);
}

TEST_F(MDIFrame, AcceptedCloseClosesEveryChildAndHidesTheFrame)
{
    QPointer<TTestChild> A = CreateForm<TTestChild>(Frame.get(), QStringList{});
    QPointer<TTestChild> B = CreateForm<TTestChild>(Frame.get(), QStringList{});
    Frame->close();
    EXPECT_FALSE(Frame->isVisible());
    EXPECT_EQ(Frame->Closes, 1);
    // Marked for freeing only: the list stayed valid during the loop.
    ASSERT_FALSE(A.isNull());
    EXPECT_TRUE(A->Released() && B->Released());
    EXPECT_TRUE(WaitUntil([&] { return A.isNull() && B.isNull(); }));
}

TEST_F(MDIFrame, SubWindowCloseBoxRunsTheChildsCloseQuery)
{
    QPointer<TTestChild> A = CreateForm<TTestChild>(Frame.get(), QStringList{});
    A->Refuse = true;
    A->Window()->close();
    ASSERT_TRUE(WaitUntil([&] { return A.isNull() || A->Queries > 0; }));
    ASSERT_FALSE(A.isNull());
    EXPECT_EQ(A->Queries, 1);
    EXPECT_TRUE(A->Window()->isVisible());
    A->Refuse = false;
    A->Window()->close();
    EXPECT_EQ(A->Queries, 2);
    EXPECT_TRUE(WaitUntil([&] { return A.isNull(); }));
    EXPECT_EQ(Frame->MDIChildCount(), 0);
}

TEST_F(MDIFrame, ChildrenAreListedTopmostFirstAndActivateOnSwitch)
{
    auto* A = CreateForm<TTestChild>(Frame.get(), QStringList{});
    auto* B = CreateForm<TTestChild>(Frame.get(), QStringList{});
    EXPECT_EQ(Frame->MDIChildren(0), B);
    EXPECT_EQ(Frame->MDIChildren(1), A);
    EXPECT_EQ(A->Activations, 1);
    EXPECT_EQ(B->Activations, 1);
    A->BringToFront();
    EXPECT_EQ(Frame->ActiveMDIChild(), A);
    EXPECT_EQ(Frame->MDIChildren(0), A);
    EXPECT_EQ(A->Activations, 2);
    A->BringToFront();  // already active: no second activation
    EXPECT_EQ(A->Activations, 2);
}

TEST_F(MDIFrame, ChildrenAreDestroyedWhileTheirSubWindowAndFrameStillStand)
{
    bool Whole = false;
    auto* A = CreateForm<TTestChild>(Frame.get(), QStringList{});
    CreateForm<TTestChild>(Frame.get(), QStringList{});
    A->DestroyedFlag = &Whole;
    A->BringToFront();  // the one freed first is the active one
    TTestChild::AllActivations = 0;
    Frame.reset();
    EXPECT_TRUE(Whole);
    EXPECT_EQ(TTestChild::AllActivations, 0);  // nobody is activated on the way out
}

TEST_F(MDIFrame, ErrorInCreationHandlerIsShownAndTheChildStillOpens)
{
    TExpectedPrompts Prompts;
    Prompts.ExpectError(QStringLiteral("Table does not exist."));
    auto* Child = CreateForm<TFailingChild>(Frame.get());
    EXPECT_EQ(Frame->MDIChildCount(), 1);
    EXPECT_TRUE(Child->Window()->isVisible());
}

TEST_F(MDIFrame, MinimisedChildIsRestoredAndMaximisedStays)
{
    auto* A = CreateForm<TTestChild>(Frame.get(), QStringList{});
    A->SetWindowState(wsMinimized);
    EXPECT_EQ(A->WindowState(), wsMinimized);
    A->SetWindowState(wsNormal);
    EXPECT_EQ(A->WindowState(), wsNormal);
    A->SetWindowState(wsMaximized);
    EXPECT_EQ(A->WindowState(), wsMaximized);
}

TEST_F(MDIFrame, NormalBoundsSurviveMaximisingAndMinimising)
{
    auto* A = CreateForm<TTestChild>(Frame.get(), QStringList{});
    const QRect Normal(20, 30, 300, 200);
    A->SetBoundsRect(Normal);
    EXPECT_EQ(A->NormalBounds(), Normal);
    A->SetWindowState(wsMaximized);
    Application().ProcessMessages();
    EXPECT_NE(A->BoundsRect(), Normal);
    EXPECT_EQ(A->NormalBounds(), Normal);
    A->SetWindowState(wsMinimized);
    Application().ProcessMessages();
    EXPECT_EQ(A->NormalBounds(), Normal);
    A->SetWindowState(wsNormal);
    Application().ProcessMessages();
    EXPECT_EQ(A->BoundsRect(), Normal);
}

// A child that restores a placement in its creation handler, before it is
// first shown.
class TPlacedChild : public TForm {
public:
    TPlacedChild(QWidget* Owner, QRect Bounds, TWindowState State)
        : TForm(Owner, fsMDIChild), FBounds(Bounds), FState(State)
    { }

protected:
    void FormCreate() override
    {
        SetBoundsRect(FBounds);
        SetWindowState(FState);
    }

private:
    QRect FBounds;
    TWindowState FState;
};

TEST_F(MDIFrame, PlacementSetBeforeTheFirstShowHolds)
{
    const QRect Normal(15, 25, 320, 240);
    for (TWindowState State : {wsNormal, wsMaximized, wsMinimized}) {
        auto* C = CreateForm<TPlacedChild>(Frame.get(), Normal, State);
        Application().ProcessMessages();
        EXPECT_TRUE(C->Window()->isVisible());
        EXPECT_EQ(C->WindowState(), State) << State;
        EXPECT_EQ(C->NormalBounds(), Normal) << State;
        C->SetWindowState(wsNormal);
        Application().ProcessMessages();
        EXPECT_EQ(C->BoundsRect(), Normal) << State;
    }
}

TEST(MDIChild, NeedsAFrameAsOwner)
{
    QWidget NotAFrame;
    EXPECT_THROW(TTestChild(&NotAFrame, QStringList{}), EUIError);
    EXPECT_THROW(CreateForm<TTestChild>(nullptr, QStringList{}), EUIError);
}

}  // namespace
