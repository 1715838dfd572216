#include "ClaimReportsFixture.h"

#include "lib/QVAppReg.h"
#include "platform/db/DBTable.h"
#include "platform/ui/FormTypes.h"
#include "reports/ActivityRpt.h"
#include "reports/AdvanceRpt.h"
#include "reports/BillingRpt.h"
#include "reports/ProofRpt.h"
#include "reports/RCProofRpt.h"
#include "reports/ReserveRpt.h"
#include "reports/StatusRpt.h"

// The claim reports' data sets over a working copy in a real "Local".

namespace {

class ClaimReportDataTest : public TClaimReportsTest { };

double Amount(TTable& T, const char* Name)
{
    return T.FieldByName(QLatin1String(Name)).AsFloat();
}

}  // namespace

TEST_F(ClaimReportDataTest, ActivitySheetWithholdsTheHoldbacksAndListsActivitiesInTimeOrder)
{
    AddClaim("Local", 7,
             {{"FirstName", "Ann"},
              {"LastName", "Lee"},
              {"FinalBldIns", 600.0},
              {"FinalBldMtg", 300.0},
              {"FinalBldOth", 900.0},
              {"AdvanceBldOth", 400.0},
              {"FinalCntIns", 250.0},
              {"FinalALEIns", 75.5},
              {"Holdback", 1000.0},
              {"HoldbackCnt", 100.0},
              {"Subrogation", true}});
    AddActivity("Local", 7, 2, At(2026, 6, 3, 14, 0), "second");
    AddActivity("Local", 7, 1, At(2026, 6, 3, 9, 0), "first");
    AddActivity("Local", 7, 3, At(2026, 6, 1, 8, 0), "earliest");
    auto F = TReportForm::Create<TActivityReportForm>(nullptr);
    EXPECT_FALSE(F->ShowPayment);
    F->ClaimTable.Open();
    F->ActivityTable.Open();
    TTable& C = F->ClaimTable;
    EXPECT_EQ(C.FieldByName("Insured").AsString(), "Ann Lee");
    EXPECT_DOUBLE_EQ(Amount(C, "DifBldIns"), 0);
    EXPECT_DOUBLE_EQ(Amount(C, "DifBldMtg"), 0);
    EXPECT_DOUBLE_EQ(Amount(C, "DifBldOth"), 400);
    EXPECT_DOUBLE_EQ(Amount(C, "DifCntIns"), 150);
    EXPECT_DOUBLE_EQ(Amount(C, "DifALEIns"), 75.5);
    EXPECT_DOUBLE_EQ(Amount(C, "DifIns"), 225.5);
    EXPECT_DOUBLE_EQ(Amount(C, "DifMtg"), 0);
    EXPECT_DOUBLE_EQ(Amount(C, "DifOth"), 400);
    EXPECT_TRUE(C.FieldByName("SubroCauseContractor").AsBoolean()) << "no cause ticks contractor liability";
    EXPECT_FALSE(C.FieldByName("SubroCauseProduct").AsBoolean());

    QStringList Texts;
    for (F->ActivityTable.First(); !F->ActivityTable.Eof(); F->ActivityTable.Next())
        Texts << F->ActivityTable.FieldByName("ActivityDescription").AsString();
    EXPECT_EQ(Texts, QStringList({"earliest", "first", "second"}));
}

TEST_F(ClaimReportDataTest, LetterheadComesFromTheRegistryWhereTheFormReadsIt)
{
    AddClaim("Local", 1);
    {
        ASSERT_TRUE(AppRegistry->OpenAppKey(QString(), true, true));
        TRegKeyCloser Closer(*AppRegistry);
        AppRegistry->WriteString("Header", "");
    }
    EXPECT_EQ(TReportForm::Create<TActivityReportForm>(nullptr)->ppLabel1->Caption, "");
    EXPECT_EQ(TReportForm::Create<TReserveReportForm>(nullptr)->ppLabel1->Caption, "");
    EXPECT_EQ(TReportForm::Create<TStatusReportForm>(nullptr)->ppLabel1->Caption, "");
    EXPECT_EQ(TReportForm::Create<TAdvanceReportForm>(nullptr)->ppLabel1->Caption, "");
    EXPECT_EQ(TReportForm::Create<TBillingReportForm>(nullptr)->ppLabel1->Caption, "Quillmere Field Services")
        << "the billing keeps its layout's letterhead";
}

TEST_F(ClaimReportDataTest, BillingTotalLeavesTheCompanyBillingOut)
{
    AddClaim("Local", 1,
             {{"CompanyBilling", 500.0},
              {"AdjusterBilling", 300.0},
              {"BillingAddress1", "9 Elm"},
              {"BillingCity", "Waco"},
              {"BillingState", "TX"},
              {"BillingPostalCode", "76701"}});
    auto F = TReportForm::Create<TBillingReportForm>(nullptr);
    F->ClaimTable.Open();
    EXPECT_DOUBLE_EQ(Amount(F->ClaimTable, "TotalBilling"), 300);
    EXPECT_EQ(F->ClaimTable.FieldByName("BillingAddress").AsString(), "9 Elm\rWaco, TX  76701");
    F->ClaimTable.Close();

    TTable T;
    T.SetDatabaseName("Local");
    T.SetTableName("Claim");
    T.Open();
    T.Edit();
    for (const char* N : {"PhotoBilling", "MileageBilling", "MiscBilling"})
        T.FieldByName(QLatin1String(N)).SetAsFloat(10.25);
    T.Post();
    F->ClaimTable.Open();
    EXPECT_DOUBLE_EQ(Amount(F->ClaimTable, "TotalBilling"), 330.75);
}

TEST_F(ClaimReportDataTest, AdvanceTotalsPerPayee)
{
    AddClaim("Local", 1, {{"AdvanceBldIns", 100.0}, {"AdvanceALEIns", 20.0}, {"AdvanceBldMtg", 5000.0}});
    auto F = TReportForm::Create<TAdvanceReportForm>(nullptr);
    F->ClaimTable.Open();
    EXPECT_DOUBLE_EQ(Amount(F->ClaimTable, "AdvanceIns"), 120);
    EXPECT_DOUBLE_EQ(Amount(F->ClaimTable, "AdvanceMtg"), 5000);
    EXPECT_DOUBLE_EQ(Amount(F->ClaimTable, "AdvanceOth"), 0) << "no advance for the other payee";
}

TEST_F(ClaimReportDataTest, ProofClaimsACVOrRC)
{
    AddClaim("Local", 1,
             {{"FinalBldIns", 8000.0},
              {"FinalCntIns", 2000.0},
              {"FinalBldOth", 500.0},
              {"Holdback", 1200.0},
              {"HoldbackCnt", 300.0},
              {"LossAmount", 12000.0}});
    for (const bool ACV : {true, false}) {
        auto F = TReportForm::Create<TProofReportForm>(nullptr);
        F->SetClaimAsACV(ACV);
        F->ClaimTable.Open();
        EXPECT_DOUBLE_EQ(Amount(F->ClaimTable, "Claim"), ACV ? 9000 : 10500);
    }
    auto R = TReportForm::Create<TRCProofReportForm>(nullptr);
    R->ClaimTable.Open();
    EXPECT_DOUBLE_EQ(Amount(R->ClaimTable, "TotalHoldback"), 1500);
    EXPECT_DOUBLE_EQ(Amount(R->ClaimTable, "ACVLoss"), 10500);
    EXPECT_DOUBLE_EQ(Amount(R->ClaimTable, "ACVClaim"), 9000);
    EXPECT_DOUBLE_EQ(Amount(R->ClaimTable, "Deductible"), 1500) << "loss less the six final amounts";
}

TEST_F(ClaimReportDataTest, InsuredIsCutAtItsSizeOnEveryClaimReport)
{
    AddClaim("Local", 1, {{"FirstName", QString(50, 'f')}, {"LastName", QString(49, 'l') + "X"}});
    const QString Expected = QString(50, 'f') + " " + QString(49, 'l');
    auto Check = [&](auto Form) {
        Form->ClaimTable.Open();
        EXPECT_EQ(Form->ClaimTable.FieldByName("Insured").AsString(), Expected);
    };
    Check(TReportForm::Create<TActivityReportForm>(nullptr));
    Check(TReportForm::Create<TReserveReportForm>(nullptr));
    Check(TReportForm::Create<TStatusReportForm>(nullptr));
    Check(TReportForm::Create<TBillingReportForm>(nullptr));
    Check(TReportForm::Create<TAdvanceReportForm>(nullptr));
    Check(TReportForm::Create<TRCProofReportForm>(nullptr));
    Check(TReportForm::Create<TProofReportForm>(nullptr));
}
