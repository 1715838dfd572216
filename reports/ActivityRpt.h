#pragma once

#include <QObject>
#include <memory>

class TDataSet;
class TDataSource;
class TTable;

// The file activity sheet: the claim's activity log, its salvage,
// subrogation and mortgagee notes and, when ShowPayment is set, the
// suggested payments.
class TActivityReportForm : public QObject {
    Q_OBJECT

public:
    explicit TActivityReportForm(QWidget* Owner);
    ~TActivityReportForm() override;
    void AfterConstruction();

    std::unique_ptr<TTable> ClaimTable;
    std::unique_ptr<TDataSource> ClaimDataSource;
    std::unique_ptr<TTable> ActivityTable;
    std::unique_ptr<TDataSource> ActivityDataSource;
    QString Letterhead;

    bool ShowPayment = false;

    void ClaimTableCalcFields(TDataSet& DataSet);

private:
    void FormCreate();
};
