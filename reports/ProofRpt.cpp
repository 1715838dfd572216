#include "reports/ProofRpt.h"

#include "reports/RptFields.h"
#include "reports/RptLayout.h"

#include "platform/report/ReportLayoutContext.h"

namespace {

// The printed width of a label's caption.
TMicrons TextWidth(const TppLabel& Label)
{
    return TReportLayoutContext::TextWidth(TReportLayoutContext::DrawFont(Label.Font), Label.Caption);
}

// The sworn text, one constant per printed line.
const char* const SwornLines[] = {
    "The said loss did not originate by any act, design or procurement on the part of your insured, or this "
    "affiant; nothing has",
    "been done by or with the privity or consent of your insured or this affiant, to violate the conditions "
    "of the "
    "policy, or render",
    " it void;",
    "no articles are mentioned herein or in annexed schedules but such as were destroyed at the time of the "
    "said "
    "loss; no",
    " property saved, has in any manner been concealed, and no attempt to deceive the said company, as to "
    "the extent "
    "of",
    " said loss, has in any manner been made.",
    "The furnishings of this blank or the preparation of proofs by a representative of the above insurance "
    "company "
    "is not a",
    "waiver of any of its rights.",
};

}  // namespace

TProofReportForm::TProofReportForm(QWidget* Owner) : TReportForm(Owner)
{
    Claim.DeclareFields({QStringLiteral("LastName"),
                         QStringLiteral("FirstName"),
                         QStringLiteral("FinalBldIns"),
                         QStringLiteral("FinalCntIns"),
                         QStringLiteral("FinalALEIns"),
                         QStringLiteral("FinalBldMtg"),
                         QStringLiteral("FinalBldOth"),
                         QStringLiteral("FinalCntOth"),
                         QStringLiteral("LossAmount"),
                         QStringLiteral("DateTimeLoss"),
                         QStringLiteral("Carrier"),
                         QStringLiteral("CarrierLocation"),
                         QStringLiteral("PolicyNumber"),
                         QStringLiteral("Agent"),
                         QStringLiteral("AgentLocation"),
                         QStringLiteral("CoverageAmount"),
                         QStringLiteral("DateInception"),
                         QStringLiteral("DateExpiration"),
                         QStringLiteral("ACV"),
                         QStringLiteral("InsuredPerils"),
                         QStringLiteral("LossType"),
                         QStringLiteral("CauseOrigin"),
                         QStringLiteral("Occupancy"),
                         QStringLiteral("InsuredInterest"),
                         QStringLiteral("OtherParties"),
                         QStringLiteral("Changes"),
                         QStringLiteral("TotalInsurance"),
                         QStringLiteral("Holdback"),
                         QStringLiteral("HoldbackCnt")});
    ClaimTable.AddCalcField(QStringLiteral("Claim"), ftCurrency);
    ClaimTable.OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    ProofReport.DataPipeline = &Claim.ClaimPipeline;
    PrepareReport(ProofReport);
    TppBDEPipeline& P = Claim.ClaimPipeline;
    const TMicrons Width = PrintableWidth(ProofReport);
    const TItemFont F10{10};
    const TItemFont B10{10, true};
    const TMicrons L = LineHeight(10);
    const QString Money = QLatin1String(MoneyFormat);

    TppBand& D = ProofReport.Detail();
    D.Height = MM(252.1);
    AddLabel(D, QStringLiteral("TitleLabel"), QStringLiteral("SWORN STATEMENT IN PROOF OF LOSS"), 0, 0,
             MM(120), {12, true});
    TMicrons Y = MM(8);

    // Three rows of two captioned boxes.
    const TMicrons BoxW = MM(80);
    const TMicrons RightBox = Width - BoxW;
    auto Captioned = [&](const char* Name, const char* Field, const char* Format, bool Blank, TMicrons Left,
                         const char* Caption) {
        AddBoxedText(D, QLatin1String(Name), P, QLatin1String(Field), Left, Y, BoxW, F10,
                     QLatin1String(Format), taCenter, Blank);
        AddLabel(D, QLatin1String(Name) + QStringLiteral("Caption"), QLatin1String(Caption), Left,
                 Y + L + MM(1), BoxW, {8}, taCenter);
    };
    Captioned("CoverageAmountText", "CoverageAmount", MoneyFormat, true, 0,
              "AMOUNT OF POLICY AT TIME OF LOSS");
    Captioned("PolicyNumberText", "PolicyNumber", "", false, RightBox, "POLICY NUMBER");
    Y += MM(9.5);
    Captioned("DateInceptionText", "DateInception", "mm/dd/yyyy", false, 0, "DATE ISSUED");
    Captioned("AgentLocationText", "AgentLocation", "", false, RightBox, "AGENCY AT");
    Y += MM(9.5);
    Captioned("DateExpirationText", "DateExpiration", "mm/dd/yyyy", false, 0, "DATE EXPIRES");
    Captioned("AgentText", "Agent", "", false, RightBox, "AGENT");
    Y += MM(10);

    AddLabel(D, QStringLiteral("ToTheLabel"), QStringLiteral("To the"), 0, Y, MM(12), F10);
    AddBoxedText(D, QStringLiteral("CarrierText"), P, QStringLiteral("Carrier"), MM(13), Y, MM(120), F10);
    Y += MM(6);
    AddLabel(D, QStringLiteral("OfLabel"), QStringLiteral("of"), 0, Y, MM(12), F10);
    AddBoxedText(D, QStringLiteral("CarrierLocationText"), P, QStringLiteral("CarrierLocation"), MM(13), Y,
                 MM(120), F10);
    Y += MM(6.5);
    AddLabel(D, QStringLiteral("InsuredIntroLabel"),
             QStringLiteral("At time of loss, by the above indicated policy of insurance you insured"), 0, Y,
             Width, F10);
    Y += L + MM(1);
    AddBoxedText(D, QStringLiteral("InsuredText"), P, QStringLiteral("Insured"), 0, Y, Width, F10, QString(),
                 taLeftJustify, false, 2);
    Y += 2 * L + MM(2);
    AddLabel(D, QStringLiteral("PerilsLabel"), QStringLiteral("against loss by"), 0, Y, MM(27), F10);
    AddBoxedText(D, QStringLiteral("InsuredPerilsText"), P, QStringLiteral("InsuredPerils"), MM(28), Y,
                 MM(162.5), F10);
    Y += MM(7);

    // A numbered paragraph's heading: number and bold caption, then text.
    auto Heading = [&](int No, const char* Caption) {
        AddLabel(D, QStringLiteral("Para%1Number").arg(No), QStringLiteral("%1.").arg(No), 0, Y, MM(5), B10);
        TppLabel& C = AddLabel(D, QStringLiteral("Para%1Caption").arg(No), QLatin1String(Caption), MM(5), Y,
                               MM(60), B10);
        C.Width = TextWidth(C) + MM(1);
        return MM(5) + C.Width;
    };
    auto FixedMemo = [&](const char* Name, const char* Field) {
        AddBox(D, QLatin1String(Name) + QStringLiteral("Box"), 0, Y - MM(0.6), Width, 2 * L + MM(1.2),
               stRoundRect);
        AddMemo(D, QLatin1String(Name), P, QLatin1String(Field), MM(1), Y, Width - MM(2), 2 * L, F10, false);
        Y += 2 * L + MM(1.2);
    };

    TMicrons X = Heading(1, "Time and Origin:");
    AddLabel(D, QStringLiteral("ALabel"), QStringLiteral("A"), X, Y, MM(3), F10);
    AddBoxedText(D, QStringLiteral("LossTypeText"), P, QStringLiteral("LossType"), X + MM(4), Y, MM(40), F10);
    AddLabel(D, QStringLiteral("OccurredLabel"), QStringLiteral("loss occurred about"), X + MM(45), Y, MM(33),
             F10);
    AddBoxedText(D, QStringLiteral("LossTimeText"), P, QStringLiteral("DateTimeLoss"), X + MM(79), Y, MM(25),
                 F10, QStringLiteral("h:nn:ss AM/PM"), taLeftJustify, true);
    AddLabel(D, QStringLiteral("OnLabel"), QStringLiteral(", on"), X + MM(105), Y, MM(7), F10);
    AddBoxedText(D, QStringLiteral("LossDateText"), P, QStringLiteral("DateTimeLoss"), X + MM(113), Y,
                 Width - X - MM(113), F10, QStringLiteral("mmmm d, yyyy"));
    Y += MM(6);
    AddLabel(D, QStringLiteral("CauseLabel"), QStringLiteral("The cause and origin were:"), 0, Y, MM(60),
             F10);
    Y += L + MM(1);
    FixedMemo("CauseOriginMemo", "CauseOrigin");

    X = Heading(2, "Occupancy:");
    AddLabel(D, QStringLiteral("OccupancyLine1"),
             QStringLiteral(
                 "The building described, or containing the property described, was occupied at the time "
                 "of the loss as"),
             X, Y, Width - X, F10);
    Y += L;
    AddLabel(D, QStringLiteral("OccupancyLine2"),
             QStringLiteral("follows, and for no other purpose whatever:"), 0, Y, Width, F10);
    Y += L + MM(1);
    FixedMemo("OccupancyMemo", "Occupancy");

    X = Heading(3, "Title and Interest:");
    AddLabel(D, QStringLiteral("TitleLine1"),
             QStringLiteral(
                 "At the time of loss the interest of your insured in the property described therein was"),
             X, Y, Width - X, F10);
    Y += L + MM(1);
    AddBoxedText(D, QStringLiteral("InsuredInterestText"), P, QStringLiteral("InsuredInterest"), 0, Y, MM(45),
                 F10);
    AddLabel(
        D, QStringLiteral("TitleLine2"),
        QStringLiteral("No other person or persons had any interest therein or incumbrance thereon, except:"),
        MM(46), Y, Width - MM(46), F10);
    Y += L + MM(1.5);
    FixedMemo("OtherPartiesMemo", "OtherParties");

    X = Heading(4, "Changes:");
    AddLabel(
        D, QStringLiteral("ChangesLine1"),
        QStringLiteral("Since the said policy was issued there has been no assignment thereof, or change of "
                       "interest, use,"),
        X, Y, Width - X, F10);
    Y += L;
    AddLabel(D, QStringLiteral("ChangesLine2"),
             QStringLiteral("occupancy, location, or exposure of the property described, except:"), 0, Y,
             Width, F10);
    Y += L + MM(1);
    FixedMemo("ChangesMemo", "Changes");

    const TMicrons MoneyWidth = MM(28);
    const TMicrons MoneyLeft = Width - MoneyWidth;
    X = Heading(5, "Total Insurance:");
    AddLabel(
        D, QStringLiteral("TotalLine1"),
        QStringLiteral("The total amount of insurance upon the property described by this policy was, at the "
                       "time of the loss,"),
        X, Y, Width - X, F10);
    Y += L;
    AddLabel(D, QStringLiteral("TotalLine2"),
             QStringLiteral(
                 "besides which there was no policy or other contract of insurance, written or oral, valid "
                 "or invalid"),
             0, Y, MoneyLeft - MM(1), F10);
    AddBoxedText(D, QStringLiteral("TotalInsuranceText"), P, QStringLiteral("TotalInsurance"), MoneyLeft, Y,
                 MoneyWidth, F10, Money, taRightJustify, true);
    Y += L + MM(1.8);

    auto Amount = [&](int No, const char* Caption, const char* Rest, const char* Field) {
        TMicrons At = Heading(No, Caption);
        if (Rest) {
            TppLabel& T
                = AddLabel(D, QStringLiteral("Para%1Text").arg(No), QLatin1String(Rest), At, Y, MM(100), F10);
            T.Width = TextWidth(T) + MM(1);
            At += T.Width;
        }
        AddLeader(D, QStringLiteral("Para%1Leader").arg(No), At + MM(1), Y, MoneyLeft - At - MM(2), 10);
        AddBoxedText(D, QStringLiteral("Para%1Amount").arg(No), P, QLatin1String(Field), MoneyLeft, Y,
                     MoneyWidth, F10, QLatin1String(MoneyFormat), taRightJustify, true);
        Y += L + MM(1.8);
    };
    Amount(6, "The Actual Cash Value", "of said property at the time of the loss", "ACV");
    Amount(7, "The whole Loss and Damage", nullptr, "LossAmount");
    Amount(8, "The Amount Claimed", "under the above numbered policy is", "Claim");

    for (int I = 0; I < static_cast<int>(std::size(SwornLines)); ++I) {
        AddLabel(D, QStringLiteral("SwornLine%1").arg(I + 1), QLatin1String(SwornLines[I]), 0, Y, Width, F10);
        Y += L;
    }
    Y += MM(4);
    AddLabel(D, QStringLiteral("StateOfLabel"), QStringLiteral("State of"), 0, Y, MM(14), F10);
    AddWriteLine(D, QStringLiteral("StateOfLine"), MM(15), Y, MM(60), 10);
    AddWriteLine(D, QStringLiteral("SignatureLine1"), MM(105), Y, MM(70), 10);
    Y += MM(6);
    AddLabel(D, QStringLiteral("CountyLabel"), QStringLiteral("County"), 0, Y, MM(14), F10);
    AddWriteLine(D, QStringLiteral("CountyLine"), MM(15), Y, MM(60), 10);
    AddWriteLine(D, QStringLiteral("SignatureLine2"), MM(105), Y, MM(70), 10);
    AddLabel(D, QStringLiteral("SignatureInsuredLabel"), QStringLiteral("Insured"), MM(176), Y, MM(14.5),
             F10);
    Y += MM(7);
    AddLabel(D, QStringLiteral("SwornLabel"), QStringLiteral("Subscribed and sworn to before me this"), 0, Y,
             MM(64), F10);
    AddWriteLine(D, QStringLiteral("SwornDayLine"), MM(65), Y, MM(20), 10);
    AddLabel(D, QStringLiteral("DayOfLabel"), QStringLiteral("day of"), MM(86), Y, MM(11), F10);
    AddWriteLine(D, QStringLiteral("SwornMonthLine"), MM(98), Y, MM(40), 10);
    AddLabel(D, QStringLiteral("YearLabel"), QStringLiteral("20"), MM(139), Y, MM(5), F10);
    AddWriteLine(D, QStringLiteral("SwornYearLine"), MM(144), Y, MM(12), 10);
    Y += MM(7);
    AddWriteLine(D, QStringLiteral("NotaryLine"), 0, Y, MM(70), 10);
    AddLabel(D, QStringLiteral("NotaryLabel"), QStringLiteral("Notary Public"), MM(71), Y, MM(30), F10);
}

TProofReportForm::~TProofReportForm() = default;

void TProofReportForm::SetClaimAsACV(bool Value)
{
    FClaimAsACV = Value;
}

void TProofReportForm::ClaimTableCalcFields(TDataSet& D)
{
    CalcInsured(D);
    auto A = [&D](const char* Name) { return AmountOf(D, QLatin1String(Name)); };
    double Claim = A("FinalBldIns") + A("FinalCntIns") + A("FinalALEIns") + A("FinalBldMtg")
        + A("FinalBldOth") + A("FinalCntOth");
    if (FClaimAsACV)
        Claim = Claim - A("Holdback") - A("HoldbackCnt");
    D.FieldByName(QStringLiteral("Claim")).SetAsCurrency(Claim);
}
