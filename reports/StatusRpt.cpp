#include "reports/StatusRpt.h"

#include "reports/RptLayout.h"

namespace {

constexpr TMicrons Width = MM(190.5);
constexpr TMicrons ColumnRule = MM(74.6);
constexpr TMicrons CellRule = MM(44.5);

}  // namespace

TStatusReportForm::TStatusReportForm(QWidget* Owner)
    : TReportForm(Owner),
      Activity(QStringLiteral("Activity"), QStringLiteral("ClaimDateTimeIndex"), Claim.ClaimDataSource,
               Claim.ClaimPipeline, QStringLiteral("ActivityPipeline"))
{
    Claim.DeclareFields({QStringLiteral("ClaimId"),
                         QStringLiteral("ClaimNumber"),
                         QStringLiteral("FileNumber"),
                         QStringLiteral("DeskCode"),
                         QStringLiteral("FirstName"),
                         QStringLiteral("LastName"),
                         QStringLiteral("DateTimeStatus"),
                         QStringLiteral("DateTimeAssigned"),
                         QStringLiteral("DateTimeLastStatus"),
                         QStringLiteral("DateTimeAnticipated"),
                         QStringLiteral("BuildingRevised"),
                         QStringLiteral("BuildingReserve"),
                         QStringLiteral("ContentsRevised"),
                         QStringLiteral("ContentsReserve"),
                         QStringLiteral("ALERevised"),
                         QStringLiteral("ALEReserve"),
                         QStringLiteral("PAInvolved"),
                         QStringLiteral("StatusComments"),
                         QStringLiteral("Adjuster"),
                         QStringLiteral("AdjusterCode")});
    ClaimTable.OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    Activity.DeclareFields({QStringLiteral("ClaimId"), QStringLiteral("ActivityId"),
                            QStringLiteral("ActivityDateTime"), QStringLiteral("ActivityDescription")});
    StatusReport.DataPipeline = &Claim.ClaimPipeline;
    PrepareReport(StatusReport);
    TppBDEPipeline& P = Claim.ClaimPipeline;
    ppLabel1 = &AddClaimHeading(StatusReport, P, QStringLiteral("Status Report"),
                                QStringLiteral("DateTimeStatus"));

    TppGroup& G = StatusReport.AddGroup(QStringLiteral("ActivityGroup"));
    G.DataPipeline = &Activity.Pipeline;
    G.BreakName = QStringLiteral("ClaimId");
    G.ReprintOnSubsequentPage = false;

    TppBand& H = G.Header();
    H.Height = MM(53.7);
    H.PrintHeight = phDynamic;
    AddHLine(H, QStringLiteral("TopRule"), 0, 0, Width);
    AddVLine(H, QStringLiteral("ColumnRule"), ColumnRule, 0, MM(40.2));
    const TMicrons Row = MM(7.5);
    const TMicrons T0 = MM(2);
    AddLabel(H, QStringLiteral("ChangedHeading"), QStringLiteral("Changed"), MM(30), T0, MM(18), {10, true});
    AddLabel(H, QStringLiteral("ReserveHeading"), QStringLiteral("Reserve"), MM(48), T0, MM(25), {12, true},
             taRightJustify);
    const struct {
        const char *Name, *Caption, *Flag, *Field, *Format;
    } Left[] = {{"Building", "Dwelling / APS", "BuildingRevised", "BuildingReserve", ""},
                {"Contents", "Contents", "ContentsRevised", "ContentsReserve", "$#,0.00;-$#,0.00"},
                {"ALE", "ALE", "ALERevised", "ALEReserve", ""}};
    for (int I = 0; I < 3; ++I) {
        const TMicrons Y = T0 + (I + 1) * Row;
        const QString N = QLatin1String(Left[I].Name);
        AddLabel(H, N + QStringLiteral("Label"), QLatin1String(Left[I].Caption), 0, Y, MM(30));
        AddCheckBox(H, N + QStringLiteral("RevisedCheckBox"), P, QLatin1String(Left[I].Flag), MM(35), Y);
        AddText(H, N + QStringLiteral("ReserveText"), P, QLatin1String(Left[I].Field), MM(43), Y, MM(30), {},
                QLatin1String(Left[I].Format), taRightJustify);
    }
    const TMicrons CaptionLeft = ColumnRule + MM(2), FieldLeft = ColumnRule + MM(77);
    AddCaptionedFields(H, P,
                       {{"Assigned", "Date Adjuster Received Assignment", "DateTimeAssigned", "mm/dd/yy"}},
                       CaptionLeft, T0, Row, MM(75), FieldLeft, MM(39));
    // The last report's date with its time: in 10 point, as the activities'
    // times, so that a date and time such as 12/28/2024 10:45:00 PM fits.
    AddLabel(H, QStringLiteral("LastStatusLabel"), QStringLiteral("Last Status Report"), CaptionLeft,
             T0 + Row, MM(75));
    AddText(H, QStringLiteral("LastStatusText"), P, QStringLiteral("DateTimeLastStatus"), FieldLeft,
            T0 + Row + LineHeight(12) - LineHeight(10), Width - FieldLeft, {10});
    AddCaptionedFields(H, P,
                       {{"Anticipated", "Projected Closing Date", "DateTimeAnticipated", "mm/dd/yy"},
                        {"PAInvolved", "Public Adjuster Involved", "PAInvolved", "Yes;No"}},
                       CaptionLeft, T0 + 2 * Row, Row, MM(75), FieldLeft, MM(39));
    AddHLine(H, QStringLiteral("ActivityRule"), 0, MM(40.2), Width);
    AddLabel(H, QStringLiteral("ActivityLabel"), QStringLiteral("Activity"), 0, MM(41.5), MM(40), {12, true});
    AddActivityHeading(H, MM(47), MM(6.7), MM(0.8), CellRule, Width);

    TppBand& D = StatusReport.Detail();
    D.DataPipeline = &Activity.Pipeline;
    D.Height = MM(7.7);
    D.PrintHeight = phDynamic;
    AddText(D, QStringLiteral("ActivityDateTimeText"), Activity.Pipeline, QStringLiteral("ActivityDateTime"),
            MM(1.5), MM(1), MM(42), {10}, QStringLiteral("m/d/yy h:nn:ss AM/PM"));
    AddMemo(D, QStringLiteral("ActivityDescriptionMemo"), Activity.Pipeline,
            QStringLiteral("ActivityDescription"), CellRule + MM(1.5), MM(1), MM(139.4), MM(5.6), {10});
    AddActivityRules(D, CellRule, Width);

    TppBand& F = G.Footer();
    F.Height = MM(25.9);
    F.PrintHeight = phDynamic;
    AddComments(F, P, QStringLiteral("StatusComments"), MM(2), Width,
                QStringLiteral("Explain any changes in reserve amounts.  Explain what remains to be done."));

    AddAdjusterBlock(StatusReport, P, true);
}

TStatusReportForm::~TStatusReportForm() = default;

void TStatusReportForm::FormCreate()
{
    ppLabel1->Caption = ReportLetterhead();
}

void TStatusReportForm::ClaimTableCalcFields(TDataSet& D)
{
    CalcInsured(D);
}
