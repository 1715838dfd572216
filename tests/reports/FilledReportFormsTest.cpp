#include "ClaimReportsFixture.h"

#include "platform/report/Report.h"
#include "platform/report/ReportLayoutContext.h"
#include "platform/sys/FormatSettings.h"
#include "reports/ActivityRpt.h"
#include "reports/AdvanceRpt.h"
#include "reports/AptRpt.h"
#include "reports/BillingRpt.h"
#include "reports/EventRpt.h"
#include "reports/ProgressRpt.h"
#include "reports/ProofRpt.h"
#include "reports/RCProofRpt.h"
#include "reports/ReserveRpt.h"
#include "reports/StatusRpt.h"

// A claim filled as an adjuster fills it, with the widest dates and times
// of the year: no printed line of a claim form may be cut by its box.

namespace {

class FilledReportFormsTest : public TClaimReportsTest {
protected:
    TFormatSettingsOverride Regional{TFormatSettings::USDefaults()};

    void SetUp() override
    {
        TClaimReportsTest::SetUp();
        const double Late = At(2026, 12, 28, 22, 45);
        QVariantMap V = {{"FirstName", "Margaret and Theodore"},
                         {"LastName", "Whitfield"},
                         {"ClaimNumber", "HO-2026-0031877"},
                         {"AdjusterCode", "DR7"},
                         {"Adjuster", "Dana Reyes"},
                         {"DeskCode", "CAT-4"},
                         {"Carrier", "Prairie Mutual Fire and Casualty"},
                         {"CarrierLocation", "Oklahoma City, OK"},
                         {"PolicyNumber", "HP-77120934"},
                         {"Agent", "Harlan Bixby Insurance"},
                         {"AgentLocation", "Broken Arrow, OK"},
                         {"LossType", "Wind"},
                         {"InsuredPerils", "Fire, wind and hail"},
                         {"InsuredInterest", "Owners"},
                         {"PAInvolved", false},
                         {"BuildingRevised", true},
                         {"Mortgagee", "First Prairie Bank"},
                         {"OtherPayee", "Ridge Roofing"},
                         {"BillingName", "Dana Reyes Adjusting"},
                         {"BillingAddress1", "200 Oak Ave"},
                         {"BillingCity", "Tulsa"},
                         {"BillingState", "OK"},
                         {"BillingPostalCode", "74103"},
                         {"BillingTaxId", "73-0000000"},
                         {"MiscDescription", "Ladder assist"},
                         {"Photos", 125},
                         {"Mileage", 1320.0},
                         {"MileageDeduction", 50.0},
                         {"MileageRate", 0.52},
                         {"Subrogation", true},
                         {"SubroName", "Cottonwood Ridge Homeowners Association"},
                         {"SubroWorkPhone", "(918) 555-0142"},
                         {"SubroHomePhone", "(918) 555-0199"},
                         {"SubroCarrier", "Great Plains Casualty Company of Oklahoma"},
                         {"SubroPolicyNumber", "GP-4471-0093-01"},
                         {"SubroCarrierPhone", "(800) 555-0110"}};
        for (const char* F :
             {"DateTimeAssigned", "DateTimeContacted", "DateTimeInspected", "DateTimeAnticipated",
              "DateTimeReserve", "DateTimeStatus", "DateTimeLastStatus", "DateTimeAdvance", "DateTimeLoss",
              "DateInception", "DateExpiration"})
            V[QLatin1String(F)] = Late;
        for (const char* F : {"FinalBldIns",
                              "FinalCntIns",
                              "FinalALEIns",
                              "FinalBldMtg",
                              "FinalBldOth",
                              "FinalCntOth",
                              "LossAmount",
                              "CoverageAmount",
                              "RCV",
                              "ACV",
                              "TotalInsurance",
                              "BuildingReserve",
                              "ContentsReserve",
                              "ALEReserve",
                              "AdvanceBldIns",
                              "AdvanceCntIns",
                              "AdvanceALEIns",
                              "AdvanceBldMtg",
                              "AdvanceBldOth",
                              "AdvanceCntOth",
                              "CompanyBilling",
                              "AdjusterBilling",
                              "PhotoBilling",
                              "MileageBilling",
                              "MiscBilling"})
            V[QLatin1String(F)] = 88888.88;
        AddClaim("Local", 7, V);
        V["DateTimeAppointment"] = Late;
        V["DateTimeAssigned"] = At(2026, 1, 2, 22, 45);
        V["InitialReserve"] = 88888.88;
        AddClaim("Shared", 7, V);
        AddActivity("Local", 7, 1, Late, QStringLiteral("Inspected the roof."));
    }

    // Every text line wider than its box, with its form and component.
    static QStringList CutLines(const QString& Form, const TReportDocument& D)
    {
        QStringList Cut;
        for (const TReportPage& Page : D.Pages)
            for (const TDrawItem& I : Page.Items)
                if (I.Kind == dkText && TReportLayoutContext::TextWidth(I.Font, I.Text) > I.Rect.Width)
                    Cut << QStringLiteral("%1 %2: \"%3\"").arg(Form, I.ComponentName, I.Text);
        return Cut;
    }
};

}  // namespace

TEST_F(FilledReportFormsTest, NoLineOfAClaimFormIsCut)
{
    QStringList Cut;
    {
        auto F = TReportForm::Create<TActivityReportForm>(nullptr);
        F->ShowPayment = true;
        Cut << CutLines("activity", Capture(F->ActivityReport));
    }
    Cut << CutLines("reserve", Capture(TReportForm::Create<TReserveReportForm>(nullptr)->ReserveReport));
    Cut << CutLines("status", Capture(TReportForm::Create<TStatusReportForm>(nullptr)->StatusReport));
    Cut << CutLines("billing", Capture(TReportForm::Create<TBillingReportForm>(nullptr)->BillingReport));
    Cut << CutLines("advance", Capture(TReportForm::Create<TAdvanceReportForm>(nullptr)->AdvanceReport));
    Cut << CutLines("rc", Capture(TReportForm::Create<TRCProofReportForm>(nullptr)->RCProofReport));
    for (const bool ACV : {false, true}) {
        auto F = TReportForm::Create<TProofReportForm>(nullptr);
        F->SetClaimAsACV(ACV);
        Cut << CutLines("proof", Capture(F->ProofReport));
    }
    EXPECT_TRUE(Cut.isEmpty()) << Cut.join('\n').toStdString();
}

TEST_F(FilledReportFormsTest, NoLineOfAnOfficeReportIsCut)
{
    QStringList Cut;
    {
        auto F = TReportForm::Create<TEventReportForm>(nullptr);
        F->ClaimQuery.ParamByName("Date").SetAsDate(At(2026, 12, 28));
        const TReportDocument D = Capture(F->EventReport);
        ASSERT_TRUE(PageHasText(D, 1, "HO-2026-0031877")) << Dump(D).toStdString();
        Cut << CutLines("event", D);
    }
    {
        const TReportDocument D = Capture(TReportForm::Create<TProgressReportForm>(nullptr)->ProgressReport);
        ASSERT_TRUE(PageHasText(D, 1, "HO-2026-0031877")) << Dump(D).toStdString();
        Cut << CutLines("progress", D);
    }
    {
        auto F = TReportForm::Create<TAptReportForm>(nullptr);
        F->SetAppointmentRange(true, At(2026, 1, 1), 0);
        const TReportDocument D = Capture(F->Report);
        ASSERT_TRUE(PageHasText(D, 1, "HO-2026-0031877")) << Dump(D).toStdString();
        Cut << CutLines("appointments", D);
    }
    EXPECT_TRUE(Cut.isEmpty()) << Cut.join('\n').toStdString();
}
