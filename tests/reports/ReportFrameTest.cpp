#include "ReportsFixture.h"

#include "reports/ReportForm.h"

#include "platform/report/ReportCapture.h"

// The adjuster block: the summary 241.3 mm below the paper's top edge,
// with the supervisor's line where asked, showing the last claim's values.
TEST_F(TReportsTest, AdjusterBlockAtItsPosition)
{
    AddClaim(1, {{"Adjuster", "First Adjuster"}});
    AddClaim(2, {{"Adjuster", "Dana Reyes"}, {"AdjusterCode", "DR7"}});
    for (bool Supervisor : {true, false}) {
        TClaimReportData Claim;
        Claim.DeclareFields({"ClaimId", "FirstName", "LastName", "Adjuster", "AdjusterCode"});
        TppReport Report;
        Report.DataPipeline = &Claim.ClaimPipeline;
        Report.Detail().Height = MM(10);
        AddAdjusterBlock(Report, Claim.ClaimPipeline, Supervisor);
        const TReportDocument Doc = Report.Generate();
        ASSERT_EQ(Doc.PageCount(), 1);
        const TReportPage& Page = Doc.Pages[0];
        EXPECT_EQ(Page.FindItem("AdjusterLabel")->Rect.Top, MM(241.3));
        EXPECT_EQ(Page.Texts("AdjusterLabel"), QStringList{"Adjuster"});
        EXPECT_EQ(Page.Texts("AdjusterText"), QStringList{"Dana Reyes"});
        EXPECT_EQ(Page.Texts("AdjusterCodeLabel"), QStringList{"Adjuster Code"});
        EXPECT_EQ(Page.Texts("AdjusterCodeText"), QStringList{"DR7"});
        EXPECT_GT(Page.FindItem("AdjusterCodeLabel")->Rect.Top, MM(241.3));
        if (Supervisor) {
            EXPECT_EQ(Page.Texts("SupervisorLabel"), QStringList{"Supervisor"});
            EXPECT_EQ(Page.FindItem("SupervisorLabel")->Rect.Top,
                      Page.FindItem("AdjusterCodeLabel")->Rect.Top);
            EXPECT_EQ(Page.FindItem("SupervisorLine")->Rect.Width, MM(60.3));
        } else {
            EXPECT_EQ(Page.FindItem("SupervisorLabel"), nullptr);
        }
    }
}

// A report form is made with its owner, runs its create handler, and the
// data sets it opened are closed when its report has printed.
TEST_F(TReportsTest, ClaimDataOfAReportForm)
{
    AddClaim(3, {{"FirstName", ""}, {"LastName", "Hollis"}});
    TClaimReportData Claim;
    Claim.DeclareFields({"ClaimId", "FirstName", "LastName"});
    Claim.ClaimTable.OnCalcFields = [](TDataSet& D) { CalcInsured(D); };
    EXPECT_EQ(Claim.ClaimPipeline.UserName, "ClaimPipeline");
    EXPECT_TRUE(Claim.ClaimPipeline.CloseDataSource);
    TppReport Report;
    Report.DataPipeline = &Claim.ClaimPipeline;
    Report.Detail().Height = MM(10);
    auto& Insured = Report.Detail().Add<TppDBText>("InsuredText");
    Insured.DataPipeline = &Claim.ClaimPipeline;
    Insured.DataField = "Insured";
    Insured.SetBounds(0, 0, MM(100), MM(5));
    TReportCapture Capture;
    Report.Print();
    EXPECT_EQ(Capture.Last().Pages[0].Texts("InsuredText"), QStringList{"Hollis"});
    EXPECT_FALSE(Claim.ClaimTable.Active());
}
