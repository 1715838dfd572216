#pragma once

#include "reports/ReportForm.h"

// The reserve form: the recommended reserves, the claim's key dates and
// the adjuster's comments.
class TReserveReportForm : public TReportForm {
public:
    explicit TReserveReportForm(QWidget* Owner);
    ~TReserveReportForm() override;

    TClaimReportData Claim;
    TTable& ClaimTable = Claim.ClaimTable;
    TppReport ReserveReport{QStringLiteral("ReserveReport")};
    TppLabel* ppLabel1 = nullptr;

    void ClaimTableCalcFields(TDataSet& DataSet);

protected:
    void FormCreate() override;
};
