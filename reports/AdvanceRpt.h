#pragma once

#include "reports/ReportForm.h"

// The advance payment request: advances per payee and kind of loss, with
// totals per payee.
class TAdvanceReportForm : public TReportForm {
public:
    explicit TAdvanceReportForm(QWidget* Owner);
    ~TAdvanceReportForm() override;

    TClaimReportData Claim;
    TTable& ClaimTable = Claim.ClaimTable;
    TppReport AdvanceReport{QStringLiteral("AdvanceReport")};
    TppLabel* ppLabel1 = nullptr;

    void ClaimTableCalcFields(TDataSet& DataSet);

protected:
    void FormCreate() override;
};
