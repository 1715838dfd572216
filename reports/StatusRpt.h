#pragma once

#include "reports/ReportForm.h"

// The status report: the reserves and which of them changed, the activity
// log and the status comments.
class TStatusReportForm : public TReportForm {
public:
    explicit TStatusReportForm(QWidget* Owner);
    ~TStatusReportForm() override;

    TClaimReportData Claim;
    TTable& ClaimTable = Claim.ClaimTable;
    TClaimDetailData Activity;
    TTable& ActivityTable = Activity.Table;
    TppReport StatusReport{QStringLiteral("StatusReport")};
    TppLabel* ppLabel1 = nullptr;

    void ClaimTableCalcFields(TDataSet& DataSet);

protected:
    void FormCreate() override;
};
