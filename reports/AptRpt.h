#pragma once

#include "reports/ReportForm.h"

// The appointments of all claims in a period, grouped by day in time
// order, with the claim's numbers, the insured and the loss address.
class TAptReportForm : public TReportForm {
public:
    explicit TAptReportForm(QWidget* Owner);
    ~TAptReportForm() override;

    TClaimQueryData Claim;
    TQuery& ClaimQuery = Claim.ClaimQuery;
    TppReport Report{QStringLiteral("Report")};

    // From Start (inclusive) up to End (exclusive), both taken as dates;
    // AllCurrent: from Start on, without an end.
    void SetAppointmentRange(bool AllCurrent, TDateTime Start, TDateTime End);
    void ClaimQueryCalcFields(TDataSet& DataSet);
};

// Asks for the period and prints its appointments.
void ShowAppointmentReport();
