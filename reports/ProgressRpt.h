#pragma once

#include "reports/ReportForm.h"

// The progress report: every open claim, oldest assignment first, with its
// key dates and the days left until its next status report, closed by
// counts over the open claims.
class TProgressReportForm : public TReportForm {
public:
    explicit TProgressReportForm(QWidget* Owner);
    ~TProgressReportForm() override;

    TClaimQueryData Claim;
    TQuery& ClaimQuery = Claim.ClaimQuery;
    TQuery ClaimSummaryQuery;
    TDataSource ClaimSummaryDataSource{&ClaimSummaryQuery};
    TppBDEPipeline ClaimSummaryPipeline{&ClaimSummaryDataSource, QStringLiteral("ClaimSummaryPipeline")};
    TppReport ProgressReport{QStringLiteral("ProgressReport")};

    void ClaimQueryCalcFields(TDataSet& DataSet);

protected:
    void FormCreate() override;
};

// Prints the progress report as of today.
void ShowProgressReport();
