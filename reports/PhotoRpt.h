#pragma once

#include "reports/ReportForm.h"

// "Photograph Mounting Form": every photo of the open claim, two to a
// page, each with who took it, when, and its description.
class TPhotoReportForm : public TReportForm {
public:
    explicit TPhotoReportForm(QWidget* Owner);
    ~TPhotoReportForm() override;

    TClaimReportData Claim;
    TClaimDetailData Photos;
    TTable& ClaimTable = Claim.ClaimTable;
    TDataSource& ClaimDataSource = Claim.ClaimDataSource;
    TppBDEPipeline& ClaimPipeline = Claim.ClaimPipeline;
    TTable& PhotoTable = Photos.Table;
    TDataSource& PhotoDataSource = Photos.DataSource;
    TppBDEPipeline& PhotoPipeline = Photos.Pipeline;
    TppReport PhotoReport{"PhotoReport"};
    TppLabel* ppLabel1 = nullptr;  // the letterhead
    TppImage* ppImage1 = nullptr;

    void ClaimTableCalcFields(TDataSet& DataSet);
    void ppImage1Print();

protected:
    void FormCreate() override;

private:
    void BuildLayout();
};

// The text a photo's box shows when its picture cannot be read.
QString UnreadablePhotoText(int PhotoOrder);
