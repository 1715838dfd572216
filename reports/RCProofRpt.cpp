#include "reports/RCProofRpt.h"

#include "reports/RptCalc.h"
#include "reports/RptFields.h"
#include "reports/RptLayout.h"

TRCProofReportForm::TRCProofReportForm(QWidget* Owner) : TReportForm(Owner)
{
    Claim.DeclareFields({QStringLiteral("LastName"),        QStringLiteral("FirstName"),
                         QStringLiteral("FinalBldIns"),     QStringLiteral("FinalCntIns"),
                         QStringLiteral("FinalALEIns"),     QStringLiteral("FinalBldMtg"),
                         QStringLiteral("FinalBldOth"),     QStringLiteral("FinalCntOth"),
                         QStringLiteral("LossAmount"),      QStringLiteral("DateTimeLoss"),
                         QStringLiteral("LossAddress1"),    QStringLiteral("LossAddress2"),
                         QStringLiteral("LossCity"),        QStringLiteral("LossState"),
                         QStringLiteral("LossPostalCode"),  QStringLiteral("Carrier"),
                         QStringLiteral("CarrierLocation"), QStringLiteral("PolicyNumber"),
                         QStringLiteral("Agent"),           QStringLiteral("AgentLocation"),
                         QStringLiteral("CoverageAmount"),  QStringLiteral("RCV"),
                         QStringLiteral("Holdback"),        QStringLiteral("HoldbackCnt"),
                         QStringLiteral("PropertyInvolved")});
    ClaimTable.AddCalcField(QStringLiteral("Address"), ftString, 145);
    for (const char* F : {"TotalHoldback", "ACVLoss", "ACVClaim", "Deductible"})
        ClaimTable.AddCalcField(QLatin1String(F), ftCurrency);
    ClaimTable.OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    RCProofReport.DataPipeline = &Claim.ClaimPipeline;
    PrepareReport(RCProofReport);
    TppBDEPipeline& P = Claim.ClaimPipeline;
    const TMicrons Width = PrintableWidth(RCProofReport);

    TppBand& D = RCProofReport.Detail();
    D.Height = MM(252.9);
    const TMicrons L1 = LineHeight(12);
    AddCentredLabel(D, QStringLiteral("TitleLabel"),
                    QStringLiteral("STATEMENT AS TO FULL COST OF REPAIR OR REPLACEMENT"), 0, 12, false);
    AddCentredLabel(D, QStringLiteral("TitleLabel2"), QStringLiteral("UNDER THE REPLACEMENT COST COVERAGE"),
                    MM(6), 12, false);
    AddCentredLabel(D, QStringLiteral("TitleLabel3"),
                    QStringLiteral("SUBJECT TO THE TERMS AND CONDITIONS OF THIS POLICY"), MM(12), 12, false);

    TMicrons Y = MM(24);
    AddLabel(D, QStringLiteral("ToTheLabel"), QStringLiteral("To the"), 0, Y, MM(15));
    AddBoxedText(D, QStringLiteral("CarrierText"), P, QStringLiteral("Carrier"), MM(16), Y, MM(120));
    AddLabel(D, QStringLiteral("InsCoLabel"), QStringLiteral("Ins. Co."), MM(138), Y, MM(20));
    Y += MM(8);
    AddLabel(D, QStringLiteral("OfLabel"), QStringLiteral("of"), 0, Y, MM(15));
    AddBoxedText(D, QStringLiteral("CarrierLocationText"), P, QStringLiteral("CarrierLocation"), MM(16), Y,
                 MM(90));
    AddLabel(D, QStringLiteral("PolicyNoLabel"), QStringLiteral("Policy No."), MM(110), Y, MM(22));
    AddBoxedText(D, QStringLiteral("PolicyNumberText"), P, QStringLiteral("PolicyNumber"), MM(133), Y,
                 MM(57.5));
    Y += MM(8);
    AddLabel(D, QStringLiteral("AgencyAtLabel"), QStringLiteral("Agency at"), 0, Y, MM(20));
    AddBoxedText(D, QStringLiteral("AgentLocationText"), P, QStringLiteral("AgentLocation"), MM(21), Y,
                 MM(85));
    AddLabel(D, QStringLiteral("AgentLabel"), QStringLiteral("Agent"), MM(110), Y, MM(22));
    AddBoxedText(D, QStringLiteral("AgentText"), P, QStringLiteral("Agent"), MM(133), Y, MM(57.5));
    Y += MM(8);
    AddLabel(D, QStringLiteral("InsuredLabel"), QStringLiteral("Insured"), 0, Y, MM(20));
    AddBoxedText(D, QStringLiteral("InsuredText"), P, QStringLiteral("Insured"), MM(21), Y, MM(169.5), {},
                 QString(), taLeftJustify, false, 2);
    Y += MM(14);
    AddLabel(D, QStringLiteral("LocationLabel"), QStringLiteral("Location"), 0, Y, MM(20));
    // Two lines high, the address printed on its first line without wrapping.
    AddBox(D, QStringLiteral("AddressTextBox"), MM(21), Y - MM(0.6), MM(169.5), 2 * L1 + MM(1.2),
           stRoundRect);
    AddText(D, QStringLiteral("AddressText"), P, QStringLiteral("Address"), MM(22), Y, MM(167.5));
    Y += MM(14);
    AddLabel(D, QStringLiteral("PropertyLabel"), QStringLiteral("Type of property involved in claim"), 0, Y,
             MM(75));
    AddBoxedText(D, QStringLiteral("PropertyInvolvedText"), P, QStringLiteral("PropertyInvolved"), MM(76), Y,
                 MM(114.5));
    Y += MM(8);
    AddLabel(D, QStringLiteral("DateOfLossLabel"), QStringLiteral("Date of loss"), 0, Y, MM(30));
    AddBoxedText(D, QStringLiteral("DateTimeLossText"), P, QStringLiteral("DateTimeLoss"), MM(31), Y, MM(40),
                 {}, QStringLiteral("m/d/yy"));
    Y += MM(10);

    // Numbered lines: the number, the text (wrapping where it is long), a
    // dotted leader and the amount in its box at the right edge.
    const TMicrons MoneyWidth = MM(30.2);
    const TMicrons MoneyLeft = Width - MoneyWidth;
    const TMicrons LeaderLeft = MoneyLeft - MM(45.2);
    auto Numbered = [&](int No, const QString& Text, const QString& Field, int Lines,
                        const QString& Under = {}) {
        AddLabel(D, QStringLiteral("Line%1Number").arg(No), QStringLiteral("%1.").arg(No), 0, Y, MM(7));
        TppLabel& T = AddLabel(D, QStringLiteral("Line%1Label").arg(No), Text, MM(8), Y, LeaderLeft - MM(9));
        T.WordWrap = Lines > 1;
        T.Height = Lines * L1;
        const TMicrons Last = Y + (Lines - 1) * L1;
        AddLeader(D, QStringLiteral("Line%1Leader").arg(No), LeaderLeft, Last, MM(45.2), 12);
        AddBoxedText(D, QStringLiteral("Line%1Text").arg(No), P, Field, MoneyLeft, Last, MoneyWidth, {},
                     QLatin1String(MoneyFormat), taRightJustify, true);
        Y += Lines * L1 + MM(2.5);
        if (!Under.isEmpty()) {
            AddLabel(D, QStringLiteral("Line%1Note").arg(No), Under, MM(8), Y - MM(1.5), MM(60), {10});
            Y += LineHeight(10);
        }
    };
    Numbered(1,
             QStringLiteral(
                 "Full Amount of Insurance applicable to the property for which claim is presented was"),
             QStringLiteral("CoverageAmount"), 2);
    Numbered(2, QStringLiteral("Full Replacement Cost of the said property at the time of the loss was"),
             QStringLiteral("RCV"), 2);
    Numbered(3, QStringLiteral("The Full Cost of Repair or Replacement is"), QStringLiteral("LossAmount"), 1);
    Numbered(4, QStringLiteral("Applicable Depreciation is"), QStringLiteral("TotalHoldback"), 1);
    Numbered(5, QStringLiteral("Actual Cash Value loss is"), QStringLiteral("ACVLoss"), 1,
             QStringLiteral("(line 3 minus line 4)"));
    Numbered(6, QStringLiteral("Less deductibles and/or participation by the insured"),
             QStringLiteral("Deductible"), 1);
    Numbered(7, QStringLiteral("Actual Cash Value Claim is"), QStringLiteral("ACVClaim"), 1,
             QStringLiteral("(line 5 minus line 6)"));

    Y += MM(2);
    TppLabel& Supp = AddLabel(D, QStringLiteral("SupplementalLabel"),
                              QStringLiteral("Supplemental claim to be filed in accordance with the terms "
                                             "and conditions of the Replacement Cost Coverage"),
                              0, Y, MM(58.2));
    Supp.WordWrap = true;
    Supp.Height = 5 * L1;
    AddLeader(D, QStringLiteral("SupplementalLeader"), LeaderLeft, Y + 3 * L1, MM(45.2), 12);
    AddBoxedText(D, QStringLiteral("SupplementalText"), P, QStringLiteral("TotalHoldback"), MoneyLeft,
                 Y + 3 * L1, MoneyWidth, {}, QLatin1String(MoneyFormat), taRightJustify, true);
    Y += 5 * L1 + MM(4);

    AddWriteLine(D, QStringLiteral("SignatureLine1"), MM(100), Y, MM(75), 12);
    Y += MM(9);
    AddWriteLine(D, QStringLiteral("SignatureLine2"), MM(100), Y, MM(75), 12);
    AddLabel(D, QStringLiteral("SignatureInsuredLabel"), QStringLiteral("Insured"), MM(176), Y, MM(14.5));
    Y += MM(9);
    AddLabel(D, QStringLiteral("StateOfLabel"), QStringLiteral("State of"), 0, Y, MM(22));
    AddWriteLine(D, QStringLiteral("StateOfLine"), MM(23), Y, MM(60), 12);
    Y += MM(7);
    AddLabel(D, QStringLiteral("CountyOfLabel"), QStringLiteral("County of"), 0, Y, MM(22));
    AddWriteLine(D, QStringLiteral("CountyOfLine"), MM(23), Y, MM(60), 12);
    Y += MM(8);
    AddLabel(D, QStringLiteral("SwornLabel"), QStringLiteral("Subscribed and sworn to before me this"), 0, Y,
             MM(80));
    AddWriteLine(D, QStringLiteral("SwornDayLine"), MM(81), Y, MM(20), 12);
    AddLabel(D, QStringLiteral("DayOfLabel"), QStringLiteral("day of"), MM(102), Y, MM(14));
    AddWriteLine(D, QStringLiteral("SwornMonthLine"), MM(117), Y, MM(40), 12);
    AddLabel(D, QStringLiteral("YearLabel"), QStringLiteral("20"), MM(158), Y, MM(6));
    AddWriteLine(D, QStringLiteral("SwornYearLine"), MM(164), Y, MM(12), 12);
    Y += MM(10);
    AddWriteLine(D, QStringLiteral("NotaryLine"), MM(100), Y, MM(60), 12);
    AddLabel(D, QStringLiteral("NotaryLabel"), QStringLiteral("Notary Public"), MM(161), Y, MM(29.5));
}

TRCProofReportForm::~TRCProofReportForm() = default;

void TRCProofReportForm::ClaimTableCalcFields(TDataSet& D)
{
    CalcInsured(D);
    auto A = [&D](const char* Name) { return AmountOf(D, QLatin1String(Name)); };
    const double TotalHoldback = A("Holdback") + A("HoldbackCnt");
    const double ACVLoss = A("LossAmount") - TotalHoldback;
    const double ACVClaim = A("FinalBldIns") + A("FinalCntIns") + A("FinalALEIns") + A("FinalBldMtg")
        + A("FinalBldOth") + A("FinalCntOth") - TotalHoldback;
    D.FieldByName(QStringLiteral("TotalHoldback")).SetAsCurrency(TotalHoldback);
    D.FieldByName(QStringLiteral("ACVLoss")).SetAsCurrency(ACVLoss);
    D.FieldByName(QStringLiteral("ACVClaim")).SetAsCurrency(ACVClaim);
    D.FieldByName(QStringLiteral("Deductible")).SetAsCurrency(ACVLoss - ACVClaim);
    D.FieldByName(QStringLiteral("Address"))
        .SetAsString(LossLocationLine(
            TextOf(D, QStringLiteral("LossAddress1")), TextOf(D, QStringLiteral("LossAddress2")),
            TextOf(D, QStringLiteral("LossCity")), TextOf(D, QStringLiteral("LossState")),
            TextOf(D, QStringLiteral("LossPostalCode"))));
}
