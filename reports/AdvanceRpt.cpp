#include "reports/AdvanceRpt.h"

#include "reports/RptFields.h"
#include "reports/RptLayout.h"

TAdvanceReportForm::TAdvanceReportForm(QWidget* Owner) : TReportForm(Owner)
{
    Claim.DeclareFields(
        {QStringLiteral("ClaimId"), QStringLiteral("ClaimNumber"), QStringLiteral("FileNumber"),
         QStringLiteral("AdjusterCode"), QStringLiteral("Adjuster"), QStringLiteral("LastName"),
         QStringLiteral("FirstName"), QStringLiteral("Mortgagee"), QStringLiteral("DeskCode"),
         QStringLiteral("DateTimeAdvance"), QStringLiteral("AdvanceComments"),
         QStringLiteral("AdvanceBldIns"), QStringLiteral("AdvanceCntIns"), QStringLiteral("AdvanceALEIns"),
         QStringLiteral("AdvanceBldMtg"), QStringLiteral("AdvanceBldOth"), QStringLiteral("AdvanceCntOth"),
         QStringLiteral("OtherPayee")});
    for (const char* F : {"AdvanceIns", "AdvanceOth", "AdvanceMtg"})
        ClaimTable.AddCalcField(QLatin1String(F), ftCurrency);
    ClaimTable.OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    AdvanceReport.DataPipeline = &Claim.ClaimPipeline;
    PrepareReport(AdvanceReport);
    TppBDEPipeline& P = Claim.ClaimPipeline;
    const TMicrons Width = PrintableWidth(AdvanceReport);
    ppLabel1 = &AddClaimHeading(AdvanceReport, P, QStringLiteral("Advance Payment Request"),
                                QStringLiteral("DateTimeAdvance"));

    TppBand& D = AdvanceReport.Detail();
    D.Height = MM(70.9);
    D.PrintHeight = phDynamic;
    AddHLine(D, QStringLiteral("TopRule"), 0, 0, Width);
    const TMicrons Row = MM(7);
    const TMicrons Cols[] = {MM(60), MM(93), MM(126), MM(155.5)};
    const char* Heads[] = {"Building", "Contents", "ALE", "Total"};
    for (int C = 0; C < 4; ++C)
        AddLabel(D, QStringLiteral("%1Heading").arg(QLatin1String(Heads[C])), QLatin1String(Heads[C]),
                 Cols[C], MM(2), MM(35), {12, true}, taRightJustify);
    struct TRow {
        const char* Label;
        const char* Fields[4];
        const char* Under;
    };
    const TRow Rows[]
        = {{"Insured", {"AdvanceBldIns", "AdvanceCntIns", "AdvanceALEIns", "AdvanceIns"}, nullptr},
           {"Insured & Mortgagee", {"AdvanceBldMtg", nullptr, nullptr, "AdvanceMtg"}, "Mortgagee"},
           {"Other", {"AdvanceBldOth", "AdvanceCntOth", nullptr, "AdvanceOth"}, "OtherPayee"}};
    TMicrons Y = MM(2) + Row;
    for (int I = 0; I < 3; ++I) {
        AddLabel(D, QStringLiteral("AdvanceRow%1Label").arg(I), QLatin1String(Rows[I].Label), 0, Y, MM(58));
        for (int C = 0; C < 4; ++C)
            if (const char* F = Rows[I].Fields[C])
                AddText(D, QLatin1String(F) + QStringLiteral("Text"), P, QLatin1String(F), Cols[C], Y, MM(35),
                        {}, QLatin1String(MoneyFormat), taRightJustify, true);
        Y += Row;
        if (const char* U = Rows[I].Under) {
            AddText(D, QLatin1String(U) + QStringLiteral("Text"), P, QLatin1String(U), MM(8), Y, MM(110));
            Y += Row;
        }
    }
    AddHLine(D, QStringLiteral("CommentsRule"), 0, Y + MM(1), Width);
    AddComments(D, P, QStringLiteral("AdvanceComments"), Y + MM(3), Width,
                QStringLiteral("Mortgage holder must also appear on advance payments over $5000.00."));

    AddAdjusterBlock(AdvanceReport, P, true);
}

TAdvanceReportForm::~TAdvanceReportForm() = default;

void TAdvanceReportForm::FormCreate()
{
    ppLabel1->Caption = ReportLetterhead();
}

void TAdvanceReportForm::ClaimTableCalcFields(TDataSet& D)
{
    CalcInsured(D);
    auto A = [&D](const char* Name) { return AmountOf(D, QLatin1String(Name)); };
    D.FieldByName(QStringLiteral("AdvanceIns"))
        .SetAsCurrency(A("AdvanceBldIns") + A("AdvanceCntIns") + A("AdvanceALEIns"));
    D.FieldByName(QStringLiteral("AdvanceOth")).SetAsCurrency(A("AdvanceBldOth") + A("AdvanceCntOth"));
    D.FieldByName(QStringLiteral("AdvanceMtg")).SetAsCurrency(A("AdvanceBldMtg"));
}
