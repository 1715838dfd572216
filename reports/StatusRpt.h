#pragma once

#include <QObject>
#include <memory>

class TDataSet;
class TDataSource;
class TTable;

// The status report: the reserves and which of them changed, the activity log and the status comments.
class TStatusReportForm : public QObject {
    Q_OBJECT

public:
    explicit TStatusReportForm(QWidget* Owner);
    ~TStatusReportForm() override;
    void AfterConstruction();

    std::unique_ptr<TTable> ClaimTable;
    std::unique_ptr<TDataSource> ClaimDataSource;
    std::unique_ptr<TTable> ActivityTable;
    std::unique_ptr<TDataSource> ActivityDataSource;
    QString Letterhead;

    void ClaimTableCalcFields(TDataSet& DataSet);

private:
    void FormCreate();
};
