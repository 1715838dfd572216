#include "reports/BillingRpt.h"

#include "data/AppData.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBTable.h"
#include "reports/RptCalc.h"
#include "reports/RptFields.h"

#include <QWidget>

TBillingReportForm::TBillingReportForm(QWidget* Owner)
    : QObject(Owner), ClaimTable(std::make_unique<TTable>()),
      ClaimDataSource(std::make_unique<TDataSource>(ClaimTable.get()))
{
    setObjectName(QStringLiteral("BillingReportForm"));
    SetupClaimTable(
        *ClaimTable,
        QStringLiteral("ClaimId,ClaimNumber,FileNumber,AdjusterCode,Adjuster,LastName,FirstName,LossAmount,"
                       "CompanyBilling,AdjusterBilling,PhotoBilling,Photos,MileageBilling,Mileage,"
                       "MileageDeduction,MileageRate,MiscBilling,MiscDescription,BillingName,BillingAddress1,"
                       "BillingAddress2,BillingCity,BillingState,BillingPostalCode,BillingTaxId")
            .split(QLatin1Char(',')));
    ClaimTable->AddCalcField(QStringLiteral("TotalBilling"), ftCurrency);
    ClaimTable->AddCalcField(QStringLiteral("BillingAddress"), ftString, 512);
    ClaimTable->OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    ClaimDataSource->Name = QStringLiteral("ClaimDataSource");
}

TBillingReportForm::~TBillingReportForm()
{
    ClaimDataSource.reset();
    ClaimTable.reset();
}

void TBillingReportForm::AfterConstruction()
{
    FormCreate();
}

void TBillingReportForm::FormCreate()
{ }

void TBillingReportForm::ClaimTableCalcFields(TDataSet& D)
{
    CalcInsured(D);
    // The company's own fee stands on the bill for information only.
    D.FieldByName(QStringLiteral("TotalBilling"))
        .SetAsCurrency(
            AmountOf(D, QStringLiteral("AdjusterBilling")) + AmountOf(D, QStringLiteral("PhotoBilling"))
            + AmountOf(D, QStringLiteral("MileageBilling")) + AmountOf(D, QStringLiteral("MiscBilling")));
    D.FieldByName(QStringLiteral("BillingAddress"))
        .SetAsString(BillingAddressText(
            TextOf(D, QStringLiteral("BillingAddress1")), TextOf(D, QStringLiteral("BillingAddress2")),
            TextOf(D, QStringLiteral("BillingCity")), TextOf(D, QStringLiteral("BillingState")),
            TextOf(D, QStringLiteral("BillingPostalCode"))));
}
