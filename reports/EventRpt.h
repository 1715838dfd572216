#pragma once

#include "reports/ReportForm.h"

// The initial event reserves: every claim inspected on the day given as
// the query's "Date" parameter, with its initial reserve.
class TEventReportForm : public TReportForm {
public:
    explicit TEventReportForm(QWidget* Owner);
    ~TEventReportForm() override;

    TClaimQueryData Claim;
    TQuery& ClaimQuery = Claim.ClaimQuery;
    TppReport EventReport{QStringLiteral("EventReport")};

    void ClaimQueryCalcFields(TDataSet& DataSet);
};

// Asks for the inspection date and prints the report of that day.
void ShowEventReport();
