#pragma once

#include <QObject>
#include <memory>

class TDataSet;
class TDataSource;
class TTable;

// The statement as to full cost of repair or replacement under replacement-cost coverage, to be sworn by the insured.
class TRCProofReportForm : public QObject {
    Q_OBJECT

public:
    explicit TRCProofReportForm(QWidget* Owner);
    ~TRCProofReportForm() override;
    void AfterConstruction();

    std::unique_ptr<TTable> ClaimTable;
    std::unique_ptr<TDataSource> ClaimDataSource;

    void ClaimTableCalcFields(TDataSet& DataSet);

private:
    void FormCreate();
};
