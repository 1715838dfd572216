#pragma once

#include "reports/ReportForm.h"

// The sworn statement in proof of loss; the amount claimed is the actual
// cash value after SetClaimAsACV(true), else the replacement cost.
class TProofReportForm : public TReportForm {
public:
    explicit TProofReportForm(QWidget* Owner);
    ~TProofReportForm() override;

    TClaimReportData Claim;
    TTable& ClaimTable = Claim.ClaimTable;
    TppReport ProofReport{QStringLiteral("ProofReport")};

    void SetClaimAsACV(bool Value);
    void ClaimTableCalcFields(TDataSet& DataSet);

private:
    bool FClaimAsACV = false;
};
