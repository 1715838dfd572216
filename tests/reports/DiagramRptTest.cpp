#include "ReportsFixture.h"

#include "reports/DiagramRpt.h"

#include "platform/report/ReportCapture.h"

// One page whatever the claim holds: the heading and 30 x 33 dots a
// quarter inch apart under the 41.3 mm header.
TEST_F(TReportsTest, DiagramFormIsOnePageOfDots)
{
    AddClaim(9, {{"FirstName", ""}, {"LastName", "Hollis"}, {"AdjusterCode", "A-42"}});
    TReportCapture Capture;
    auto Form = TReportForm::Create<TDiagramReportForm>(nullptr);
    Form->DiagramReport.Print();
    const TReportDocument& Doc = Capture.Last();
    ASSERT_EQ(Doc.PageCount(), 1);
    const TReportPage& Page = Doc.Pages[0];
    EXPECT_EQ(Page.Texts("TitleLabel"), QStringList{"Diagram Form"});
    EXPECT_EQ(Page.Texts("ppLabel1"), QStringList{"Quillmere Field Services"});
    EXPECT_EQ(Page.Texts("InsuredText"), QStringList{"Hollis"});
    EXPECT_EQ(Page.Texts("AdjusterCodeText"), QStringList{"A-42"});
    EXPECT_EQ(Page.Texts("ClaimNumberText"), QStringList{"CL-77"});
    const auto Dots = Page.ItemsOf("DotLabel");
    ASSERT_EQ(Dots.size(), 990u);
    std::set<std::pair<TMicrons, TMicrons>> Grid;
    for (const TDrawItem* Dot : Dots) {
        EXPECT_EQ(Dot->Text, ".");
        const TMicrons X = Dot->Rect.Left - MM(12.7 + 2.6), Y = Dot->Rect.Top - MM(12.7 + 41.3 + 1.1);
        ASSERT_EQ(X % MM(6.35), 0);
        ASSERT_EQ(Y % MM(6.35), 0);
        Grid.insert({X / MM(6.35), Y / MM(6.35)});
    }
    EXPECT_EQ(Grid.size(), 990u);
    EXPECT_EQ(Grid.begin()->first, 0);
    EXPECT_EQ(Grid.rbegin()->first, 29);
    TMicrons MaxRow = 0;
    for (const auto& [C, R] : Grid)
        MaxRow = std::max(MaxRow, R);
    EXPECT_EQ(MaxRow, 32);
    // The rule at the header's foot spans the printable width.
    const TDrawItem* Rule = Page.FindItem("HeaderRule");
    ASSERT_NE(Rule, nullptr);
    EXPECT_EQ(Rule->Rect.Width, MM(190.5));
    EXPECT_LE(Rule->Rect.Top, MM(12.7 + 41.3));
}
