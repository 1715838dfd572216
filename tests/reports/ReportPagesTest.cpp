#include "ClaimReportsFixture.h"

#include "platform/sys/FormatSettings.h"
#include "platform/report/Report.h"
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

// The pages of the claim and office reports as recorded items, on fixture
// claims in real databases, under the fixed clock and US regional settings.

namespace {

class ReportPagesTest : public TClaimReportsTest {
protected:
    TFormatSettingsOverride Regional{TFormatSettings::USDefaults()};

    static std::set<int> PagesOf(const TReportDocument& D, const QString& Component)
    {
        std::set<int> Pages;
        for (const auto& [Page, Item] : D.ItemsOf(Component))
            Pages.insert(Page);
        return Pages;
    }
    static const TDrawItem* Item(const TReportDocument& D, const QString& Component)
    {
        const auto Items = D.ItemsOf(Component);
        return Items.empty() ? nullptr : Items.front().second;
    }
    static QString Text(const TReportDocument& D, const QString& Component)
    {
        const QStringList L = TextsOf(D, Component);
        return L.isEmpty() ? QString() : L.join('|');
    }
};

}  // namespace

TEST_F(ReportPagesTest, ActivitySheetSplitsALongActivityWithItsRulesAndHeaderOnBothPages)
{
    AddClaim("Local", 7, {{"FirstName", "Ann"}, {"LastName", "Lee"}});
    for (int I = 1; I <= 20; ++I)
        AddActivity("Local", 7, I, At(2026, 6, 1, 8) + I / 100.0, QStringLiteral("entry %1").arg(I));
    QStringList Long;
    for (int L = 1; L <= 60; ++L)
        Long << QStringLiteral("long line %1").arg(L);
    AddActivity("Local", 7, 99, At(2026, 6, 2, 9), Long.join('\n'));
    auto F = TReportForm::Create<TActivityReportForm>(nullptr);
    const TReportDocument D = Capture(F->ActivityReport);
    ASSERT_GE(D.PageCount(), 2) << Dump(D).toStdString();
    EXPECT_EQ(PagesOf(D, "ActivityDescriptionMemo"), (std::set<int>{1, 2})) << "the long entry goes on";
    for (const char* C : {"TitleLabel", "DateTimeHeading", "ActivityHeading"})
        EXPECT_EQ(PagesOf(D, QLatin1String(C)).size(), static_cast<size_t>(D.PageCount())) << C;
    for (const char* C : {"LeftRule", "CellRule", "RightRule", "BottomRule"})
        EXPECT_EQ(PagesOf(D, QLatin1String(C)), (std::set<int>{1, 2})) << C;
    const QStringList Lines = TextsOf(D, "ActivityDescriptionMemo");
    EXPECT_EQ(Lines.filter("long line").size(), 60) << "no line lost at the break";
    EXPECT_EQ(Text(D, "ActivityDateTimeText").split('|').first(), "6/1/26 8:14:24 AM");
}

TEST_F(ReportPagesTest, ActivitySheetHidesTheAdversePartyAndThePaymentsUnlessAsked)
{
    AddClaim("Local", 1, {{"Subrogation", false}, {"SubroName", "Bob"}, {"FinalBldIns", 50.0}});
    auto F = TReportForm::Create<TActivityReportForm>(nullptr);
    const TReportDocument D = Capture(F->ActivityReport);
    EXPECT_EQ(Item(D, "AdverseLabel"), nullptr);
    EXPECT_EQ(Item(D, "SubroNameText"), nullptr);
    EXPECT_EQ(Item(D, "SuggestedLabel"), nullptr) << "the sheet ends after the adjuster line";
    const TMicrons Step = Item(D, "SubrogationLabel")->Rect.Top - Item(D, "SalvageLabel")->Rect.Top;
    EXPECT_EQ(Item(D, "MortgageeVerifiedLabel")->Rect.Top - Item(D, "SubrogationLabel")->Rect.Top, Step)
        << "the mortgagee line follows the subrogation line directly";
    EXPECT_EQ(Item(D, "SalvageCheckBox")->GlyphCode, 168);
}

TEST_F(ReportPagesTest, ActivitySheetSuggestsPaymentsBlankWhenZero)
{
    AddClaim("Local", 1,
             {{"FinalBldIns", 600.0},
              {"FinalBldMtg", 300.0},
              {"FinalBldOth", 500.0},
              {"FinalCntIns", 100.0},
              {"AdvanceCntIns", 400.0},
              {"Holdback", 1000.0},
              {"Subrogation", true},
              {"SubroName", "Bob"},
              {"FinalCntOth", 100.004},
              {"AdvanceCntOth", 100.0},
              {"OtherPayee", "Roofing Co"}});
    auto F = TReportForm::Create<TActivityReportForm>(nullptr);
    F->ShowPayment = true;
    const TReportDocument D = Capture(F->ActivityReport);
    EXPECT_EQ(Text(D, "SuggestedLabel"), "Suggested Payments:");
    EXPECT_EQ(Text(D, "DifBldInsText"), "") << "withheld to zero prints blank";
    EXPECT_EQ(Text(D, "DifBldMtgText"), "");
    EXPECT_EQ(Text(D, "DifBldOthText"), "$400.00");
    EXPECT_EQ(Text(D, "DifCntInsText"), "($300.00)") << "the system's negative currency form";
    EXPECT_EQ(Text(D, "DifInsText"), "($300.00)");
    EXPECT_EQ(Text(D, "DifMtgText"), "$0.00") << "totals print zero";
    EXPECT_EQ(Text(D, "DifCntOthText"), "$0.00") << "blank only when exactly zero";
    EXPECT_EQ(Text(D, "DifOthText"), "$400.00");
    EXPECT_EQ(Text(D, "OtherPayeeText"), "Roofing Co");
    EXPECT_EQ(Text(D, "SubroNameText"), "Bob");
    EXPECT_EQ(Item(D, "ContractorCheckBox")->GlyphCode, 254) << "no cause ticks contractor liability";
    EXPECT_EQ(Item(D, "ProductCheckBox")->GlyphCode, 168);
}

TEST_F(ReportPagesTest, ReserveAndStatusPrintReservesDatesAndFlags)
{
    TFormatSettings NoCents = TFormatSettings::USDefaults();
    NoCents.CurrencyDecimals = 0;
    TFormatSettingsOverride Settings(NoCents);
    struct TCase {
        QVariant PAInvolved;
        const char* Printed;
    };
    const TCase Cases[] = {{QVariant(), ""}, {true, "Yes"}, {false, "No"}};
    int Id = 0;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Printed);
        ++Id;
        AddClaim("Local", Id,
                 {{"BuildingReserve", 1234.5},
                  {"ContentsReserve", 1234.5},
                  {"ALEReserve", -75.0},
                  {"PAInvolved", C.PAInvolved},
                  {"BuildingRevised", true},
                  {"DateTimeReserve", At(2026, 6, 1, 14, 30)},
                  {"DateTimeStatus", At(2026, 6, 2)},
                  {"DateTimeLastStatus", At(2026, 5, 1, 14, 30)},
                  {"DateTimeAnticipated", At(2026, 7, 4, 23, 0)}});
        AddActivity("Local", Id, 1, At(2026, 6, 1, 9), "seen");
        const TReportDocument R = Capture(TReportForm::Create<TReserveReportForm>(nullptr)->ReserveReport);
        EXPECT_EQ(Text(R, "BuildingReserveText"), "$1,235") << "the system's currency decimals";
        EXPECT_EQ(Text(R, "ContentsReserveText"), "$1,234.50") << "the display format's two decimals";
        EXPECT_EQ(Text(R, "ALEReserveText"), "($75)");
        EXPECT_EQ(Text(R, "PAInvolvedText"), C.Printed);
        EXPECT_EQ(Text(R, "DateText"), "06/01/26");
        EXPECT_EQ(Text(R, "AnticipatedText"), "07/04/26");
        const TReportDocument S = Capture(TReportForm::Create<TStatusReportForm>(nullptr)->StatusReport);
        EXPECT_EQ(Text(S, "PAInvolvedText"), C.Printed);
        EXPECT_EQ(Text(S, "DateText"), "06/02/26");
        EXPECT_EQ(Text(S, "LastStatusText"), "5/1/2026 2:30:00 PM") << "no display format: the time too";
        EXPECT_EQ(Item(S, "BuildingRevisedCheckBox")->GlyphCode, 254);
        EXPECT_EQ(Item(S, "ContentsRevisedCheckBox")->GlyphCode, 168);
        EXPECT_EQ(Text(S, "ActivityDescriptionMemo"), "seen");
        EXPECT_EQ(Text(S, "SupervisorLabel"), "Supervisor");
        Exec("Local", {"DELETE FROM Claim", "DELETE FROM Activity"});
    }
}

TEST_F(ReportPagesTest, StatusGroupHeaderPrintsOnceOverManyPages)
{
    AddClaim("Local", 1, {{"StatusComments", "All done."}});
    for (int I = 1; I <= 60; ++I)
        AddActivity("Local", 1, I, At(2026, 5, 1) + I, QStringLiteral("activity %1").arg(I));
    const TReportDocument D = Capture(TReportForm::Create<TStatusReportForm>(nullptr)->StatusReport);
    ASSERT_GE(D.PageCount(), 2);
    EXPECT_EQ(PagesOf(D, "ChangedHeading"), (std::set<int>{1}));
    EXPECT_EQ(PagesOf(D, "DateTimeHeading"), (std::set<int>{1}));
    EXPECT_EQ(PagesOf(D, "TitleLabel").size(), static_cast<size_t>(D.PageCount()))
        << "the page header is on every page";
    EXPECT_EQ(TextsOf(D, "ActivityDescriptionMemo").size(), 60);
    EXPECT_EQ(PagesOf(D, "CommentsLabel"), (std::set<int>{D.PageCount()}));
    EXPECT_EQ(Text(D, "StatusCommentsMemo"), "All done.");
}

TEST_F(ReportPagesTest, BillingTotalAndAddress)
{
    AddClaim("Local", 1,
             {{"CompanyBilling", 500.0},
              {"AdjusterBilling", 300.0},
              {"BillingName", "Quill Adjusting"},
              {"BillingAddress1", "9 Elm"},
              {"BillingCity", "Waco"},
              {"BillingState", "TX"},
              {"BillingPostalCode", "76701"}});
    const TReportDocument D = Capture(TReportForm::Create<TBillingReportForm>(nullptr)->BillingReport);
    EXPECT_EQ(Text(D, "ppLabel1"), "Quillmere Field Services");
    EXPECT_EQ(Text(D, "TotalBillingText"), "$300.00") << "the company billing is not part of the total";
    EXPECT_EQ(Text(D, "CompanyBillingText"), "$500.00");
    EXPECT_EQ(TextsOf(D, "BillingAddressMemo"), QStringList({"9 Elm", "Waco, TX  76701"}));
}

TEST_F(ReportPagesTest, AdvanceLeavesAnEmptyOtherRowBlank)
{
    AddClaim("Local", 1, {{"AdvanceBldIns", 100.0}, {"AdvanceCntIns", 50.0}, {"Mortgagee", "First Bank"}});
    const TReportDocument D = Capture(TReportForm::Create<TAdvanceReportForm>(nullptr)->AdvanceReport);
    EXPECT_EQ(Text(D, "AdvanceInsText"), "$150.00");
    EXPECT_EQ(Text(D, "AdvanceALEInsText"), "");
    for (const char* C : {"AdvanceBldOthText", "AdvanceCntOthText", "AdvanceOthText", "AdvanceMtgText"})
        EXPECT_EQ(Item(D, QLatin1String(C)), nullptr) << C;
    EXPECT_EQ(Text(D, "MortgageeText"), "First Bank");
}

TEST_F(ReportPagesTest, ProofOfLossPrintsTheMendedSwornTextAndItsBoxes)
{
    AddClaim("Local", 1,
             {{"FinalBldIns", 8000.0},
              {"Holdback", 1000.0},
              {"LossAmount", 9000.0},
              {"DateTimeLoss", At(2026, 6, 1)},
              {"DateInception", At(2026, 1, 15)}});
    auto F = TReportForm::Create<TProofReportForm>(nullptr);
    F->SetClaimAsACV(true);
    const TReportDocument D = Capture(F->ProofReport);
    ASSERT_EQ(D.PageCount(), 1);
    EXPECT_EQ(Text(D, "InsuredIntroLabel"),
              "At time of loss, by the above indicated policy of insurance you insured");
    EXPECT_EQ(Text(D, "SwornLine7"),
              "The furnishings of this blank or the preparation of proofs by a representative "
              "of the above insurance company is not a");
    EXPECT_EQ(Text(D, "SwornLine8"), "waiver of any of its rights.");
    EXPECT_EQ(Text(D, "SwornLine3"), " it void;");
    EXPECT_EQ(Text(D, "LossTimeText"), "12:00:00 AM") << "midnight on a real date";
    EXPECT_EQ(Text(D, "LossDateText"), "June 1, 2026");
    EXPECT_EQ(Text(D, "DateInceptionText"), "01/15/2026");
    EXPECT_EQ(Text(D, "Para8Amount"), "$7,000.00");
    EXPECT_EQ(Item(D, "Para6Amount"), nullptr) << "a zero amount leaves its box empty";
    EXPECT_NE(Item(D, "Para6AmountBox"), nullptr);
    for (const TDrawItem& I : D.Pages[0].Items)
        EXPECT_LE(I.Rect.Bottom(), MM(279.4 - 12.7)) << I.ComponentName.toStdString();

    Exec("Local", {"UPDATE Claim SET DateTimeLoss = NULL"});
    const TReportDocument N = Capture(TReportForm::Create<TProofReportForm>(nullptr)->ProofReport);
    EXPECT_EQ(Item(N, "LossTimeText"), nullptr);
    EXPECT_EQ(Item(N, "LossDateText"), nullptr);
}

TEST_F(ReportPagesTest, ReplacementCostStatementLines)
{
    AddClaim("Local", 1,
             {{"FinalBldIns", 8000.0},
              {"FinalCntOth", 500.0},
              {"Holdback", 1000.0},
              {"HoldbackCnt", 200.0},
              {"LossAmount", 9700.0},
              {"LossAddress1", "1 Main St"},
              {"LossCity", "Austin"},
              {"LossState", "TX"},
              {"LossPostalCode", "78701"},
              {"DateTimeLoss", At(2026, 6, 1, 14)}});
    const TReportDocument D = Capture(TReportForm::Create<TRCProofReportForm>(nullptr)->RCProofReport);
    ASSERT_EQ(D.PageCount(), 1);
    EXPECT_EQ(Text(D, "AddressText"), "1 Main St, Austin, TX  78701");
    EXPECT_EQ(Text(D, "DateTimeLossText"), "6/1/26");
    EXPECT_EQ(Text(D, "Line3Text"), "$9,700.00");
    EXPECT_EQ(Text(D, "Line4Text"), "$1,200.00");
    EXPECT_EQ(Text(D, "Line5Text"), "$8,500.00");
    EXPECT_EQ(Text(D, "Line6Text"), "$1,200.00") << "loss less the six final amounts";
    EXPECT_EQ(Text(D, "Line7Text"), "$7,300.00");
    EXPECT_EQ(Text(D, "SupplementalText"), "$1,200.00");
    EXPECT_EQ(Item(D, "Line1Text"), nullptr) << "zero prints an empty box";
    EXPECT_FALSE(Item(D, "TitleLabel")->Font.Bold) << "the title is in plain type";
}

TEST_F(ReportPagesTest, EventReservesListTheDayWithTheLastAdjuster)
{
    AddClaim("Shared", 1,
             {{"DateTimeInspected", At(2026, 6, 10, 15, 30)},
              {"InitialReserve", 2500.0},
              {"LastName", "Lee"},
              {"Adjuster", "Pat"},
              {"AdjusterCode", "P1"}});
    AddClaim("Shared", 2, {{"DateTimeInspected", At(2026, 6, 11)}, {"InitialReserve", 10.0}});
    auto F = TReportForm::Create<TEventReportForm>(nullptr);
    F->ClaimQuery.ParamByName("Date").SetAsDate(At(2026, 6, 10));
    const TReportDocument D = Capture(F->EventReport);
    EXPECT_EQ(Text(D, "DateText"), "06/10/26");
    EXPECT_EQ(Text(D, "InitialReserveText"), "$2,500.00");
    EXPECT_EQ(Text(D, "InsuredText"), "Lee");
    EXPECT_EQ(Text(D, "AdjusterText"), "Pat");
    EXPECT_EQ(Item(D, "SupervisorLabel"), nullptr) << "no supervisor line";
    EXPECT_EQ(Item(D, "AdjusterLabel")->Rect.Top, MM(241.3));
}

TEST_F(ReportPagesTest, ProgressReportPagesAndCounts)
{
    const int Claims = 70;
    QStringList Rows;
    for (int I = 1; I <= Claims; ++I) {
        // One claim a day older than the one before; every tenth without a
        // file number, which must not drop it from the count.
        const QString File
            = I % 10 == 0 ? QStringLiteral("NULL") : QStringLiteral("'P%1'").arg(I, 3, 10, QChar('0'));
        Rows << QStringLiteral(
                    "INSERT INTO Claim (ClaimId, FileNumber, Adjuster, DateTimeAssigned, DateTimeContacted) "
                    "VALUES (%1, %2, 'Adj %1', %3, %4)")
                    .arg(I)
                    .arg(File)
                    .arg(At(2026, 6, 15) - 200 + I, 0, 'f', 6)
                    .arg(I % 2 ? QStringLiteral("NULL") : QString::number(At(2026, 6, 1)));
    }
    Rows << "INSERT INTO Claim (ClaimId, FileNumber, DateClosed) VALUES (500, 'closed', 46000)";
    Rows << "INSERT INTO Claim (ClaimId, FileNumber) VALUES (501, 'noassign')";
    Exec("Shared", Rows);
    auto F = TReportForm::Create<TProgressReportForm>(nullptr);
    const TReportDocument D = Capture(F->ProgressReport);
    EXPECT_EQ(D.Orientation, poLandscape);
    EXPECT_EQ(D.PaperWidth, LetterHeight);
    ASSERT_GE(D.PageCount(), 2) << Dump(D).toStdString();
    EXPECT_EQ(PagesOf(D, "TitleLabel"), (std::set<int>{1})) << "the title on the first page only";
    EXPECT_EQ(PagesOf(D, "AdjusterText").size(), static_cast<size_t>(D.PageCount()));
    // Each page header shows the adjuster of the page's first claim.
    for (const TReportPage& P : D.Pages) {
        const TDrawItem* Header = P.FindItem("AdjusterText");
        const TDrawItem* First = nullptr;
        for (const TDrawItem& I : P.Items)
            if (I.ComponentName == "AgeText" && (!First || I.Rect.Top < First->Rect.Top))
                First = &I;
        ASSERT_NE(Header, nullptr);
        ASSERT_NE(First, nullptr);
        const int Age = First->Text.toInt();
        EXPECT_EQ(Header->Text, QStringLiteral("Adj %1").arg(200 - Age)) << "page " << P.PageNo;
    }
    EXPECT_EQ(Text(D, "OpenClaimsCalc"), QString::number(Claims + 1)) << "every listed claim counts";
    EXPECT_EQ(Text(D, "UninspectedText"), QString::number(Claims + 1));
    EXPECT_EQ(Text(D, "UncontactedText"), QString::number(Claims / 2 + 1));
    EXPECT_TRUE(TextsOf(D, "FileNumberText").contains("noassign"));
    EXPECT_FALSE(TextsOf(D, "FileNumberText").contains("closed"));
    EXPECT_EQ(TextsOf(D, "PageNoVariable"), QStringList({"1", "2", "3"}).mid(0, D.PageCount()));
    EXPECT_EQ(Text(D, "PrintDateTimeVariable").split('|').first(), "6/15/2026 10:30:00 AM");
}

TEST_F(ReportPagesTest, AppointmentsGroupByDayInTimeOrder)
{
    AddClaim("Shared", 1,
             {{"DateTimeAppointment", At(2026, 6, 15, 14, 30)}, {"LossCity", "Waco"}, {"LossState", "TX"}});
    AddClaim("Shared", 2,
             {{"DateTimeAppointment", At(2026, 6, 15, 9)},
              {"LossAddress1", "1 Main"},
              {"LossAddress2", "Unit 4"},
              {"LossCity", "Austin"},
              {"LossState", "TX"},
              {"LossPostalCode", "78701"}});
    AddClaim("Shared", 3, {{"DateTimeAppointment", At(2026, 6, 16, 8)}});
    auto F = TReportForm::Create<TAptReportForm>(nullptr);
    F->SetAppointmentRange(false, At(2026, 6, 15), At(2026, 6, 17));
    const TReportDocument D = Capture(F->Report);
    EXPECT_EQ(TextsOf(D, "DateAppointmentText"), QStringList({"06/15/26 Mon", "06/16/26 Tue"}));
    EXPECT_EQ(TextsOf(D, "TimeText"), QStringList({"9:00 AM", "2:30 PM", "8:00 AM"}));
    EXPECT_EQ(TextsOf(D, "FileNumberText"), QStringList({"F2", "F1", "F3"}));
    EXPECT_EQ(TextsOf(D, "AddressMemo"), QStringList({"1 Main", "Unit 4", "Austin, TX  78701", "Waco, TX"}));
}

TEST_F(ReportPagesTest, EmptyListsStillPrintTheirFrame)
{
    // No claim at all, then only claims without an assignment date (the
    // age column then has no value to take its type from).
    for (int Round = 0; Round < 2; ++Round) {
        SCOPED_TRACE(Round);
        if (Round == 1)
            AddClaim("Shared", 1, {{"FileNumber", QVariant()}});
        const TReportDocument D = Capture(TReportForm::Create<TProgressReportForm>(nullptr)->ProgressReport);
        ASSERT_EQ(D.PageCount(), 1);
        EXPECT_EQ(Text(D, "TitleLabel"), "Progress Report");
        EXPECT_EQ(Text(D, "OpenClaimsCalc"), Round == 0 ? "" : "1");
        EXPECT_EQ(Text(D, "AgeText"), "");
        EXPECT_EQ(Text(D, "TillStatusText"), "");
    }
    auto E = TReportForm::Create<TEventReportForm>(nullptr);
    E->ClaimQuery.ParamByName("Date").SetAsDate(At(2020, 1, 1));
    EXPECT_EQ(Capture(E->EventReport).PageCount(), 1);
    auto A = TReportForm::Create<TAptReportForm>(nullptr);
    A->SetAppointmentRange(false, At(2026, 6, 5), At(2026, 6, 3));
    EXPECT_EQ(TextsOf(Capture(A->Report), "FileNumberText"), QStringList())
        << "an end before the start lists nothing";

    AddClaim("Local", 1, {{"StatusComments", "x"}});
    const TReportDocument S = Capture(TReportForm::Create<TStatusReportForm>(nullptr)->StatusReport);
    EXPECT_EQ(S.PageCount(), 1);
    EXPECT_EQ(Text(S, "TitleLabel"), "Status Report");
    const TReportDocument Sheet = Capture(TReportForm::Create<TActivityReportForm>(nullptr)->ActivityReport);
    EXPECT_EQ(Sheet.PageCount(), 1);
    EXPECT_EQ(Text(Sheet, "SalvageLabel"), "Salvage");
}
