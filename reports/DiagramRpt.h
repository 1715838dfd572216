#pragma once

#include "reports/ReportForm.h"

// "Diagram Form": one page with the claim's heading and a grid of 30 x 33
// dots at a quarter inch to draw on by hand.
class TDiagramReportForm : public TReportForm {
public:
    explicit TDiagramReportForm(QWidget* Owner);
    ~TDiagramReportForm() override;

    TClaimReportData Claim;
    TTable& ClaimTable = Claim.ClaimTable;
    TDataSource& ClaimDataSource = Claim.ClaimDataSource;
    TppBDEPipeline& ClaimPipeline = Claim.ClaimPipeline;
    TppReport DiagramReport{"DiagramReport"};
    TppLabel* ppLabel1 = nullptr;  // the letterhead

    void ClaimTableCalcFields(TDataSet& DataSet);

protected:
    void FormCreate() override;

private:
    void BuildLayout();
};
