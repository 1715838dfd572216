#pragma once

#include "reports/ReportForm.h"

// The adjuster's bill for the claim: the fee items, their total and where
// to send the payment. Its letterhead is the layout's own.
class TBillingReportForm : public TReportForm {
public:
    explicit TBillingReportForm(QWidget* Owner);
    ~TBillingReportForm() override;

    TClaimReportData Claim;
    TTable& ClaimTable = Claim.ClaimTable;
    TppReport BillingReport{QStringLiteral("BillingReport")};
    TppLabel* ppLabel1 = nullptr;

    void ClaimTableCalcFields(TDataSet& DataSet);
};
