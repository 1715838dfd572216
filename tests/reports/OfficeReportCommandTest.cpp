#include "ClaimReportsFixture.h"

#include "platform/sys/FormatSettings.h"
#include "platform/report/ReportCapture.h"
#include "reports/AptOpt.h"
#include "reports/AptRpt.h"
#include "reports/EventRpt.h"
#include "reports/EventRptOptions.h"
#include "reports/ProgressRpt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The organizer's three report items: dialog, report, nothing left behind.

namespace {

class OfficeReportCommandTest : public TClaimReportsTest {
protected:
    TFormatSettingsOverride Regional{TFormatSettings::USDefaults()};
    TReportCapture Pages;

    void SetUp() override
    {
        TClaimReportsTest::SetUp();
        AddClaim("Shared", 1,
                 {{"DateTimeInspected", At(2026, 6, 10, 15, 30)},
                  {"DateTimeAssigned", At(2026, 6, 1)},
                  {"DateTimeAppointment", At(2026, 6, 16, 10)}});
        AddClaim("Shared", 2, {{"DateTimeAppointment", At(2026, 6, 15, 8)}});
    }
};

}  // namespace

TEST_F(OfficeReportCommandTest, EventReportAsksForTheDayAndCancelPrintsNothing)
{
    WhenModalShown([](QWidget* W) {
        auto* F = qobject_cast<TEventRptOptionsForm*>(W);
        ASSERT_NE(F, nullptr);
        F->CancelBtn->click();
    });
    ShowEventReport();
    EXPECT_TRUE(Pages.Documents.empty());

    WhenModalShown([](QWidget* W) {
        auto* F = qobject_cast<TEventRptOptionsForm*>(W);
        ASSERT_NE(F, nullptr);
        F->DateEdit->setText("6/10/2026");
        F->OkBtn->click();
    });
    ShowEventReport();
    ASSERT_EQ(Pages.Documents.size(), 1u);
    EXPECT_EQ(TextsOf(Pages.Last(), "FileNumberText"), QStringList({"F1"}));
    for (QWidget* W : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TEventRptOptionsForm*>(W), nullptr) << "the dialog is freed";
}

TEST_F(OfficeReportCommandTest, ProgressReportRunsWithoutDialog)
{
    ShowProgressReport();
    ASSERT_EQ(Pages.Documents.size(), 1u);
    EXPECT_EQ(TextsOf(Pages.Last(), "FileNumberText"), QStringList({"F1", "F2"}));
    EXPECT_EQ(TextsOf(Pages.Last(), "AgeText"), QStringList({"14"}));
}

TEST_F(OfficeReportCommandTest, AppointmentReportOfTomorrow)
{
    WhenModalShown([](QWidget* W) {
        auto* F = qobject_cast<TAptOptForm*>(W);
        ASSERT_NE(F, nullptr);
        F->TomorrowRadioButton->click();
        F->OkBtn->click();
    });
    ShowAppointmentReport();
    ASSERT_EQ(Pages.Documents.size(), 1u);
    EXPECT_EQ(TextsOf(Pages.Last(), "FileNumberText"), QStringList({"F1"}));
}
