#include "platform/ui/Application.h"
#include "platform/ui/DBCtrlGrid.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBText.h"

#include "DBUiFixture.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

class DBCtrlGridTest : public TDBUiTest {
protected:
    void SetUp() override
    {
        TDBUiTest::SetUp();
        Application().SetTitle("Stormledger");
        MakeTable("Activity", [](TFieldDefs& F, TIndexDefs& I) {
            F.Add("ActivityId", ftInteger, 0, true);
            F.Add("Description", ftString, 40);
            I.Add("", "ActivityId", ixPrimary | ixUnique);
        });
        Table = OpenTable("Activity");
        for (int I = 1; I <= 6; ++I)
            Table->AppendRecord({I, QString("Entry %1").arg(I)});
        Table->First();
        Source = std::make_unique<TDataSource>(Table.get());

        Grid = new TDBCtrlGrid(Form.get());  // owned by the form
        Form->layout()->addWidget(Grid);
        Grid->SetPanelHeight(77);
        Grid->SetRowCount(3);
        Order = new TDBText(Grid->Panel());  // the panel owns its controls
        Order->setGeometry(4, 4, 30, 20);
        Description = new TDBEdit(Grid->Panel());
        Description->setGeometry(40, 4, 200, 24);
        auto* Caption = new QLabel("Activity", Grid->Panel());
        Caption->setGeometry(40, 40, 80, 20);
        Order->SetDataSource(Source.get());
        Order->SetDataField("ActivityId");
        Description->SetDataSource(Source.get());
        Description->SetDataField("Description");
        Grid->SetDataSource(Source.get());
        Form->show();
        EXPECT_TRUE(WaitUntil([&] { return Form->windowHandle() && Form->windowHandle()->isExposed(); }));
    }
    void TearDown() override
    {
        Form.reset();
        Source.reset();
        Table.reset();
        TDBUiTest::TearDown();
    }
    // Paints the grid; returns, per painted row, the description its
    // fields showed meanwhile.
    std::map<int, QString> Paint()
    {
        std::map<int, QString> Rows;
        Grid->OnPaintPanel = [&](QPainter&, const QRect& Rect, int Row) {
            EXPECT_EQ(Rect.height(), Grid->PanelHeight());
            Rows[Row] = Table->FieldByName("Description").AsString();
        };
        (void)Grid->grab();
        Grid->OnPaintPanel = nullptr;
        return Rows;
    }
    void ClickPanel(int Slot, QPoint InPanel)
    {
        const QPoint At = Grid->contentsRect().topLeft() + QPoint(0, Slot * Grid->PanelHeight()) + InPanel;
        QMouseEvent Press(QEvent::MouseButtonPress, At, Grid->mapToGlobal(At), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(Grid, &Press);
    }

    std::unique_ptr<TCountingTable> Table;
    std::unique_ptr<TDataSource> Source;
    TDBCtrlGrid* Grid = nullptr;
    TDBText* Order = nullptr;
    TDBEdit* Description = nullptr;
};

TEST_F(DBCtrlGridTest, ThePanelFollowsTheCurrentRow)
{
    EXPECT_EQ(Grid->PanelIndex(), 0);
    EXPECT_EQ(Grid->Panel()->y(), Grid->contentsRect().top());
    Table->Next();
    EXPECT_EQ(Grid->PanelIndex(), 1);
    EXPECT_EQ(Grid->Panel()->y(), Grid->contentsRect().top() + 77);
    EXPECT_EQ(Order->text(), "2");
    Table->Last();
    EXPECT_EQ(Grid->TopRow(), 3);
    EXPECT_EQ(Grid->PanelIndex(), 2);
    Table->Prior();
    Table->Prior();
    Table->Prior();
    EXPECT_EQ(Grid->TopRow(), 2);
    EXPECT_EQ(Grid->PanelIndex(), 0);
}

TEST_F(DBCtrlGridTest, OtherRowsArePaintedFromTheirValuesAndTheCursorStaysPut)
{
    Table->Next();
    Table->Edit();
    Table->FieldByName("Description").SetAsString("Typed");
    std::map<int, QString> Rows = Paint();
    EXPECT_EQ(Rows, (std::map<int, QString>{{0, "Entry 1"}, {2, "Entry 3"}}));
    EXPECT_EQ(Table->State(), dsEdit);
    EXPECT_EQ(Table->RecNo(), 2);
    EXPECT_EQ(Table->FieldByName("Description").AsString(), "Typed");
    Table->Post();
    EXPECT_EQ(Table->FieldByName("Description").AsString(), "Typed");
}

TEST_F(DBCtrlGridTest, APaintHookCanDrawAControlOfTheCopy)
{
    std::vector<std::pair<QString, QString>> Seen;
    Grid->OnPaintControl = [&](QPainter&, QWidget& Control, const QRect& Target) {
        EXPECT_EQ(Target.size(), Control.size());
        if (&Control != Description)
            return false;
        Seen.emplace_back(Control.metaObject()->className(), Table->FieldByName("Description").AsString());
        return true;
    };
    (void)Grid->grab();
    EXPECT_EQ(Seen,
              (std::vector<std::pair<QString, QString>>{{"TDBEdit", "Entry 2"}, {"TDBEdit", "Entry 3"}}));
}

TEST_F(DBCtrlGridTest, ClickingAnotherPanelPostsAndMovesThere)
{
    Focus(*Description);
    Description->selectAll();
    Type(*Description, "Called insured");
    ClickPanel(2, Description->geometry().center());
    EXPECT_EQ(Table->RecNo(), 3);
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_TRUE(Description->hasFocus());
    EXPECT_EQ(Description->text(), "Entry 3");
    Table->First();
    EXPECT_EQ(Table->FieldByName("Description").AsString(), "Called insured");
}

TEST_F(DBCtrlGridTest, TheScrollBarAndTheKeysMoveTheDataSet)
{
    Grid->findChild<QScrollBar*>()->setValue(4);
    EXPECT_EQ(Table->RecNo(), 5);
    Grid->setFocus();
    Key(*Grid, Qt::Key_Home);
    EXPECT_EQ(Table->RecNo(), 1);
    Key(*Grid, Qt::Key_PageDown);
    EXPECT_EQ(Table->RecNo(), 4);
}

TEST_F(DBCtrlGridTest, DisabledControlsLeaveThePanelsUntilEnabled)
{
    Table->DisableControls();
    Table->Next();
    Table->Next();
    const long long Loads = Table->Loads;
    EXPECT_TRUE(Paint().empty());  // nothing read while the rows move
    EXPECT_EQ(Table->Loads, Loads);
    EXPECT_EQ(Grid->PanelIndex(), 0);
    EXPECT_EQ(Grid->Panel()->y(), Grid->contentsRect().top());
    EXPECT_EQ(Description->text(), "Entry 1");
    Table->EnableControls();
    EXPECT_EQ(Grid->PanelIndex(), 2);
    EXPECT_EQ(Description->text(), "Entry 3");
    EXPECT_EQ(Paint().size(), 2u);
}

TEST_F(DBCtrlGridTest, SizingFollowsTheClassLibrary)
{
    const int Frame = 2 * Grid->frameWidth();
    EXPECT_EQ(Grid->height(), 3 * 77 + Frame);
    // Sizing to five rows of 77 the way the window's resize handler does.
    Grid->resize(Grid->width(), 5 * 77 + Frame);
    EXPECT_EQ(Grid->PanelHeight(), 5 * 77 / 3);
    Grid->SetPanelHeight(77);
    Grid->SetRowCount(5);
    EXPECT_EQ(Grid->PanelHeight(), 77);
    EXPECT_EQ(Grid->RowCount(), 5);
    EXPECT_EQ(Grid->height(), 5 * 77 + Frame);
    EXPECT_EQ(Paint().size(), 4u);
}

TEST_F(DBCtrlGridTest, AnEmptyListShowsItsPanelAndTypingStartsNothingWithoutAutoEdit)
{
    Table->EmptyTable();
    Table->Refresh();
    EXPECT_EQ(Grid->PanelIndex(), 0);
    EXPECT_TRUE(Paint().empty());
    Source->AutoEdit = false;
    Focus(*Description);
    Type(*Description, "x");
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_TRUE(Table->IsEmpty());
    // An appended row shows on the panel.
    Table->Append();
    EXPECT_EQ(Grid->PanelIndex(), 0);
}

}  // namespace

TEST_F(DBCtrlGridTest, ClickingIntoAMemoOfAnotherPanelTypesThere)
{
    // A memo takes the click on its inner page, which has no focus of its
    // own: the memo itself must get the focus, or what follows is lost.
    auto* Memo = new TDBMemo(Grid->Panel());  // the panel owns its controls
    Memo->setGeometry(40, 30, 200, 40);
    Memo->SetDataSource(Source.get());
    Memo->SetDataField("Description");
    Memo->show();
    Focus(*Description);
    ClickPanel(1, Memo->geometry().center());
    EXPECT_EQ(Table->RecNo(), 2);
    ASSERT_TRUE(Memo->hasFocus());
    Key(*Memo, Qt::Key_End, Qt::ControlModifier);
    Type(*Memo, " and roof");
    Table->Post();
    EXPECT_EQ(Table->FieldByName("Description").AsString(), "Entry 2 and roof");
}
