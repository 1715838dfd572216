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
    const struct {
        const char *Name, *Caption, *Field, *Format;
    } Right[] = {{"Assigned", "Date Adjuster Received Assignment", "DateTimeAssigned", "mm/dd/yy"},
                 {"LastStatus", "Last Status Report", "DateTimeLastStatus", ""},
                 {"Anticipated", "Projected Closing Date", "DateTimeAnticipated", "mm/dd/yy"},
                 {"PAInvolved", "Public Adjuster Involved", "PAInvolved", "Yes;No"}};
    for (int I = 0; I < 4; ++I) {
        const TMicrons Y = T0 + I * Row;
        AddLabel(H, QLatin1String(Right[I].Name) + QStringLiteral("Label"), QLatin1String(Right[I].Caption),
                 ColumnRule + MM(2), Y, MM(75));
        AddText(H, QLatin1String(Right[I].Name) + QStringLiteral("Text"), P, QLatin1String(Right[I].Field),
                ColumnRule + MM(77), Y, MM(39), {}, QLatin1String(Right[I].Format));
    }
    AddHLine(H, QStringLiteral("ActivityRule"), 0, MM(40.2), Width);
    AddLabel(H, QStringLiteral("ActivityLabel"), QStringLiteral("Activity"), 0, MM(41.5), MM(40), {12, true});
    const TMicrons Box = MM(47);
    AddBox(H, QStringLiteral("HeadingBox"), 0, Box, Width, MM(6.7));
    AddVLine(H, QStringLiteral("HeadingRule"), CellRule, Box, MM(6.7));
    AddLabel(H, QStringLiteral("DateTimeHeading"), QStringLiteral("Date/Time"), MM(1.5), Box + MM(0.8),
             MM(42));
    AddLabel(H, QStringLiteral("ActivityHeading"), QStringLiteral("Activity"), CellRule + MM(1.5),
             Box + MM(0.8), MM(140));

    TppBand& D = StatusReport.Detail();
    D.DataPipeline = &Activity.Pipeline;
    D.Height = MM(7.7);
    D.PrintHeight = phDynamic;
    AddText(D, QStringLiteral("ActivityDateTimeText"), Activity.Pipeline, QStringLiteral("ActivityDateTime"),
            MM(1.5), MM(1), MM(42), {10}, QStringLiteral("m/d/yy h:nn:ss AM/PM"));
    AddMemo(D, QStringLiteral("ActivityDescriptionMemo"), Activity.Pipeline,
            QStringLiteral("ActivityDescription"), CellRule + MM(1.5), MM(1), MM(139.4), MM(5.6), {10});
    for (auto [Name, Left] : {std::pair{"LeftRule", TMicrons(0)}, std::pair{"CellRule", CellRule},
                              std::pair{"RightRule", Width}}) {
        TppLine& L = AddVLine(D, QLatin1String(Name), Left, 0, MM(7.7));
        L.StretchWithParent = true;
        L.ReprintOnOverFlow = true;
    }
    TppLine& Bottom = D.Add<TppLine>(QStringLiteral("BottomRule"));
    Bottom.Position = lpBottom;
    Bottom.SetBounds(0, 0, Width, MM(7.7));
    Bottom.StretchWithParent = true;
    Bottom.ReprintOnOverFlow = true;

    TppBand& F = G.Footer();
    F.Height = MM(25.9);
    F.PrintHeight = phDynamic;
    const TItemFont Bold10{10, true};
    AddLabel(F, QStringLiteral("CommentsLabel"), QStringLiteral("Comments:"), 0, MM(2), MM(20), Bold10);
    AddLabel(F, QStringLiteral("CommentsLine1"),
             QStringLiteral("Explain any changes in reserve amounts.  Explain what remains to be done."),
             MM(21), MM(2), MM(169.5), Bold10);
    AddMemo(F, QStringLiteral("StatusCommentsMemo"), P, QStringLiteral("StatusComments"), 0,
            MM(3) + LineHeight(10), Width, MM(10));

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
