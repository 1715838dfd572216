#include "workspace/Claim.h"

#include "platform/db/DBTable.h"
#include "platform/ui/Application.h"
#include "workspace/ClaimControls.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cfenv>
#include <cmath>

// Billing amounts worked out from their source fields and the adjuster's
// settings, and the payment totals.

using namespace claimui;

namespace {

// Halves go to the even neighbour (the rounding mode of the default
// floating-point environment); products are formed in extended precision.
long double RoundEven(long double Value)
{
    return std::nearbyintl(Value);
}

double ToCents(long double Value)
{
    return double(RoundEven(Value * 100.0L) / 100.0L);
}

// A money value in units of 1/10000.
long double ToUnits(long double Value)
{
    return RoundEven(Value * 10000.0L) / 10000.0L;
}

long double Num(const TField& F)
{
    return F.AsFloat();  // an empty field counts as 0
}

}  // namespace

void TClaimForm::BuildBillingPage()
{
    TDataSource* S = ClaimDataSource.get();
    QWidget* P = BillingTab;
    PhotosBtn = new QPushButton(QStringLiteral("Update"), P);  // owned by its page
    PhotosBtn->setObjectName(QStringLiteral("PhotosBtn"));
    PhotosBtn->setAutoDefault(false);
    connect(PhotosBtn, &QPushButton::clicked, this, GuardedSlot([this] { PhotosBtnClick(); }));

    auto* Amounts = new QFormLayout;
    Row(Amounts, P, S, QStringLiteral("Company Billing"), QStringLiteral("CompanyBilling"));
    Row(Amounts, P, S, QStringLiteral("Adjuster Billing"), QStringLiteral("AdjusterBilling"));
    Row(Amounts, P, S, QStringLiteral("Photo Billing"), QStringLiteral("PhotoBilling"));
    Row(Amounts, P, S, QStringLiteral("Photos"), QStringLiteral("Photos"), false, PhotosBtn);
    Row(Amounts, P, S, QStringLiteral("Mileage Billing"), QStringLiteral("MileageBilling"));
    Row(Amounts, P, S, QStringLiteral("Mileage"), QStringLiteral("Mileage"));
    Row(Amounts, P, S, QStringLiteral("Deduction"), QStringLiteral("MileageDeduction"));
    Row(Amounts, P, S, QStringLiteral("Rate"), QStringLiteral("MileageRate"));
    Row(Amounts, P, S, QStringLiteral("Misc Billing"), QStringLiteral("MiscBilling"));
    Row(Amounts, P, S, QStringLiteral("Misc Description"), QStringLiteral("MiscDescription"));

    auto* Address = new QFormLayout;
    Row(Address, P, S, QStringLiteral("Billing Name"), QStringLiteral("BillingName"));
    Row(Address, P, S, QStringLiteral("Address 1"), QStringLiteral("BillingAddress1"));
    Row(Address, P, S, QStringLiteral("Address 2"), QStringLiteral("BillingAddress2"));
    Row(Address, P, S, QStringLiteral("City"), QStringLiteral("BillingCity"));
    Row(Address, P, S, QStringLiteral("State"), QStringLiteral("BillingState"), true);
    Row(Address, P, S, QStringLiteral("Postal Code"), QStringLiteral("BillingPostalCode"));
    Row(Address, P, S, QStringLiteral("Tax Id"), QStringLiteral("BillingTaxId"));

    auto* Layout = new QVBoxLayout(P);
    Layout->addLayout(TwoColumns(Amounts, Address));
    Layout->addStretch();
}

QGroupBox* TClaimForm::BuildPaymentGrid(QWidget* Parent, const QString& Prefix, const QString& Caption)
{
    TDataSource* S = ClaimDataSource.get();
    auto* Box = new QGroupBox(Caption, Parent);  // owned by its page
    Box->setObjectName(Prefix + QStringLiteral("PaymentGroupBox"));
    auto* Grid = new QGridLayout;
    const char* Heads[] = {"Building", "Contents", "ALE", "Total"};
    for (int C = 0; C < 4; ++C)
        Grid->addWidget(new QLabel(QLatin1String(Heads[C]), Box), 0, C + 1, Qt::AlignCenter);
    struct TRowDef {
        const char* Label;
        const char* Cells[3];
        const char* Total;
    };
    const TRowDef Rows[] = {
        {"Insured", {"BldIns", "CntIns", "ALEIns"}, "Ins"},
        {"Insd & Mtg", {"BldMtg", nullptr, nullptr}, "Mtg"},
        {"Other", {"BldOth", "CntOth", nullptr}, "Oth"},
    };
    int Line = 1;
    for (const TRowDef& R : Rows) {
        Grid->addWidget(new QLabel(QLatin1String(R.Label), Box), Line, 0);
        for (int C = 0; C < 3; ++C)
            if (R.Cells[C])
                Grid->addWidget(Edit(Box, S, Prefix + QLatin1String(R.Cells[C])), Line, C + 1);
        TDBEdit* Total = Edit(Box, S, Prefix + QLatin1String(R.Total));
        Total->setReadOnly(true);
        Total->SetReadOnly(true);
        Total->setEnabled(false);
        Grid->addWidget(Total, Line, 4);
        ++Line;
    }
    auto* Payee = new QFormLayout;
    TDBEdit* OtherPayee = Edit(Box, S, QStringLiteral("OtherPayee"));
    OtherPayee->setObjectName(Prefix + QStringLiteral("OtherPayeeDBEdit"));
    Payee->addRow(QStringLiteral("Other Payee"), OtherPayee);
    auto* Layout = new QVBoxLayout(Box);
    Layout->addLayout(Grid);
    Layout->addLayout(Payee);
    return Box;
}

void TClaimForm::ClaimTableCompanyBillingChange(TField& Sender)
{
    const long double Commission = Num(AppTable->FieldByName(QStringLiteral("Commission")));
    ClaimTable->FieldByName(QStringLiteral("AdjusterBilling"))
        .SetAsCurrency(ToCents(Num(Sender) * Commission));
}

void TClaimForm::ClaimTablePhotosChange(TField& Sender)
{
    TTable& App = *AppTable;
    const long double Photos = Num(Sender);
    long double Value = 0;
    if (Photos >= Num(App.FieldByName(QStringLiteral("MinPhoto"))))
        Value = ToUnits(Num(App.FieldByName(QStringLiteral("MinPhotoBilling"))));
    const long double Excess = Num(App.FieldByName(QStringLiteral("ExcessPhoto")));
    if (Photos > Excess)
        Value = ToUnits(Value + (Photos - Excess) * Num(App.FieldByName(QStringLiteral("ExcessPhotoRate"))));
    ClaimTable->FieldByName(QStringLiteral("PhotoBilling")).SetAsCurrency(double(Value));
}

void TClaimForm::ClaimTableMileageChange(TField&)
{
    ComputeMileageBilling();
}

void TClaimForm::ClaimTableMileageDeductionChange(TField& Sender)
{
    ClaimTableMileageChange(Sender);
}

void TClaimForm::ClaimTableMileageRateChange(TField& Sender)
{
    ClaimTableMileageChange(Sender);
}

void TClaimForm::ComputeMileageBilling()
{
    TTable& C = *ClaimTable;
    const long double Mileage = Num(C.FieldByName(QStringLiteral("Mileage")));
    const long double Deduction = Num(C.FieldByName(QStringLiteral("MileageDeduction")));
    TField& Billing = C.FieldByName(QStringLiteral("MileageBilling"));
    if (Deduction >= Mileage)
        Billing.SetAsCurrency(0);
    else
        Billing.SetAsCurrency(
            ToCents((Mileage - Deduction) * Num(C.FieldByName(QStringLiteral("MileageRate")))));
}

void TClaimForm::ClaimTableCalcFields(TDataSet& D)
{
    auto Sum = [&D](const char* Target, std::initializer_list<const char*> Parts) {
        long double Total = 0;
        for (const char* Part : Parts)
            Total += Num(D.FieldByName(QLatin1String(Part)));
        D.FieldByName(QLatin1String(Target)).SetAsCurrency(double(Total));
    };
    Sum("AdvanceIns", {"AdvanceBldIns", "AdvanceCntIns", "AdvanceALEIns"});
    Sum("AdvanceOth", {"AdvanceBldOth", "AdvanceCntOth"});
    Sum("AdvanceMtg", {"AdvanceBldMtg"});
    Sum("FinalIns", {"FinalBldIns", "FinalCntIns", "FinalALEIns"});
    Sum("FinalOth", {"FinalBldOth", "FinalCntOth"});
    Sum("FinalMtg", {"FinalBldMtg"});
}

void TClaimForm::PhotosBtnClick()
{
    if (ClaimTable->State() != dsEdit && ClaimTable->State() != dsInsert)
        ClaimTable->Edit();
    ClaimTable->FieldByName(QStringLiteral("Photos")).SetAsInteger(PhotoTable->RecordCount());
}
