#include "ClaimFixture.h"

#include "platform/db/DBError.h"
#include "platform/db/DBTable.h"
#include "platform/ui/DBEdit.h"
#include "workspace/Claim.h"

#include <QPushButton>
#include <functional>

// Billing amounts worked out by the claim window, and the payment totals.

namespace {

using ClaimBillingTest = TClaimTest;

}  // namespace

TEST_F(ClaimBillingTest, DerivedAmounts)
{
    struct TCase {
        const char* Name;
        QVariantMap Settings;
        QVariantMap Typed;  // assigned in this order of names
        const char* Field;
        double Expected;
    };
    const QVariantMap Photos{
        {"MinPhoto", 10}, {"MinPhotoBilling", 25.0}, {"ExcessPhoto", 24}, {"ExcessPhotoRate", 1.5}};
    const TCase Cases[] = {
        {"commission rounded to the cent",
         {{"Commission", 0.65}},
         {{"CompanyBilling", 1234.56}},
         "AdjusterBilling",
         802.46},
        {"half a cent to the even cent, down",
         {{"Commission", 0.5}},
         {{"CompanyBilling", 0.25}},
         "AdjusterBilling",
         0.12},
        {"half a cent to the even cent, up",
         {{"Commission", 0.5}},
         {{"CompanyBilling", 0.75}},
         "AdjusterBilling",
         0.38},
        {"a negative half to the even cent",
         {{"Commission", 0.5}},
         {{"CompanyBilling", -0.25}},
         "AdjusterBilling",
         -0.12},
        {"a large amount keeps its cents",
         {{"Commission", 0.65}},
         {{"CompanyBilling", 98765432101.23}},
         "AdjusterBilling",
         64197530865.8},
        {"no commission set", {}, {{"CompanyBilling", 500.0}}, "AdjusterBilling", 0.0},
        {"mileage over the deduction",
         {},
         {{"MileageDeduction", 100.0}, {"MileageRate", 0.125}, {"Mileage", 101.0}},
         "MileageBilling",
         0.12},
        {"mileage under the deduction",
         {},
         {{"MileageDeduction", 100.0}, {"MileageRate", 0.5}, {"Mileage", 80.0}},
         "MileageBilling",
         0.0},
        {"rate typed last",
         {},
         {{"Mileage", 250.0}, {"MileageDeduction", 50.0}, {"MileageRate", 0.555}},
         "MileageBilling",
         111.0},
        {"9 photos", Photos, {{"Photos", 9}}, "PhotoBilling", 0.0},
        {"10 photos", Photos, {{"Photos", 10}}, "PhotoBilling", 25.0},
        {"30 photos", Photos, {{"Photos", 30}}, "PhotoBilling", 34.0},
        {"excess only, four decimals kept",
         {{"MinPhoto", 100}, {"MinPhotoBilling", 25.0}, {"ExcessPhoto", 0}, {"ExcessPhotoRate", 0.33333}},
         {{"Photos", 7}},
         "PhotoBilling",
         2.3333},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        SetSettings({{"Commission", QVariant()},
                     {"MinPhoto", QVariant()},
                     {"MinPhotoBilling", QVariant()},
                     {"ExcessPhoto", QVariant()},
                     {"ExcessPhotoRate", QVariant()}});
        SetSettings(Case.Settings);
        TClaimForm* C = NewClaim();
        ASSERT_NE(C, nullptr);
        C->AppTable->Refresh();
        for (auto It = Case.Typed.begin(); It != Case.Typed.end(); ++It)
            C->ClaimTable->FieldByName(It.key()).SetValue(It.value());
        EXPECT_NEAR(C->ClaimTable->FieldByName(Case.Field).AsFloat(), Case.Expected, 1e-9);
        C->FModified = false;
        C->Close();
        ServeReleases();
    }
}

TEST_F(ClaimBillingTest, ATypedAmountStaysUntilItsSourceChanges)
{
    SetSettings({{"Commission", 0.5}, {"MinPhoto", 1}, {"MinPhotoBilling", 10.0}});
    AddClaim(5, {{"Photos", 2}});
    Exec("Shared", "UPDATE Claim SET CompanyBilling = 100, AdjusterBilling = 50, PhotoBilling = 3");
    AddRow("Shared", "Photo", {{"ClaimId", 5}, {"PhotoId", 1}, {"PhotoOrder", 1}});
    AddRow("Shared", "Photo", {{"ClaimId", 5}, {"PhotoId", 2}, {"PhotoOrder", 2}});
    TClaimForm* C = EditClaim(5);
    ASSERT_NE(C, nullptr);
    TTable& T = *C->ClaimTable;
    // Opening computes nothing.
    EXPECT_DOUBLE_EQ(T.FieldByName("PhotoBilling").AsFloat(), 3.0);
    T.Edit();
    T.FieldByName("AdjusterBilling").SetAsCurrency(500);
    T.FieldByName("MiscBilling").SetAsCurrency(20);
    EXPECT_DOUBLE_EQ(T.FieldByName("AdjusterBilling").AsFloat(), 500.0);
    T.Post();
    // A new setting changes nothing stored until a source field is assigned.
    SetSettings({{"Commission", 0.75}});
    C->AppTable->Refresh();
    EXPECT_DOUBLE_EQ(T.FieldByName("AdjusterBilling").AsFloat(), 500.0);
    T.Edit();
    T.FieldByName("CompanyBilling").SetAsCurrency(100);
    EXPECT_DOUBLE_EQ(T.FieldByName("AdjusterBilling").AsFloat(), 75.0);
    T.Post();

    // "Update" with the count unchanged still works the amount out anew.
    C->FModified = false;
    C->PhotosBtn->click();
    EXPECT_EQ(T.State(), dsEdit);
    EXPECT_EQ(T.FieldByName("Photos").AsInteger(), 2);
    EXPECT_DOUBLE_EQ(T.FieldByName("PhotoBilling").AsFloat(), 10.0);
    EXPECT_TRUE(C->FModified);
}

TEST_F(ClaimBillingTest, PaymentTotalsFollowTheCellsBeforeThePost)
{
    AddClaim(5);
    Exec("Shared", "UPDATE Claim SET FinalBldMtg = 40, FinalBldOth = 1.25, FinalCntOth = 2.5");
    TClaimForm* C = EditClaim(5);
    ASSERT_NE(C, nullptr);
    TTable& T = *C->ClaimTable;
    EXPECT_DOUBLE_EQ(T.FieldByName("FinalMtg").AsFloat(), 40.0);
    EXPECT_DOUBLE_EQ(T.FieldByName("FinalOth").AsFloat(), 3.75);
    EXPECT_DOUBLE_EQ(T.FieldByName("AdvanceIns").AsFloat(), 0.0);
    T.Edit();
    T.FieldByName("AdvanceBldIns").SetAsCurrency(100);
    T.FieldByName("AdvanceCntIns").SetAsCurrency(50);
    EXPECT_DOUBLE_EQ(T.FieldByName("AdvanceIns").AsFloat(), 150.0);
    T.FieldByName("AdvanceALEIns").SetAsCurrency(0.5);
    EXPECT_DOUBLE_EQ(T.FieldByName("AdvanceIns").AsFloat(), 150.5);
    auto* Total = C->findChild<TDBEdit*>("AdvanceInsDBEdit");
    ASSERT_NE(Total, nullptr);
    EXPECT_FALSE(Total->isEnabled());
    EXPECT_TRUE(Total->ReadOnly());
    EXPECT_FALSE(Total->text().isEmpty());
    T.Post();
    // Totals are not stored.
    C->SaveClaim();
    EXPECT_EQ(Value("Shared", "SELECT AdvanceBldIns FROM Claim WHERE ClaimId = 5").toDouble(), 100.0);
}

// Absurd typed values whose amount or total would leave the range of a
// number are refused where they are typed; nothing that is not a finite
// number reaches the totals, the prints or the database.
TEST_F(ClaimBillingTest, AmountsThatWouldNotBeFiniteAreRefusedWhereTyped)
{
    SetSettings({{"Commission", 2.0},
                 {"MinPhoto", 1},
                 {"MinPhotoBilling", 1.0},
                 {"ExcessPhoto", 0},
                 {"ExcessPhotoRate", 1e305}});
    AddClaim(5);
    Exec("Shared",
         "UPDATE Claim SET Mileage = 10, MileageDeduction = 0, MileageRate = 2, CompanyBilling = 1, "
         "AdjusterBilling = 2, Photos = 0, PhotoBilling = 0, MileageBilling = 20, FinalBldIns = 1e308");
    TClaimForm* C = EditClaim(5);
    ASSERT_NE(C, nullptr);
    C->AppTable->Refresh();
    TTable& T = *C->ClaimTable;
    T.Edit();
    struct TCase {
        const char* Field;
        const char* Typed;
        const char* Refused;  // the amount named by the message
    };
    const TCase Cases[] = {
        {"Mileage", "1e308", "MileageBilling"},
        {"MileageRate", "1e308", "MileageBilling"},
        {"MileageDeduction", "-1e308", "MileageBilling"},
        {"CompanyBilling", "1e308", "AdjusterBilling"},
        {"Photos", "1000000", "PhotoBilling"},
        {"FinalCntIns", "1e308", "FinalIns"},
    };
    const QStringList Amounts
        = {"Mileage",         "MileageRate", "MileageDeduction", "MileageBilling", "CompanyBilling",
           "AdjusterBilling", "Photos",      "PhotoBilling",     "FinalCntIns",    "FinalIns"};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Field);
        QVariantList Before;
        for (const QString& A : Amounts)
            Before << T.FieldByName(A).Value();
        try {
            T.FieldByName(Case.Field).SetAsString(Case.Typed);
            ADD_FAILURE() << "taken";
        } catch (const EDatabaseError& E) {
            EXPECT_EQ(E.Message(),
                      QStringLiteral("INF is not a valid value for field '%1'. The allowed range is "
                                     "-1.79769313486232E308 to 1.79769313486232E308")
                          .arg(Case.Refused));
        }
        for (qsizetype I = 0; I < Amounts.size(); ++I)
            EXPECT_EQ(T.FieldByName(Amounts[I]).Value(), Before[I]) << Amounts[I].toStdString();
    }
    // Large values whose amounts stay numbers are taken.
    T.FieldByName("Mileage").SetAsString("1e300");
    EXPECT_DOUBLE_EQ(T.FieldByName("MileageBilling").AsFloat(), 2e300);
    T.Post();
    C->SaveClaim();
    EXPECT_EQ(Value("Shared",
                    "SELECT count(*) FROM Claim WHERE ClaimId = 5 AND abs(MileageBilling) < 1e309 "
                    "AND abs(AdjusterBilling) < 1e309 AND abs(PhotoBilling) < 1e309")
                  .toInt(),
              1);
}

// Amounts stored elsewhere that add up beyond any number leave the total
// empty; the claim still opens and saves.
TEST_F(ClaimBillingTest, AStoredRowWhoseTotalOverflowsStillOpens)
{
    AddClaim(5);
    Exec("Shared", "UPDATE Claim SET AdvanceBldIns = 1e308, AdvanceCntIns = 1e308, AdvanceBldOth = 1");
    TClaimForm* C = EditClaim(5);
    ASSERT_NE(C, nullptr);
    TTable& T = *C->ClaimTable;
    EXPECT_TRUE(T.FieldByName("AdvanceIns").IsNull());
    EXPECT_DOUBLE_EQ(T.FieldByName("AdvanceOth").AsFloat(), 1.0);
    T.Edit();
    T.FieldByName("AdvanceCntIns").SetAsCurrency(0);
    EXPECT_DOUBLE_EQ(T.FieldByName("AdvanceIns").AsFloat(), 1e308);
    T.Post();
    C->SaveClaim();
}
