#pragma once

#include <QObject>
#include <memory>

class TDataSet;
class TDataSource;
class TQuery;

// The initial event reserves: every claim inspected on the day given as
// the query's "Date" parameter, with its initial reserve.
class TEventReportForm : public QObject {
    Q_OBJECT

public:
    explicit TEventReportForm(QWidget* Owner);
    ~TEventReportForm() override;
    void AfterConstruction() { }

    std::unique_ptr<TQuery> ClaimQuery;
    std::unique_ptr<TDataSource> ClaimDataSource;
    QString Letterhead = QStringLiteral("Quillmere Field Services");

    void ClaimQueryCalcFields(TDataSet& DataSet);
};

// Asks for the inspection date and prints the report of that day.
void ShowEventReport();
