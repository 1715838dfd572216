#include "platform/db/DBFormat.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBGridModel.h"

#include "DBUiFixture.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

namespace {

constexpr int BigRows = 100000;

class DBGridTest : public TDBUiTest {
protected:
    void SetUp() override
    {
        TDBUiTest::SetUp();
        Application().SetTitle("Stormledger");
    }
    void TearDown() override
    {
        Form.reset();
        Source.reset();
        Table.reset();
        TDBUiTest::TearDown();
    }
    TDBGrid& MakeGrid(const QString& TableName)
    {
        Table = OpenTable(TableName);
        Source = std::make_unique<TDataSource>(Table.get());
        auto* G = new TDBGrid(Form.get());  // owned by the form
        G->setMinimumHeight(300);
        Form->layout()->addWidget(G);
        G->SetDataSource(Source.get());
        Form->show();
        EXPECT_TRUE(WaitUntil([&] { return Form->windowHandle() && Form->windowHandle()->isExposed(); }));
        return *G;
    }
    // What the grid shows in a cell, as the view asks for it.
    static QString Cell(TDBGrid& G, int Row, int Column)
    {
        return G.model()->data(G.model()->index(Row, Column)).toString();
    }
    static void Click(TDBGrid& G, int Row, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        const QPoint At(G.columnViewportPosition(0) + 5, G.rowViewportPosition(Row) + 3);
        QMouseEvent Press(QEvent::MouseButtonPress, At, G.viewport()->mapToGlobal(At), Qt::LeftButton,
                          Qt::LeftButton, Mods);
        QApplication::sendEvent(G.viewport(), &Press);
        QMouseEvent Release(QEvent::MouseButtonRelease, At, G.viewport()->mapToGlobal(At), Qt::LeftButton,
                            Qt::NoButton, Mods);
        QApplication::sendEvent(G.viewport(), &Release);
    }
    void Repaint(TDBGrid& G) { G.viewport()->repaint(); }

    std::unique_ptr<TCountingTable> Table;
    std::unique_ptr<TDataSource> Source;
};

TEST_F(DBGridTest, ALargeTableShowsItsFirstScreenAndItsLastRowReadingOnlyWhatIsShown)
{
    MakeBig(BigRows);
    TDBGrid& G = MakeGrid("Big");
    Repaint(G);
    EXPECT_EQ(G.model()->rowCount(), BigRows);
    EXPECT_EQ(Cell(G, 0, 1), "Name 1");
    const int Screen = G.VisibleRowCount();
    EXPECT_GT(Screen, 5);
    // The first screen and a block around it, nothing like the table.
    EXPECT_LT(Table->Loads, 200);

    const long long Before = Table->Loads;
    Focus(G);
    Key(G, Qt::Key_End, Qt::ControlModifier);
    Repaint(G);
    EXPECT_EQ(Table->RecNo(), BigRows);
    EXPECT_EQ(G.currentIndex().row(), BigRows - 1);
    EXPECT_EQ(Cell(G, BigRows - 1, 1), QString("Name %1").arg(BigRows));
    EXPECT_GE(G.TopRow(), BigRows - Screen - 1);
    EXPECT_LT(Table->Loads - Before, 200);
}

TEST_F(DBGridTest, TheCurrentRowFollowsTheDataSetAndTheGridMovesTheDataSet)
{
    MakeBig(500);
    TDBGrid& G = MakeGrid("Big");
    Table->MoveBy(250);
    EXPECT_EQ(G.currentIndex().row(), 250);
    EXPECT_LE(G.TopRow(), 250);
    EXPECT_GE(G.TopRow() + G.VisibleRowCount(), 251);

    Table->First();
    EXPECT_EQ(G.currentIndex().row(), 0);
    Click(G, 3);
    EXPECT_EQ(Table->RecNo(), 4);
    Focus(G);
    Key(G, Qt::Key_Down);
    EXPECT_EQ(Table->RecNo(), 5);
    Key(G, Qt::Key_PageDown);
    EXPECT_GT(Table->RecNo(), 5 + G.VisibleRowCount() / 2);
}

TEST_F(DBGridTest, ScrollingKeepsTheCurrentRowOnScreen)
{
    MakeBig(500);
    TDBGrid& G = MakeGrid("Big");
    G.verticalScrollBar()->setValue(100);
    EXPECT_EQ(Table->RecNo(), 101);  // the first row on screen
    G.verticalScrollBar()->setValue(20);
    const int Row = Table->RecNo() - 1;
    EXPECT_GE(Row, G.TopRow());
    EXPECT_LT(Row, G.TopRow() + G.VisibleRowCount());
    EXPECT_EQ(G.currentIndex().row(), Row);
}

TEST_F(DBGridTest, DisabledControlsStopTheGridUntilEnabled)
{
    MakeBig(500);
    TDBGrid& G = MakeGrid("Big");
    Repaint(G);
    Table->DisableControls();
    const long long Loads = Table->Loads;
    const long long Read = G.Model().RowsRead();
    for (int I = 0; I < 50; ++I)
        Table->Next();
    Table->Edit();
    Table->FieldByName("Name").SetAsString("Changed");
    Table->Post();
    Repaint(G);
    EXPECT_EQ(G.currentIndex().row(), 0);
    EXPECT_EQ(G.Model().RowsRead(), Read);  // painting read nothing
    // The loop's own reads (50 moves, the edit and the post), not a screen.
    EXPECT_LT(Table->Loads - Loads, 50 + 10);
    Table->First();
    Table->EnableControls();
    Repaint(G);
    EXPECT_EQ(G.currentIndex().row(), 0);
    Table->MoveBy(50);
    Repaint(G);
    EXPECT_EQ(Cell(G, 50, 1), "Changed");
    EXPECT_EQ(G.currentIndex().row(), 50);
}

TEST_F(DBGridTest, ColumnsShowTitlesWidthsAndOnlyVisibleFields)
{
    MakeBig(10);
    TDBGrid& G = MakeGrid("Big");
    EXPECT_EQ(G.model()->columnCount(), 2);  // default: every visible field
    G.AddColumn("Name", "Insured", 20);
    G.AddColumn("Id").Visible = false;
    G.ColumnsChanged();
    ASSERT_EQ(G.model()->columnCount(), 1);
    EXPECT_EQ(G.model()->headerData(0, Qt::Horizontal).toString(), "Insured");
    EXPECT_EQ(Cell(G, 2, 0), "Name 3");
    const int Digit = G.fontMetrics().horizontalAdvance(QChar('0'));
    EXPECT_GE(G.horizontalHeader()->sectionSize(0), 20 * Digit);
    EXPECT_EQ(G.SelectedField(), &Table->FieldByName("Name"));
    // The indicator marks the current row, and its state.
    EXPECT_FALSE(G.model()->headerData(0, Qt::Vertical).toString().isEmpty());
    EXPECT_TRUE(G.model()->headerData(1, Qt::Vertical).toString().isEmpty());
    Table->Edit();
    EXPECT_EQ(G.model()->headerData(0, Qt::Vertical).toString(), "I");
    Table->Cancel();
}

// A column sized from characters alone cut "Days Till Status" and dates
// with a time ("12/16/202..."): neither is cut, whatever the count.
TEST_F(DBGridTest, AColumnIsNeverNarrowerThanItsTitleOrItsDates)
{
    MakeTable("Stamps", [](TFieldDefs& F, TIndexDefs& I) {
        F.Add("Id", ftInteger, 0, true);
        F.Add("Code", ftString, 2);
        F.Add("Assigned", ftDateTime);
        F.Add("Closed", ftDate);
        F.Add("Started", ftTime);
        F.Add("Formatted", ftDateTime);
        I.Add("", "Id", ixPrimary | ixUnique);
    });
    // Afternoon times of two-digit months and days, the widest forms.
    const double Value = EncodeDate(2026, 12, 16) + EncodeTime(22, 58, 58, 0);
    Local->Execute(QString("INSERT INTO Stamps VALUES (1, 'AB', %1, %2, %3, %1)")
                       .arg(Value, 0, 'f', 8)
                       .arg(EncodeDate(2026, 12, 16), 0, 'f', 1)
                       .arg(EncodeTime(22, 58, 58, 0), 0, 'f', 8));
    Table = OpenTable("Stamps");
    Table->FieldByName("Formatted").SetDisplayFormat("dddd, mmmm d, yyyy hh:nn:ss");
    Source = std::make_unique<TDataSource>(Table.get());
    auto* G = new TDBGrid(Form.get());  // owned by the form
    Form->layout()->addWidget(G);
    struct TCase {
        const char* Field;
        const char* Title;
        int Chars;
    };
    const TCase Cases[] = {
        {"Code", "Days Till Status", 2},  // a long title over a short field
        {"Assigned", "Assigned", 10},  // date and time in ten characters
        {"Closed", "Closed", 3},  // a date alone
        {"Started", "Started", 2},  // a time alone
        {"Formatted", "Formatted", 10},  // a display format of its own
        {"Id", "Id", 0},  // the field's own width
    };
    for (const TCase& C : Cases)
        G->AddColumn(C.Field, C.Title, C.Chars);
    G->SetDataSource(Source.get());
    Form->show();

    const QFontMetrics Cells = G->fontMetrics();
    const QFontMetrics Titles = G->horizontalHeader()->fontMetrics();
    const int TitleMargin = G->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, G->horizontalHeader());
    const int CellMargin = G->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, G) + 1;
    for (int I = 0; I < int(std::size(Cases)); ++I) {
        SCOPED_TRACE(Cases[I].Field);
        const int Width = G->horizontalHeader()->sectionSize(I);
        EXPECT_GE(Width, Titles.horizontalAdvance(Cases[I].Title) + 2 * TitleMargin);
        const QString Text = Cell(*G, 0, I);
        ASSERT_FALSE(Text.isEmpty());
        EXPECT_EQ(Cells.elidedText(Text, Qt::ElideRight, Width - 2 * CellMargin), Text);
    }
    EXPECT_EQ(Cell(*G, 0, 1), "12/16/2026 10:58:58 PM");
    // A short title keeps the width of its characters.
    const int Digit = Cells.horizontalAdvance(QChar('0'));
    EXPECT_EQ(G->horizontalHeader()->sectionSize(5), 10 * Digit + 6);
}

TEST_F(DBGridTest, AnInsertedRowShowsLastAndItsTypedValues)
{
    MakeBig(5);
    TDBGrid& G = MakeGrid("Big");
    Table->Append();
    Table->FieldByName("Id").SetAsInteger(99);
    Table->FieldByName("Name").SetAsString("New one");
    EXPECT_EQ(G.model()->rowCount(), 6);
    EXPECT_EQ(G.currentIndex().row(), 5);
    EXPECT_EQ(Cell(G, 5, 1), "New one");
    EXPECT_EQ(Cell(G, 4, 1), "Name 5");
    EXPECT_EQ(G.model()->headerData(5, Qt::Vertical).toString(), "*");
    Table->Cancel();
    EXPECT_EQ(G.model()->rowCount(), 5);
}

TEST_F(DBGridTest, ClickingAnotherRowPostsTheRowBeingEditedOrInserted)
{
    MakeBig(10);
    TDBGrid& G = MakeGrid("Big");
    Table->Edit();
    Table->FieldByName("Name").SetAsString("Edited");
    Click(G, 3);
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Table->RecNo(), 4);
    EXPECT_EQ(Cell(G, 0, 1), "Edited");

    // A new row sorting first: the click still lands on the row clicked.
    Table->Append();
    Table->FieldByName("Id").SetAsInteger(0);
    Table->FieldByName("Name").SetAsString("First");
    Click(G, 5);  // "Name 6" before the post moves it down by one
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Table->FieldByName("Name").AsString(), "Name 6");
    EXPECT_EQ(G.currentIndex().row(), 6);
    EXPECT_EQ(Cell(G, 0, 1), "First");
    EXPECT_EQ(G.model()->rowCount(), 11);
}

TEST_F(DBGridTest, SelectedRowsComeInTableOrderAndPlainClicksSelectOneRow)
{
    MakeBig(20);
    TDBGrid& G = MakeGrid("Big");
    G.SetOptions(G.Options() | dgMultiSelect);
    Click(G, 7);
    Click(G, 2, Qt::ControlModifier);
    Click(G, 5, Qt::ControlModifier);
    ASSERT_EQ(G.SelectedRows().Count(), 3);
    QStringList Ids;
    for (int I = 0; I < G.SelectedRows().Count(); ++I) {
        Table->GotoBookmark(G.SelectedRows().Items(I));
        Ids << Table->FieldByName("Id").AsString();
    }
    EXPECT_EQ(Ids, QStringList({"3", "6", "8"}));
    Click(G, 5, Qt::ControlModifier);  // again: out
    EXPECT_EQ(G.SelectedRows().Count(), 2);
    Click(G, 10);
    ASSERT_EQ(G.SelectedRows().Count(), 1);
    EXPECT_TRUE(G.SelectedRows().CurrentRowSelected());
    // Rows deleted elsewhere leave the selection at its refresh.
    Local->Execute("DELETE FROM Big WHERE Id = 11");
    Table->Refresh();
    G.SelectedRows().Refresh();
    EXPECT_EQ(G.SelectedRows().Count(), 0);
    // Moving by the keys clears the selection.
    Click(G, 4);
    Focus(G);
    Key(G, Qt::Key_Down);
    EXPECT_EQ(G.SelectedRows().Count(), 0);
}

TEST_F(DBGridTest, DoubleClickAndKeyEventsReachTheirHandlers)
{
    MakeBig(20);
    TDBGrid& G = MakeGrid("Big");
    int DblClicks = 0;
    G.OnDblClick = [&](TDBGrid& Sender) {
        EXPECT_EQ(&Sender, &G);
        ++DblClicks;
    };
    std::vector<int> Keys;
    G.OnKeyDown = [&](TDBGrid&, int& Key, Qt::KeyboardModifiers) {
        Keys.push_back(Key);
        if (Key == Qt::Key_Down)
            Key = 0;  // taken: the grid does not move
    };
    const QPoint At(G.columnViewportPosition(0) + 5, G.rowViewportPosition(2) + 3);
    QMouseEvent Dbl(QEvent::MouseButtonDblClick, At, G.viewport()->mapToGlobal(At), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(G.viewport(), &Dbl);
    EXPECT_EQ(DblClicks, 1);
    Focus(G);
    const int Before = Table->RecNo();
    Key(G, Qt::Key_Down);
    EXPECT_EQ(Table->RecNo(), Before);
    Key(G, Qt::Key_Up);
    EXPECT_EQ(Keys, std::vector<int>({Qt::Key_Down, Qt::Key_Up}));
}

TEST_F(DBGridTest, AFilterThatChangesTheRowsIsFollowed)
{
    MakeBig(30);
    TDBGrid& G = MakeGrid("Big");
    Table->SetFilter("Id > 25");
    Table->SetFiltered(true);
    EXPECT_EQ(G.model()->rowCount(), 5);
    EXPECT_EQ(Cell(G, 0, 1), "Name 26");
    Table->SetFiltered(false);
    EXPECT_EQ(G.model()->rowCount(), 30);
    EXPECT_EQ(Cell(G, 0, 1), "Name 1");
}

}  // namespace
