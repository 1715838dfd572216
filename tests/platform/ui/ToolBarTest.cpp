#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MDIFrame.h"
#include "platform/ui/ToolBar.h"

#include "UiTestSupport.h"

#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// An MDI child in the manner of the organizer: a tool bar of actions and
// one button of its own, a drop-down list and a list box, both with
// type-ahead.
class TBarChild : public TForm {
public:
    explicit TBarChild(QWidget* Owner) : TForm(Owner, fsMDIChild)
    {
        auto Make = [this](const QString& Caption, int& Count) {
            auto* A = new TAction(this, Caption);  // owned by the form
            A->OnExecute = [&Count](TAction&) { ++Count; };
            return A;
        };
        New = Make("&New", News);
        Find = Make("&Find", Finds);
        Again = Make("&Again", Agains);
        Again->SetEnabled(false);
        Bar = new TToolBar(this);
        Bar->SetShowCaptions(true);
        NewBtn = Bar->AddAction(New);
        FindBtn = Bar->AddAction(Find);
        Bar->AddAction(Again);
        AlarmBtn = Bar->AddButton("A&larm", -1);
        AlarmBtn->OnClick = [this] { ++Alarms; };
        View = new QComboBox(this);
        View->addItems({"All Claims", "Closed Claims", "New Claims"});
        View->setCurrentIndex(1);
        List = new QListWidget(this);
        List->addItems({"Alpha", "Delta", "Nora"});
        List->setCurrentRow(1);
        auto* Layout = new QVBoxLayout(this);
        Layout->addWidget(Bar);
        Layout->addWidget(View);
        Layout->addWidget(List);
    }

    TAction *New, *Find, *Again;
    TToolBar* Bar;
    TToolButton *NewBtn, *FindBtn, *AlarmBtn;
    QComboBox* View;
    QListWidget* List;
    int News = 0, Finds = 0, Agains = 0, Alarms = 0;
};

class ToolBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        Frame = std::make_unique<TMDIFrame>();
        FileMenu = new QMenu("&File", Frame.get());  // owned by the frame
        FileMenu->addAction("E&xit");
        Frame->AddMenu(FileMenu, 0);
        Frame->resize(700, 500);
        Other = new TBarChild(Frame.get());  // owned by the frame's area
        Other->AfterConstruction();
        Child = new TBarChild(Frame.get());
        Child->AfterConstruction();
        Frame->show();
        Frame->activateWindow();
        ASSERT_TRUE(WaitUntil([&] { return Frame->isActiveWindow(); }, 5000));
        ASSERT_TRUE(WaitUntil([&] { return Frame->ActiveMDIChild() == Child; }, 5000));
    }
    void TearDown() override
    {
        if (QWidget* Popup = QApplication::activePopupWidget())
            Popup->close();
        Frame.reset();
    }
    // Alt+letter as the window system delivers it: through the shortcuts
    // first, then as a key press to the focused control.
    static void AltKey(QWidget& Focused, Qt::Key Letter)
    {
        Focused.setFocus();
        ASSERT_TRUE(WaitUntil([&] { return Focused.hasFocus(); }));
        QTest::keyClick(&Focused, Letter, Qt::AltModifier);
    }

    std::unique_ptr<TMDIFrame> Frame;
    QMenu* FileMenu = nullptr;
    TBarChild* Other = nullptr;
    TBarChild* Child = nullptr;
};

}  // namespace

TEST_F(ToolBarTest, ButtonsOfActionsKeepTheirCaptionsWithTheUnderlinedLetter)
{
    EXPECT_EQ(Child->NewBtn->text(), "&New");
    EXPECT_EQ(Child->FindBtn->text(), "&Find");
    EXPECT_EQ(Child->FindBtn->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // A caption changed on the action reaches its button, "&" and all.
    Child->Find->SetCaption("Fin&d");
    EXPECT_EQ(Child->FindBtn->text(), "Fin&d");
    Child->Find->SetEnabled(false);
    EXPECT_EQ(Child->FindBtn->text(), "Fin&d");
    EXPECT_FALSE(Child->FindBtn->isEnabled());
    // Like the class library's tool buttons, they take no focus.
    EXPECT_EQ(Child->NewBtn->focusPolicy(), Qt::NoFocus);
}

// From any control of the active child, also from a list that would search
// with the letter, and where the frame's menu has the same letter.
TEST_F(ToolBarTest, AltAndTheLetterPressTheButtonOfTheActiveChildOnly)
{
    QWidget* From[] = {Child->View, Child->List};
    for (QWidget* W : From) {
        SCOPED_TRACE(W->metaObject()->className());
        Child->News = Child->Finds = Child->Alarms = 0;
        AltKey(*W, Qt::Key_N);
        AltKey(*W, Qt::Key_F);
        AltKey(*W, Qt::Key_L);
        EXPECT_EQ(Child->News, 1);
        EXPECT_EQ(Child->Finds, 1) << "Find, not the File menu";
        EXPECT_EQ(Child->Alarms, 1);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(Child->View->currentIndex(), 1);
        EXPECT_EQ(Child->List->currentRow(), 1);
    }
    EXPECT_EQ(Other->News + Other->Finds + Other->Alarms, 0) << "the inactive child's buttons";
}

TEST_F(ToolBarTest, ALetterWithAltNeverReachesAListsTypeAhead)
{
    // "&Again" is disabled and nothing else has A or D: nothing happens.
    struct TCase {
        QWidget* Focused;
        Qt::Key Letter;
    };
    const TCase Cases[] = {{Child->View, Qt::Key_A},
                           {Child->View, Qt::Key_C},
                           {Child->List, Qt::Key_A},
                           {Child->List, Qt::Key_D}};
    for (const TCase& C : Cases) {
        AltKey(*C.Focused, C.Letter);
        EXPECT_EQ(Child->View->currentIndex(), 1);
        EXPECT_EQ(Child->List->currentRow(), 1);
    }
    EXPECT_EQ(Child->Agains, 0);
    // Without Alt the lists search as before.
    Child->View->setFocus();
    QTest::keyClick(Child->View, Qt::Key_A);
    EXPECT_EQ(Child->View->currentIndex(), 0);
    Child->List->setFocus();
    QTest::keyClick(Child->List, Qt::Key_N);
    EXPECT_EQ(Child->List->currentRow(), 2);
}

TEST_F(ToolBarTest, AMenuLetterNoButtonTakesStillOpensTheMenu)
{
    Child->Bar->hide();
    AltKey(*Child->View, Qt::Key_F);
    EXPECT_EQ(Child->Finds, 0);
    EXPECT_TRUE(WaitUntil([&] { return QApplication::activePopupWidget() == FileMenu; }));
    EXPECT_EQ(Child->View->currentIndex(), 1);
}
