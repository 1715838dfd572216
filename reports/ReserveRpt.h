#pragma once

#include <QObject>
#include <memory>

class TDataSet;
class TDataSource;
class TTable;

// The reserve form: the recommended reserves, the claim's key dates and the adjuster's comments.
class TReserveReportForm : public QObject {
    Q_OBJECT

public:
    explicit TReserveReportForm(QWidget* Owner);
    ~TReserveReportForm() override;
    void AfterConstruction();

    std::unique_ptr<TTable> ClaimTable;
    std::unique_ptr<TDataSource> ClaimDataSource;
    QString Letterhead;

    void ClaimTableCalcFields(TDataSet& DataSet);

private:
    void FormCreate();
};
