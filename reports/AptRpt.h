#pragma once

#include "platform/db/DBTypes.h"

#include <QObject>
#include <memory>

class TDataSet;
class TDataSource;
class TQuery;

// The appointments of all claims in a period, grouped by day in time
// order, with the claim's numbers, the insured and the loss address.
class TAptReportForm : public QObject {
    Q_OBJECT

public:
    explicit TAptReportForm(QWidget* Owner);
    ~TAptReportForm() override;
    void AfterConstruction() { }

    std::unique_ptr<TQuery> ClaimQuery;
    std::unique_ptr<TDataSource> ClaimDataSource;

    // From Start (inclusive) up to End (exclusive), both taken as dates;
    // AllCurrent: from Start on, without an end.
    void SetAppointmentRange(bool AllCurrent, TDateTime Start, TDateTime End);
    void ClaimQueryCalcFields(TDataSet& DataSet);
};

// Asks for the period and prints its appointments.
void ShowAppointmentReport();
