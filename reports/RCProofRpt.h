#pragma once

#include "reports/ReportForm.h"

// The statement as to full cost of repair or replacement under
// replacement-cost coverage, to be sworn by the insured.
class TRCProofReportForm : public TReportForm {
public:
    explicit TRCProofReportForm(QWidget* Owner);
    ~TRCProofReportForm() override;

    TClaimReportData Claim;
    TTable& ClaimTable = Claim.ClaimTable;
    TppReport RCProofReport{QStringLiteral("RCProofReport")};

    void ClaimTableCalcFields(TDataSet& DataSet);
};
