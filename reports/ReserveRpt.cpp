#include "reports/ReserveRpt.h"

#include "reports/RptLayout.h"

namespace {

constexpr TMicrons Width = MM(190.5);
constexpr TMicrons ColumnRule = MM(74.6);

}  // namespace

TReserveReportForm::TReserveReportForm(QWidget* Owner) : TReportForm(Owner)
{
    Claim.DeclareFields(
        {QStringLiteral("ClaimId"), QStringLiteral("ClaimNumber"), QStringLiteral("FileNumber"),
         QStringLiteral("DeskCode"), QStringLiteral("FirstName"), QStringLiteral("LastName"),
         QStringLiteral("DateTimeReserve"), QStringLiteral("DateTimeAssigned"),
         QStringLiteral("DateTimeContacted"), QStringLiteral("DateTimeInspected"),
         QStringLiteral("DateTimeAnticipated"), QStringLiteral("BuildingReserve"),
         QStringLiteral("ContentsReserve"), QStringLiteral("ALEReserve"), QStringLiteral("PAInvolved"),
         QStringLiteral("ReserveComments"), QStringLiteral("Adjuster"), QStringLiteral("AdjusterCode")});
    ClaimTable.OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    ReserveReport.DataPipeline = &Claim.ClaimPipeline;
    PrepareReport(ReserveReport);
    TppBDEPipeline& P = Claim.ClaimPipeline;
    ppLabel1 = &AddClaimHeading(ReserveReport, P, QStringLiteral("Reserve Form"),
                                QStringLiteral("DateTimeReserve"));

    TppBand& D = ReserveReport.Detail();
    D.Height = MM(67.2);
    D.PrintHeight = phDynamic;
    AddHLine(D, QStringLiteral("TopRule"), 0, 0, Width);
    AddVLine(D, QStringLiteral("ColumnRule"), ColumnRule, 0, MM(40.2));
    const TMicrons Row = MM(7.5);
    const TMicrons T0 = MM(2);
    AddLabel(D, QStringLiteral("RecommendedLabel"), QStringLiteral("Recommended Reserve"), 0, T0, MM(70),
             {12, true, true});
    AddLabel(D, QStringLiteral("BuildingLabel"), QStringLiteral("Dwelling / APS"), 0, T0 + Row, MM(35));
    AddText(D, QStringLiteral("BuildingReserveText"), P, QStringLiteral("BuildingReserve"), MM(36), T0 + Row,
            MM(36), {}, QString(), taRightJustify);
    AddLabel(D, QStringLiteral("ContentsLabel"), QStringLiteral("Contents"), 0, T0 + 2 * Row, MM(35));
    AddText(D, QStringLiteral("ContentsReserveText"), P, QStringLiteral("ContentsReserve"), MM(36),
            T0 + 2 * Row, MM(36), {}, QLatin1String(MoneyFormat), taRightJustify);
    AddLabel(D, QStringLiteral("ALELabel"), QStringLiteral("ALE"), 0, T0 + 4 * Row, MM(35));
    AddText(D, QStringLiteral("ALEReserveText"), P, QStringLiteral("ALEReserve"), MM(36), T0 + 4 * Row,
            MM(36), {}, QString(), taRightJustify);
    AddCaptionedFields(D, P,
                       {{"Assigned", "Date Adjuster Received Assignment", "DateTimeAssigned", "mm/dd/yy"},
                        {"Contacted", "Date Insured Contacted", "DateTimeContacted", "mm/dd/yy"},
                        {"Inspected", "Date Loss Inspected", "DateTimeInspected", "mm/dd/yy"},
                        {"Anticipated", "Projected Closing Date", "DateTimeAnticipated", "mm/dd/yy"},
                        {"PAInvolved", "Public Adjuster Involved", "PAInvolved", "Yes;No"}},
                       ColumnRule + MM(2), T0, Row, MM(85), ColumnRule + MM(89), MM(26));
    AddHLine(D, QStringLiteral("CommentsRule"), 0, MM(40.2), Width);
    AddComments(
        D, P, QStringLiteral("ReserveComments"), MM(42), Width,
        QStringLiteral("Required over $5000.  If reserve is less than $10,000, give a brief description of "
                       "findings."),
        QStringLiteral("If reserve is more than $10,000 list major components of damage."));

    AddAdjusterBlock(ReserveReport, P, true);
}

TReserveReportForm::~TReserveReportForm() = default;

void TReserveReportForm::FormCreate()
{
    ppLabel1->Caption = ReportLetterhead();
}

void TReserveReportForm::ClaimTableCalcFields(TDataSet& D)
{
    CalcInsured(D);
}
