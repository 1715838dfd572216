#pragma once

#include <QObject>
#include <memory>

class TDataSet;
class TDataSource;
class TQuery;

// The progress report: every open claim, oldest assignment first, with its
// key dates and the days left until its next status report, closed by
// counts over the open claims.
class TProgressReportForm : public QObject {
    Q_OBJECT

public:
    explicit TProgressReportForm(QWidget* Owner);
    ~TProgressReportForm() override;
    void AfterConstruction();

    std::unique_ptr<TQuery> ClaimQuery;
    std::unique_ptr<TDataSource> ClaimDataSource;
    std::unique_ptr<TQuery> ClaimSummaryQuery;
    std::unique_ptr<TDataSource> ClaimSummaryDataSource;
    QString Letterhead = QStringLiteral("Quillmere Field Services");

    void ClaimQueryCalcFields(TDataSet& DataSet);

private:
    void FormCreate();
};

// Prints the progress report as of today.
void ShowProgressReport();
