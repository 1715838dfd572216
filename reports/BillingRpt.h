#pragma once

#include <QObject>
#include <memory>

class TDataSet;
class TDataSource;
class TTable;

// The adjuster's bill for the claim: the fee items, their total and where to send the payment.
class TBillingReportForm : public QObject {
    Q_OBJECT

public:
    explicit TBillingReportForm(QWidget* Owner);
    ~TBillingReportForm() override;
    void AfterConstruction();

    std::unique_ptr<TTable> ClaimTable;
    std::unique_ptr<TDataSource> ClaimDataSource;
    QString Letterhead = QStringLiteral("Quillmere Field Services");

    void ClaimTableCalcFields(TDataSet& DataSet);

private:
    void FormCreate();
};
