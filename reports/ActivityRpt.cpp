#include "reports/ActivityRpt.h"

#include "reports/RptCalc.h"
#include "reports/RptFields.h"
#include "reports/RptLayout.h"

namespace {

const QStringList PayeeColumns{QStringLiteral("BldIns"), QStringLiteral("CntIns"), QStringLiteral("ALEIns"),
                               QStringLiteral("BldMtg"), QStringLiteral("BldOth"), QStringLiteral("CntOth")};

TPayeeAmounts Amounts(const TDataSet& D, const QString& Prefix)
{
    auto A = [&](int I) { return AmountOf(D, Prefix + PayeeColumns[I]); };
    return {A(0), A(1), A(2), A(3), A(4), A(5)};
}

constexpr TMicrons Width = MM(190.5);
constexpr TMicrons CellRule = MM(44.5);

}  // namespace

TActivityReportForm::TActivityReportForm(QWidget* Owner)
    : TReportForm(Owner),
      Activity(QStringLiteral("Activity"), QStringLiteral("ClaimDateTimeIndex"), Claim.ClaimDataSource,
               Claim.ClaimPipeline, QStringLiteral("ActivityPipeline"))
{
    QStringList Names{QStringLiteral("ClaimId"),
                      QStringLiteral("ClaimNumber"),
                      QStringLiteral("FileNumber"),
                      QStringLiteral("AdjusterCode"),
                      QStringLiteral("Adjuster"),
                      QStringLiteral("LastName"),
                      QStringLiteral("FirstName"),
                      QStringLiteral("Salvage"),
                      QStringLiteral("SalvageDescription"),
                      QStringLiteral("Subrogation"),
                      QStringLiteral("SubrogationDescription"),
                      QStringLiteral("Mortgagee"),
                      QStringLiteral("MortgageeVerified")};
    for (const QString& C : PayeeColumns)
        Names << QStringLiteral("Final") + C;
    for (const QString& C : PayeeColumns)
        Names << QStringLiteral("Advance") + C;
    Names << QStringList{QStringLiteral("OtherPayee"),        QStringLiteral("Holdback"),
                         QStringLiteral("HoldbackCnt"),       QStringLiteral("SubroName"),
                         QStringLiteral("SubroWorkPhone"),    QStringLiteral("SubroHomePhone"),
                         QStringLiteral("SubroAddress"),      QStringLiteral("SubroCause"),
                         QStringLiteral("SubroCarrier"),      QStringLiteral("SubroPolicyNumber"),
                         QStringLiteral("SubroCarrierPhone"), QStringLiteral("SubroCarrierAddress")};
    Claim.DeclareFields(Names);
    for (const char* F :
         {"DifBldIns", "DifCntIns", "DifALEIns", "DifIns", "DifBldMtg", "DifMtg", "DifBldOth", "DifCntOth",
          "DifOth", "SupBldIns", "SupBldMtg", "SupBldOth", "SupCntIns", "SupCntOth"})
        ClaimTable.AddCalcField(QLatin1String(F), ftCurrency);
    ClaimTable.AddCalcField(QStringLiteral("SubroCauseContractor"), ftBoolean);
    ClaimTable.AddCalcField(QStringLiteral("SubroCauseProduct"), ftBoolean);
    ClaimTable.OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    Activity.DeclareFields({QStringLiteral("ClaimId"), QStringLiteral("ActivityId"),
                            QStringLiteral("ActivityDateTime"), QStringLiteral("ActivityDescription")});

    ActivityReport.DataPipeline = &Claim.ClaimPipeline;
    PrepareReport(ActivityReport);
    BuildHeader();
    BuildDetail();
    BuildSummary();
}

TActivityReportForm::~TActivityReportForm() = default;

void TActivityReportForm::FormCreate()
{
    ppLabel1->Caption = ReportLetterhead();
}

void TActivityReportForm::BuildHeader()
{
    TppBand& H = ActivityReport.Header();
    H.Height = MM(45.0);
    H.PrintHeight = phDynamic;
    TppBDEPipeline& P = Claim.ClaimPipeline;
    ppLabel1 = &AddCentredLabel(H, QStringLiteral("ppLabel1"), QLatin1String(DefaultLetterhead), 0);
    AddCentredLabel(H, QStringLiteral("TitleLabel"), QStringLiteral("File Activity Sheet"), MM(6.5));
    const TMicrons Row = LineHeight(12) + MM(0.8);
    const TMicrons Top = MM(15);
    AddLabel(H, QStringLiteral("FileNumberLabel"), QStringLiteral("File #"), 0, Top, MM(25));
    AddText(H, QStringLiteral("FileNumberText"), P, QStringLiteral("FileNumber"), MM(26), Top, MM(80),
            {12, true});
    AddLabel(H, QStringLiteral("ClaimNumberLabel"), QStringLiteral("Claim #"), 0, Top + Row, MM(25));
    AddText(H, QStringLiteral("ClaimNumberText"), P, QStringLiteral("ClaimNumber"), MM(26), Top + Row, MM(80),
            {12, true});
    AddLabel(H, QStringLiteral("InsuredLabel"), QStringLiteral("Insured"), 0, Top + 2 * Row, MM(25));
    AddText(H, QStringLiteral("InsuredText"), P, QStringLiteral("Insured"), MM(26), Top + 2 * Row, MM(160),
            {12, true});
    AddActivityHeading(H, MM(37.5), MM(7.5), MM(1), CellRule, Width);
}

void TActivityReportForm::BuildDetail()
{
    TppBand& D = ActivityReport.Detail();
    D.DataPipeline = &Activity.Pipeline;
    D.Height = MM(7.6);
    D.PrintHeight = phDynamic;
    TppDBText& At = AddText(D, QStringLiteral("ActivityDateTimeText"), Activity.Pipeline,
                            QStringLiteral("ActivityDateTime"), MM(1.5), MM(1), MM(42), {12, false},
                            QStringLiteral("m/d/yy h:nn:ss AM/PM"));
    At.Font.Size = 10;
    TppDBMemo& M
        = AddMemo(D, QStringLiteral("ActivityDescriptionMemo"), Activity.Pipeline,
                  QStringLiteral("ActivityDescription"), CellRule + MM(1.5), MM(1), MM(139.4), MM(5.6));
    M.Font.Size = 10;
    AddActivityRules(D, CellRule, Width);
}

void TActivityReportForm::BuildSummary()
{
    TppBand& S = ActivityReport.Summary();
    S.PrintHeight = phDynamic;
    TppBDEPipeline& P = Claim.ClaimPipeline;
    const TMicrons Row = LineHeight(12) + MM(0.8);
    const TMicrons SmallRow = LineHeight(10) + MM(0.6);
    TppComponent* Above = nullptr;
    TMicrons Top = MM(3);
    auto Region = [&](const QString& Name, TMicrons Height) -> TppRegion& {
        TppRegion& R = S.Add<TppRegion>(Name);
        R.SetBounds(0, Top, Width, Height);
        R.ShiftRelativeTo = Above;
        Above = &R;
        Top += Height;
        return R;
    };

    TppRegion& Salvage = Region(QStringLiteral("SalvageRegion"), Row + MM(1));
    AddCheckBox(Salvage, QStringLiteral("SalvageCheckBox"), P, QStringLiteral("Salvage"), 0, Salvage.Top);
    AddLabel(Salvage, QStringLiteral("SalvageLabel"), QStringLiteral("Salvage"), MM(7), Salvage.Top, MM(45));
    AddMemo(Salvage, QStringLiteral("SalvageDescriptionMemo"), P, QStringLiteral("SalvageDescription"),
            MM(54.5), Salvage.Top, MM(136), LineHeight(12));

    TppRegion& Subro = Region(QStringLiteral("SubrogationRegion"), Row + MM(1));
    AddCheckBox(Subro, QStringLiteral("SubrogationCheckBox"), P, QStringLiteral("Subrogation"), 0, Subro.Top);
    AddLabel(Subro, QStringLiteral("SubrogationLabel"), QStringLiteral("Subrogation"), MM(7), Subro.Top,
             MM(45));
    AddMemo(Subro, QStringLiteral("SubrogationDescriptionMemo"), P, QStringLiteral("SubrogationDescription"),
            MM(54.5), Subro.Top, MM(136), LineHeight(12));

    ppRegion6 = &Region(QStringLiteral("ppRegion6"), 6 * SmallRow + MM(2));
    ppRegion6->OnPrint = [this] { ppRegion6Print(); };
    {
        TppRegion& R = *ppRegion6;
        const TItemFont F{10};
        auto L = [&](const char* Name, const char* Caption, TMicrons Left, int Line, TMicrons W) {
            AddLabel(R, QLatin1String(Name), QLatin1String(Caption), Left, R.Top + MM(1) + Line * SmallRow, W,
                     F);
        };
        auto T = [&](const char* Name, const char* Field, TMicrons Left, int Line, TMicrons W) {
            AddText(R, QLatin1String(Name), P, QLatin1String(Field), Left, R.Top + MM(1) + Line * SmallRow, W,
                    F);
        };
        L("AdverseLabel", "Adverse Party Information:", 0, 0, MM(80));
        // The names get the room: a carrier's name runs long, a phone
        // number does not.
        L("SubroNameLabel", "Name:", MM(5), 1, MM(14));
        T("SubroNameText", "SubroName", MM(20), 1, MM(80));
        L("SubroWorkLabel", "Work:", MM(101.5), 1, MM(12));
        T("SubroWorkText", "SubroWorkPhone", MM(116.5), 1, MM(31));
        L("SubroHomeLabel", "Home:", MM(149), 1, MM(12));
        T("SubroHomeText", "SubroHomePhone", MM(161.5), 1, MM(29));
        L("SubroAddressLabel", "Address:", MM(5), 2, MM(14));
        T("SubroAddressText", "SubroAddress", MM(20), 2, MM(170));
        L("SubroCarrierLabel", "Carrier:", MM(5), 3, MM(14));
        T("SubroCarrierText", "SubroCarrier", MM(20), 3, MM(80));
        L("SubroPolicyLabel", "Policy #:", MM(101.5), 3, MM(14));
        T("SubroPolicyText", "SubroPolicyNumber", MM(116.5), 3, MM(31));
        L("SubroPhoneLabel", "Phone:", MM(149), 3, MM(12));
        T("SubroPhoneText", "SubroCarrierPhone", MM(161.5), 3, MM(29));
        L("SubroCarrierAddressLabel", "Address:", MM(5), 4, MM(14));
        T("SubroCarrierAddressText", "SubroCarrierAddress", MM(20), 4, MM(170));
        L("SubroCauseLabel", "Cause:", MM(5), 5, MM(14));
        const TMicrons CauseTop = R.Top + MM(1) + 5 * SmallRow;
        AddCheckBox(R, QStringLiteral("ContractorCheckBox"), P, QStringLiteral("SubroCauseContractor"),
                    MM(20), CauseTop);
        L("ContractorLabel", "Negligence/Contractor Liability", MM(27), 5, MM(70));
        AddCheckBox(R, QStringLiteral("ProductCheckBox"), P, QStringLiteral("SubroCauseProduct"), MM(100),
                    CauseTop);
        L("ProductLabel", "Product Liability", MM(107), 5, MM(50));
    }

    TppRegion& Mtg = Region(QStringLiteral("MortgageeRegion"), Row + MM(1));
    AddCheckBox(Mtg, QStringLiteral("MortgageeVerifiedCheckBox"), P, QStringLiteral("MortgageeVerified"), 0,
                Mtg.Top);
    AddLabel(Mtg, QStringLiteral("MortgageeVerifiedLabel"), QStringLiteral("Mortgagee Verified"), MM(7),
             Mtg.Top, MM(45));
    AddText(Mtg, QStringLiteral("MortgageeText"), P, QStringLiteral("Mortgagee"), MM(54.5), Mtg.Top, MM(136));

    TppRegion& Adj = Region(QStringLiteral("AdjusterRegion"), Row + MM(1));
    AddLabel(Adj, QStringLiteral("AdjusterLabel"), QStringLiteral("Adjuster:"), 0, Adj.Top, MM(25));
    AddText(Adj, QStringLiteral("AdjusterCodeText"), P, QStringLiteral("AdjusterCode"), MM(26), Adj.Top,
            MM(25));
    AddText(Adj, QStringLiteral("AdjusterText"), P, QStringLiteral("Adjuster"), MM(54.5), Adj.Top, MM(136));

    ppRegion5 = &Region(QStringLiteral("ppRegion5"), 6 * Row + MM(2));
    ppRegion5->OnPrint = [this] { ppRegion5Print(); };
    {
        TppRegion& R = *ppRegion5;
        const TMicrons T0 = R.Top + MM(1);
        AddLabel(R, QStringLiteral("SuggestedLabel"), QStringLiteral("Suggested Payments:"), 0, T0, MM(80));
        const TMicrons Cols[] = {MM(50), MM(85), MM(120), MM(155)};
        const char* Heads[] = {"Building", "Contents", "ALE", "Total"};
        for (int C = 0; C < 4; ++C)
            AddLabel(R, QStringLiteral("%1Heading").arg(QLatin1String(Heads[C])), QLatin1String(Heads[C]),
                     Cols[C], T0 + Row, MM(35), {}, taRightJustify);
        struct TRow {
            const char* Label;
            const char* Fields[4];
        };
        const TRow Rows[] = {{"Insured", {"DifBldIns", "DifCntIns", "DifALEIns", "DifIns"}},
                             {"Insured & Mortgagee", {"DifBldMtg", nullptr, nullptr, "DifMtg"}},
                             {"Other", {"DifBldOth", "DifCntOth", nullptr, "DifOth"}}};
        for (int I = 0; I < 3; ++I) {
            const TMicrons Y = T0 + (I + 2) * Row;
            AddLabel(R, QStringLiteral("PaymentRow%1Label").arg(I), QLatin1String(Rows[I].Label), 0, Y,
                     MM(50));
            for (int C = 0; C < 4; ++C)
                if (const char* F = Rows[I].Fields[C])
                    AddText(R, QLatin1String(F) + QStringLiteral("Text"), P, QLatin1String(F), Cols[C], Y,
                            MM(35), {}, QLatin1String(MoneyFormat), taRightJustify, C < 3);
        }
        AddText(R, QStringLiteral("OtherPayeeText"), P, QStringLiteral("OtherPayee"), MM(5), T0 + 5 * Row,
                MM(150));
    }
    S.Height = Top + MM(2);
}

void TActivityReportForm::ppRegion6Print()
{
    ppRegion6->Visible = ClaimTable.FieldByName(QStringLiteral("Subrogation")).AsBoolean();
}

void TActivityReportForm::ppRegion5Print()
{
    ppRegion5->Visible = ShowPayment;
}

void TActivityReportForm::ClaimTableCalcFields(TDataSet& D)
{
    CalcInsured(D);
    const TSuggestedPayments P = SuggestPayments(
        Amounts(D, QStringLiteral("Final")), Amounts(D, QStringLiteral("Advance")),
        AmountOf(D, QStringLiteral("Holdback")), AmountOf(D, QStringLiteral("HoldbackCnt")));
    auto Set = [&D](const char* Name, double V) { D.FieldByName(QLatin1String(Name)).SetAsCurrency(V); };
    Set("DifBldIns", P.DifBldIns);
    Set("DifCntIns", P.DifCntIns);
    Set("DifALEIns", P.DifALEIns);
    Set("DifIns", P.DifIns);
    Set("DifBldMtg", P.DifBldMtg);
    Set("DifMtg", P.DifMtg);
    Set("DifBldOth", P.DifBldOth);
    Set("DifCntOth", P.DifCntOth);
    Set("DifOth", P.DifOth);
    Set("SupBldIns", P.SupBldIns);
    Set("SupBldMtg", P.SupBldMtg);
    Set("SupBldOth", P.SupBldOth);
    Set("SupCntIns", P.SupCntIns);
    Set("SupCntOth", P.SupCntOth);
    // A claim with subrogation but no cause counts as contractor liability.
    const double Cause = AmountOf(D, QStringLiteral("SubroCause"));
    D.FieldByName(QStringLiteral("SubroCauseContractor")).SetAsBoolean(Cause == 0);
    D.FieldByName(QStringLiteral("SubroCauseProduct")).SetAsBoolean(Cause == 1);
}
