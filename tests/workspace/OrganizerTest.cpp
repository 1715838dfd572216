#include "WorkspaceFixture.h"

#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "platform/db/DBTable.h"
#include "platform/sys/Clock.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolbarImages.h"
#include "platform/ui/BookmarkList.h"
#include "platform/ui/DBGrid.h"
#include "workspace/Organize.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QScreen>
#include <QScrollBar>
#include <QItemSelectionModel>
#include <QTest>
#include <QTimer>
#include <optional>

namespace {

class OrganizerTest : public TOrganizerTest {
protected:
    // The claim ids of the view now shown, in list order.
    static QList<int> Ids(TOrganizerForm& O)
    {
        QList<int> Result;
        TTable& T = *O.ClaimTable;
        for (T.First(); !T.Eof(); T.Next())
            Result << T.FieldByName("ClaimId").AsInteger();
        return Result;
    }

    static double Day(int Offset, int Hour = 0) { return DayValue(Today.addDays(Offset), Hour); }
};

}  // namespace

TEST_F(OrganizerTest, AgeAndDaysTillStatusAndTheStatusDueView)
{
    struct TCase {
        const char* Name;
        std::optional<double> Assigned, Status, Closed;
        std::optional<int> Age, DaysTillStatus;
        bool Due;
    };
    const TCase Cases[] = {
        {"assigned 20 days ago", Day(-20), {}, {}, 20, 5, true},
        {"assigned 19 days ago", Day(-19), {}, {}, 19, 6, false},
        {"assigned 20 days ago, late in the day", Day(-20, 23), {}, {}, 20, 5, true},
        {"status 30 days back", Day(-40), Day(-30), {}, 40, 0, true},
        {"status in the future", Day(-40), Day(3), {}, 40, 28, false},
        {"status 21 days back beats an old assignment", Day(-90), Day(-21), {}, 90, 4, true},
        {"recent status beats an old assignment", Day(-90), Day(-2), {}, 90, 23, false},
        {"closed", Day(-50), {}, Day(-10), 40, {}, false},
        {"closed, status long due", Day(-50), Day(-45), Day(-10), 40, {}, false},
        {"no assignment", {}, Day(-40), {}, {}, {}, false},
        {"assigned in the future", Day(5), {}, {}, -5, 30, false},
    };
    int Id = 0;
    QList<int> DueIds;
    for (const TCase& C : Cases) {
        QVariantMap V;
        if (C.Assigned)
            V["DateTimeAssigned"] = *C.Assigned;
        if (C.Status)
            V["DateTimeStatus"] = *C.Status;
        if (C.Closed)
            V["DateClosed"] = *C.Closed;
        AddClaim(++Id, V);
        if (C.Due)
            DueIds << Id;
    }
    TOrganizerForm& O = Open();
    ASSERT_EQ(O.ViewComboBox->currentIndex(), ovAllClaims);
    TTable& T = *O.ClaimTable;
    ASSERT_EQ(T.RecordCount(), int(std::size(Cases)));
    T.First();
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TField& Age = T.FieldByName("Age");
        TField& Days = T.FieldByName("DaysTillStatus");
        EXPECT_EQ(Age.IsNull(), !C.Age.has_value());
        if (C.Age) {
            EXPECT_EQ(Age.AsInteger(), *C.Age);
        }
        EXPECT_EQ(Days.IsNull(), !C.DaysTillStatus.has_value());
        if (C.DaysTillStatus) {
            EXPECT_EQ(Days.AsInteger(), *C.DaysTillStatus);
        }
        T.Next();
    }
    SelectView(O, ovStatusDue);
    EXPECT_EQ(Ids(O), DueIds);
}

TEST_F(OrganizerTest, TheSevenViews)
{
    // 1: open, nothing done yet; 2: new assignment, contacted, appointment
    // set; 3: closed; 4: open, contacted, no appointment, status due;
    // 5: open, Accessed blank (not a new claim).
    AddClaim(1, {{"DateTimeAssigned", Day(-3)}, {"Accessed", true}});
    AddClaim(2,
             {{"DateTimeAssigned", Day(-1)},
              {"DateTimeContacted", Day(-1)},
              {"DateTimeAppointment", Day(2)},
              {"Accessed", false}});
    AddClaim(3,
             {{"DateTimeAssigned", Day(-60)},
              {"DateTimeContacted", Day(-59)},
              {"DateTimeAppointment", Day(-58)},
              {"DateClosed", Day(-5)},
              {"Accessed", true}});
    AddClaim(4, {{"DateTimeAssigned", Day(-30)}, {"DateTimeContacted", Day(-29)}, {"Accessed", true}});
    AddClaim(5, {{"DateTimeContacted", Day(-2)}, {"DateTimeAppointment", Day(-1)}});
    TOrganizerForm& O = Open();
    const QList<QList<int>> Expected = {
        {1, 2, 3, 4, 5}, {1, 2, 4, 5}, {1}, {1, 4}, {4}, {3}, {2},
    };
    const QStringList Items = {"All Claims",
                               "Open Claims",
                               "Open Claims (No Contact)",
                               "Open Claims (No Appointment)",
                               "Open Claims (Status Due)",
                               "Closed Claims",
                               "New Claims"};
    ASSERT_EQ(O.ViewComboBox->count(), 7);
    for (int View = 0; View < 7; ++View) {
        SCOPED_TRACE(View);
        EXPECT_EQ(O.ViewComboBox->itemText(View), Items[View]);
        SelectView(O, View);
        EXPECT_EQ(Ids(O), Expected[View]);
        EXPECT_EQ(O.ClaimDBGrid->model()->rowCount(), Expected[View].size());
    }
    SelectView(O, ovAllClaims);
    EXPECT_FALSE(O.ClaimTable->Filtered());
}

TEST_F(OrganizerTest, TheAlarmBlinksUntilClickedThenShowsTheDueClaims)
{
    AddClaim(1, {{"DateTimeAssigned", Day(-2)}});
    AddClaim(2, {{"DateTimeAssigned", Day(-25)}});
    TOrganizerForm& O = Open();
    EXPECT_EQ(O.ViewComboBox->currentIndex(), ovAllClaims);
    EXPECT_EQ(O.ClaimTable->RecordCount(), 2);
    EXPECT_TRUE(O.AlarmBtn->isEnabled());
    EXPECT_TRUE(O.AnimateTimer->isActive());
    EXPECT_EQ(O.AnimateTimer->interval(), 1000);
    EXPECT_EQ(O.AlarmBtn->ImageIndex(), tiAlarm);

    ASSERT_TRUE(WaitUntil([&] { return O.AlarmBtn->ImageIndex() == tiAlarmFlash; }, 2500));
    EXPECT_TRUE(O.AlarmBtn->Marked());
    O.AnimateTimerTimer();
    EXPECT_EQ(O.AlarmBtn->ImageIndex(), tiAlarm);
    EXPECT_FALSE(O.AlarmBtn->Marked());
    O.AnimateTimerTimer();

    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtInformation, "There are claims with status due.", {mbOK}, mrOk);
        O.AlarmBtn->click();
    }
    EXPECT_FALSE(O.AnimateTimer->isActive());
    EXPECT_FALSE(O.AlarmBtn->isEnabled());
    EXPECT_FALSE(O.AlarmBtn->Marked());
    EXPECT_EQ(O.AlarmBtn->ImageIndex(), tiAlarmFlash) << "the picture stays on its frame";
    EXPECT_EQ(O.ViewComboBox->currentIndex(), ovStatusDue);
    EXPECT_EQ(Ids(O), QList<int>{2});

    // The condition is not looked at again while the organizer stays open.
    AddClaim(3, {{"DateTimeAssigned", Day(-40)}});
    O.DoActivate();
    EXPECT_FALSE(O.AlarmBtn->isEnabled());
}

TEST_F(OrganizerTest, NoDueClaimNoAlarm)
{
    AddClaim(1, {{"DateTimeAssigned", Day(-19)}});
    AddClaim(2, {{"DateTimeAssigned", Day(-40)}, {"DateClosed", Day(-1)}});
    TOrganizerForm& O = Open();
    EXPECT_FALSE(O.AlarmBtn->isEnabled());
    EXPECT_FALSE(O.AnimateTimer->isActive());
    EXPECT_EQ(O.ClaimTable->RecordCount(), 2);
}

TEST_F(OrganizerTest, SelectionIsInListOrderAndAViewChangeClearsIt)
{
    for (int Id = 1; Id <= 4; ++Id)
        AddClaim(Id, {{"DateTimeAssigned", Day(-Id)}});
    TOrganizerForm& O = Open();
    TDBGrid& G = *O.ClaimDBGrid;
    G.resize(700, 300);
    auto Click = [&](int Row, Qt::KeyboardModifiers Mods) {
        const QRect R = G.visualRect(G.model()->index(Row, 0));
        QTest::mouseClick(G.viewport(), Qt::LeftButton, Mods, R.center());
    };
    auto SelectedIds = [&] {
        QList<int> Ids;
        for (const TBookmark& B : G.SelectedRows().InOrder()) {
            O.ClaimTable->GotoBookmark(B);
            Ids << O.ClaimTable->FieldByName("ClaimId").AsInteger();
        }
        return Ids;
    };
    Click(2, Qt::NoModifier);
    EXPECT_EQ(O.ClaimTable->FieldByName("ClaimId").AsInteger(), 3) << "a click makes the row current";
    Click(3, Qt::ControlModifier);
    Click(0, Qt::ControlModifier);
    EXPECT_EQ(SelectedIds(), (QList<int>{1, 3, 4})) << "list order, whatever the order of the clicks";
    Click(2, Qt::ControlModifier);
    EXPECT_EQ(SelectedIds(), (QList<int>{1, 4}));
    Click(1, Qt::NoModifier);
    EXPECT_EQ(SelectedIds(), QList<int>{2});
    Click(3, Qt::ControlModifier);
    ASSERT_EQ(G.SelectedRows().Count(), 2);

    SelectView(O, ovOpenClaims);
    EXPECT_EQ(G.SelectedRows().Count(), 0);

    // A row taken out of the selection stays current but does not look
    // selected: only its focused cell is marked.
    G.setFocus();
    ASSERT_TRUE(WaitUntil([&] { return G.hasFocus(); }, 1000));
    Click(2, Qt::NoModifier);
    Click(2, Qt::ControlModifier);
    ASSERT_EQ(G.SelectedRows().Count(), 0);
    EXPECT_EQ(O.ClaimTable->FieldByName("ClaimId").AsInteger(), 3);
    EXPECT_TRUE(G.model()->index(2, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(G.model()->index(2, 3).data(Qt::BackgroundRole).isValid());
}

TEST_F(OrganizerTest, ListColumnsAndActivationRefresh)
{
    AddClaim(1, {{"DateTimeAssigned", Day(-2)}, {"ClaimNumber", "CN-1"}});
    AddClaim(2, {{"DateTimeAssigned", Day(-1)}});
    TOrganizerForm& O = Open();
    EXPECT_EQ(O.Caption(), "Organizer");
    QAbstractItemModel& M = *O.ClaimDBGrid->model();
    QStringList Titles;
    for (int C = 0; C < M.columnCount(); ++C)
        Titles << M.headerData(C, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(Titles,
              (QStringList{"File Number", "Claim Number", "Last Name", "First Name", "Assigned", "Contacted",
                           "Closed", "Age", "Days Till Status"}));
    EXPECT_EQ(M.data(M.index(0, 0), Qt::DisplayRole).toString(), "F1");
    EXPECT_EQ(M.data(M.index(0, 1), Qt::DisplayRole).toString(), "CN-1");
    EXPECT_EQ(M.data(M.index(1, 7), Qt::DisplayRole).toString(), "1");

    O.ClaimTable->Last();
    AddClaim(3);
    {
        TTable T;
        T.SetDatabaseName("Shared");
        T.SetTableName("Claim");
        T.Open();
        ASSERT_TRUE(T.Locate("ClaimId", 1));
        T.Edit();
        T.FieldByName("LastName").SetAsString("Saved Elsewhere");
        T.Post();
    }
    O.DoActivate();
    EXPECT_EQ(O.ClaimTable->RecordCount(), 3);
    EXPECT_EQ(O.ClaimTable->FieldByName("ClaimId").AsInteger(), 2) << "the current row stays";
    EXPECT_EQ(M.rowCount(), 3);
    EXPECT_EQ(M.data(M.index(0, 2), Qt::DisplayRole).toString(), "Saved Elsewhere");
}

TEST_F(OrganizerTest, PlacementIsKeptUnderItsClassName)
{
    TOrganizerForm& O = Open();
    O.SetBoundsRect(QRect(30, 40, 500, 300));
    O.Close();
    ASSERT_TRUE(WaitUntil([&] { return Organizer() == nullptr; }));
    ASSERT_TRUE(AppRegistry->OpenAppKey("WindowStates\\TOrganizerForm", false, true));
    AppRegistry->CloseKey();
    Main->FileOrganizer->trigger();
    ASSERT_NE(Organizer(), nullptr);
    EXPECT_EQ(Organizer()->BoundsRect().topLeft(), QPoint(30, 40));
}

TEST_F(OrganizerTest, TheStatusDueViewFollowsTheDateAcrossMidnight)
{
    AddClaim(1, {{"DateTimeAssigned", Day(-19)}});
    TOrganizerForm& O = Open();
    SelectView(O, ovStatusDue);
    EXPECT_EQ(Ids(O), QList<int>{});

    // Left open overnight: coming back to it the claim is due.
    Clock->Clock().Advance(24 * 3600);
    O.DoActivate();
    EXPECT_EQ(Ids(O), QList<int>{1});
    EXPECT_EQ(O.ClaimTable->FieldByName("DaysTillStatus").AsInteger(), 5);
}

// The columns are sized from the font, their titles and the dates' display
// form, wider than their character counts: the organizer opens as wide as
// they are, the frame makes room for it on its first start as far as the
// screen allows, and a stored frame is left as it is.
namespace {

bool FitsItsArea(TMainForm& Main, TOrganizerForm& O)
{
    return O.Window()->geometry().right() < Main.MdiArea()->viewport()->width();
}

}  // namespace

// (The display tests see the frame grow on a wide screen.)
TEST_F(OrganizerTest, OnANarrowScreenTheOrganizerKeepsInsideTheFrame)
{
    TOrganizerForm& O = Open();
    const QRect Screen = Main->screen()->availableGeometry();
    ASSERT_GT(O.ClaimDBGrid->ColumnsWidth(), Screen.width()) << "the case needs a narrow screen";
    EXPECT_EQ(Main->width(), 1000) << "no room to grow";
    EXPECT_TRUE(FitsItsArea(*Main, O)) << "cut by the frame";
    EXPECT_GT(O.ClaimDBGrid->horizontalScrollBar()->maximum(), 0);
}

TEST_F(OrganizerTest, InAFramePlacedWideEveryColumnShowsWhole)
{
    AddClaim(1, {{"DateTimeAssigned", Day(-3, 22)}, {"DateTimeContacted", Day(-2, 22)}});
    ASSERT_TRUE(AppRegistry->OpenAppKey("WindowStates\\TMainForm", true, true));
    for (const char* Name : {"MinLeft", "MinTop", "MaxLeft", "MaxTop"})
        AppRegistry->WriteInteger(Name, -1);
    AppRegistry->WriteInteger("NormalLeft", 0);
    AppRegistry->WriteInteger("NormalTop", 0);
    AppRegistry->WriteInteger("NormalRight", 1600);
    AppRegistry->WriteInteger("NormalBottom", 700);
    AppRegistry->WriteInteger("State", 0);
    AppRegistry->CloseKey();
    TOrganizerForm& O = Open();
    EXPECT_EQ(Main->width(), 1600) << "a stored frame keeps its size";
    EXPECT_TRUE(FitsItsArea(*Main, O));
    TDBGrid& G = *O.ClaimDBGrid;
    ASSERT_TRUE(WaitUntil([&] { return G.isVisible() && G.viewport()->width() > 0; }));
    EXPECT_TRUE(WaitUntil([&] { return G.horizontalScrollBar()->maximum() == 0; }))
        << "a scroll bar over " << G.horizontalScrollBar()->maximum() << " pixels";
    const QHeaderView& Titles = *G.horizontalHeader();
    const int Last = Titles.count() - 1;
    EXPECT_LE(Titles.sectionViewportPosition(Last) + Titles.sectionSize(Last), G.viewport()->width());
}
