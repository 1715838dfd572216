#include "WorkspaceFixture.h"

#include "platform/sys/FormatSettings.h"
#include "platform/report/ReportCapture.h"
#include "platform/sys/Clock.h"
#include "reports/AptOpt.h"
#include "reports/EventRptOptions.h"
#include "workspace/Organize.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>

// The organizer's "&Reports" menu runs the three reports over all claims.

namespace {

class OrganizerReportsTest : public TWorkspaceTest {
protected:
    void SetUp() override
    {
        TWorkspaceTest::SetUp();
        Clock = std::make_unique<TClockOverride>(QDateTime(QDate(2026, 6, 15), QTime(10, 30)));
        StartData();
        WriteNormalShutdownInteger(1);
        AddClaim(1,
                 {{"DateTimeAssigned", DayValue(QDate(2026, 6, 5))},
                  {"DateTimeInspected", DayValue(QDate(2026, 6, 15), 9)},
                  {"DateTimeAppointment", DayValue(QDate(2026, 6, 15), 14)}});
        AddClaim(2, {{"DateClosed", DayValue(QDate(2026, 6, 1))}});
        StartMain();
        ASSERT_NE(Organizer(), nullptr);
    }
    void TearDown() override
    {
        TWorkspaceTest::TearDown();
        Clock.reset();
    }

    void Trigger(const char* Item)
    {
        auto* A = Organizer()->ReportsMenu->findChild<QAction*>(QLatin1String(Item));
        ASSERT_NE(A, nullptr) << Item;
        A->trigger();
    }

    std::unique_ptr<TClockOverride> Clock;
    TFormatSettingsOverride Regional{TFormatSettings::USDefaults()};
    TReportCapture Pages;
};

QStringList Files(const TReportDocument& D)
{
    QStringList L;
    for (const auto& [Page, Item] : D.ItemsOf("FileNumberText"))
        L << Item->Text;
    return L;
}

}  // namespace

TEST_F(OrganizerReportsTest, ProgressReportListsTheOpenClaims)
{
    Trigger("ProgressReport1");
    ASSERT_EQ(Pages.Documents.size(), 1u);
    EXPECT_EQ(Files(Pages.Last()), QStringList({"F1"}));
    EXPECT_EQ(Pages.Last().Orientation, poLandscape);
}

TEST_F(OrganizerReportsTest, EventReservesAndAppointmentsAskFirst)
{
    WhenModalShown([](QWidget* W) {
        auto* F = qobject_cast<TEventRptOptionsForm*>(W);
        ASSERT_NE(F, nullptr);
        F->OkBtn->click();  // today, as the dialog proposes
    });
    Trigger("InitialEventReserves1");
    ASSERT_EQ(Pages.Documents.size(), 1u);
    EXPECT_EQ(Files(Pages.Last()), QStringList({"F1"}));

    WhenModalShown([](QWidget* W) {
        auto* F = qobject_cast<TAptOptForm*>(W);
        ASSERT_NE(F, nullptr);
        F->CancelBtn->click();
    });
    Trigger("Appointments1");
    EXPECT_EQ(Pages.Documents.size(), 1u) << "Cancel prints nothing";

    WhenModalShown([](QWidget* W) { qobject_cast<TAptOptForm*>(W)->OkBtn->click(); });
    Trigger("Appointments1");
    ASSERT_EQ(Pages.Documents.size(), 2u);
    EXPECT_EQ(Files(Pages.Last()), QStringList({"F1"}));
}
