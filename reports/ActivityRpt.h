#pragma once

#include "reports/ReportForm.h"

// The file activity sheet: the claim's activity log, its salvage,
// subrogation and mortgagee notes and, when ShowPayment is set, the
// suggested payments.
class TActivityReportForm : public TReportForm {
public:
    explicit TActivityReportForm(QWidget* Owner);
    ~TActivityReportForm() override;

    TClaimReportData Claim;
    TTable& ClaimTable = Claim.ClaimTable;
    TClaimDetailData Activity;
    TTable& ActivityTable = Activity.Table;
    TppReport ActivityReport{QStringLiteral("ActivityReport")};
    TppLabel* ppLabel1 = nullptr;  // the letterhead
    TppRegion* ppRegion5 = nullptr;  // suggested payments
    TppRegion* ppRegion6 = nullptr;  // adverse party

    bool ShowPayment = false;

    void ClaimTableCalcFields(TDataSet& DataSet);
    void ppRegion5Print();
    void ppRegion6Print();

protected:
    void FormCreate() override;

private:
    void BuildHeader();
    void BuildDetail();
    void BuildSummary();
};
