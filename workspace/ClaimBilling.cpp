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

struct TPaymentTotal {
    const char* Total;
    std::initializer_list<const char*> Parts;
};

const TPaymentTotal PaymentTotals[] = {
    {"AdvanceIns", {"AdvanceBldIns", "AdvanceCntIns", "AdvanceALEIns"}},
    {"AdvanceOth", {"AdvanceBldOth", "AdvanceCntOth"}},
    {"AdvanceMtg", {"AdvanceBldMtg"}},
    {"FinalIns", {"FinalBldIns", "FinalCntIns", "FinalALEIns"}},
    {"FinalOth", {"FinalBldOth", "FinalCntOth"}},
    {"FinalMtg", {"FinalBldMtg"}},
};

double SumOf(const TDataSet& D, const TPaymentTotal& T)
{
    long double Total = 0;
    for (const char* Part : T.Parts)
        Total += Num(D.FieldByName(QLatin1String(Part)));
    return double(Total);
}

}  // namespace

const std::vector<const char*>& claimui::BillingSourceFields()
{
    static const std::vector<const char*> Names = [] {
        std::vector<const char*> N{"CompanyBilling", "Photos", "Mileage", "MileageDeduction", "MileageRate"};
        for (const TPaymentTotal& T : PaymentTotals)
            N.insert(N.end(), T.Parts.begin(), T.Parts.end());
        return N;
    }();
    return Names;
}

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

double TClaimForm::AdjusterBillingOf(const TField& CompanyBilling) const
{
    const long double Commission = Num(AppTable->FieldByName(QStringLiteral("Commission")));
    return ToCents(Num(CompanyBilling) * Commission);
}

double TClaimForm::PhotoBillingOf(const TField& PhotosField) const
{
    TTable& App = *AppTable;
    const long double Photos = Num(PhotosField);
    long double Value = 0;
    if (Photos >= Num(App.FieldByName(QStringLiteral("MinPhoto"))))
        Value = ToUnits(Num(App.FieldByName(QStringLiteral("MinPhotoBilling"))));
    const long double Excess = Num(App.FieldByName(QStringLiteral("ExcessPhoto")));
    if (Photos > Excess)
        Value = ToUnits(Value + (Photos - Excess) * Num(App.FieldByName(QStringLiteral("ExcessPhotoRate"))));
    return double(Value);
}

double TClaimForm::MileageBillingOf() const
{
    TTable& C = *ClaimTable;
    const long double Mileage = Num(C.FieldByName(QStringLiteral("Mileage")));
    const long double Deduction = Num(C.FieldByName(QStringLiteral("MileageDeduction")));
    if (Deduction >= Mileage)
        return 0;
    return ToCents((Mileage - Deduction) * Num(C.FieldByName(QStringLiteral("MileageRate"))));
}

// A typed value whose derived amount or total would not be a finite number
// is refused where it is typed, with that amount's range message; the field
// then keeps its old value.
void TClaimForm::ClaimTableAmountValidate(TField& Sender)
{
    TTable& C = *ClaimTable;
    const QString Name = Sender.FieldName();
    auto Check
        = [&C](const char* Target, double Value) { C.FieldByName(QLatin1String(Target)).CheckValue(Value); };
    if (Name == QLatin1String("CompanyBilling"))
        Check("AdjusterBilling", AdjusterBillingOf(Sender));
    else if (Name == QLatin1String("Photos"))
        Check("PhotoBilling", PhotoBillingOf(Sender));
    else if (Name.startsWith(QLatin1String("Mileage")))
        Check("MileageBilling", MileageBillingOf());
    for (const TPaymentTotal& T : PaymentTotals)
        for (const char* Part : T.Parts)
            if (Name == QLatin1String(Part))
                Check(T.Total, SumOf(C, T));
}

void TClaimForm::ClaimTableCompanyBillingChange(TField& Sender)
{
    ClaimTable->FieldByName(QStringLiteral("AdjusterBilling")).SetAsCurrency(AdjusterBillingOf(Sender));
}

void TClaimForm::ClaimTablePhotosChange(TField& Sender)
{
    ClaimTable->FieldByName(QStringLiteral("PhotoBilling")).SetAsCurrency(PhotoBillingOf(Sender));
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
    ClaimTable->FieldByName(QStringLiteral("MileageBilling")).SetAsCurrency(MileageBillingOf());
}

void TClaimForm::ClaimTableCalcFields(TDataSet& D)
{
    for (const TPaymentTotal& T : PaymentTotals) {
        const double Total = SumOf(D, T);
        TField& Field = D.FieldByName(QLatin1String(T.Total));
        // Amounts stored elsewhere (a claim file) may add up beyond any
        // number: the total is then left empty rather than shown as "INF".
        if (std::isfinite(Total))
            Field.SetAsCurrency(Total);
        else
            Field.Clear();
    }
}

void TClaimForm::PhotosBtnClick()
{
    if (ClaimTable->State() != dsEdit && ClaimTable->State() != dsInsert)
        ClaimTable->Edit();
    ClaimTable->FieldByName(QStringLiteral("Photos")).SetAsInteger(PhotoTable->RecordCount());
}
