#pragma once

#include <QObject>
#include <memory>

class TDataSet;
class TDataSource;
class TTable;

// The sworn statement in proof of loss; the amount claimed is the actual cash value when SetClaimAsACV(true) was called, else the replacement cost.
class TProofReportForm : public QObject {
    Q_OBJECT

public:
    explicit TProofReportForm(QWidget* Owner);
    ~TProofReportForm() override;
    void AfterConstruction();

    std::unique_ptr<TTable> ClaimTable;
    std::unique_ptr<TDataSource> ClaimDataSource;

    void SetClaimAsACV(bool Value);
    void ClaimTableCalcFields(TDataSet& DataSet);

private:
    void FormCreate();
    bool FClaimAsACV = false;
};
