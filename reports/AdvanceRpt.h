#pragma once

#include <QObject>
#include <memory>

class TDataSet;
class TDataSource;
class TTable;

// The advance payment request: advances per payee and kind of loss, with totals per payee.
class TAdvanceReportForm : public QObject {
    Q_OBJECT

public:
    explicit TAdvanceReportForm(QWidget* Owner);
    ~TAdvanceReportForm() override;
    void AfterConstruction();

    std::unique_ptr<TTable> ClaimTable;
    std::unique_ptr<TDataSource> ClaimDataSource;
    QString Letterhead;

    void ClaimTableCalcFields(TDataSet& DataSet);

private:
    void FormCreate();
};
