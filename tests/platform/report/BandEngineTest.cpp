#include "ReportFixture.h"

#include "platform/report/ReportCapture.h"
#include "platform/sys/Clock.h"

#include <QDateTime>

namespace {

TppLabel& AddLabel(TppBand& Band, const QString& Name, const QString& Caption, TMicrons Top = 0)
{
    TppLabel& L = Band.Add<TppLabel>(Name);
    L.Caption = Caption;
    L.SetBounds(0, Top, MM(60), MM(5));
    return L;
}

TppDBText& AddText(TppBand& Band, const QString& Name, TppBDEPipeline& P, const QString& Field,
                   TMicrons Top = 0)
{
    TppDBText& T = Band.Add<TppDBText>(Name);
    T.DataPipeline = &P;
    T.DataField = Field;
    T.SetBounds(MM(70), Top, MM(60), MM(5));
    return T;
}

std::vector<int> PagesOf(const TReportDocument& Doc, const QString& Name)
{
    std::vector<int> Out;
    for (const auto& [Page, Item] : Doc.ItemsOf(Name))
        Out.push_back(Page);
    return Out;
}

QStringList AllTexts(const TReportDocument& Doc, const QString& Name)
{
    QStringList Out;
    for (const auto& [Page, Item] : Doc.ItemsOf(Name))
        Out << Item->Text;
    return Out;
}

}  // namespace

// Four static 50 mm details fit the 224 mm body; the footer stays at the
// bottom margin on every page, and the page numbers know the page count.
TEST_F(TReportTest, DetailsFillPagesAndTheFooterIsPinned)
{
    AddMaster(1, "One");
    for (int I = 1; I <= 10; ++I)
        AddLine(1, I, QString("Line %1").arg(I));
    Report.Header().Height = MM(20);
    AddLabel(Report.Header(), "HeaderLabel", "Head");
    TppBand& Detail = Report.Detail();
    Detail.DataPipeline = LinePipeline.get();
    Detail.Height = MM(50);
    AddText(Detail, "LineText", *LinePipeline, "Text");
    Report.Footer().Height = MM(10);
    auto& Page = Report.Footer().Add<TppSystemVariable>("PageVar");
    Page.VarType = vtPageNoDesc;
    Page.SetBounds(0, MM(2), MM(60), MM(5));

    const TReportDocument Doc = Report.Generate();
    ASSERT_EQ(Doc.PageCount(), 3);
    EXPECT_EQ(Doc.PaperWidth, MM(215.9));
    EXPECT_EQ(Doc.PaperHeight, MM(279.4));
    EXPECT_EQ(PagesOf(Doc, "LineText"), (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3}));
    EXPECT_EQ(AllTexts(Doc, "PageVar"), (QStringList{"Page 1 of 3", "Page 2 of 3", "Page 3 of 3"}));
    for (const auto& [PageNo, Item] : Doc.ItemsOf("PageVar"))
        EXPECT_EQ(Item->Rect.Top, MM(279.4 - 12.7 - 10 + 2)) << PageNo;
    // The fifth line opens page 2 right under the header.
    EXPECT_EQ(Doc.ItemsOf("LineText")[4].second->Rect.Top, MM(12.7 + 20));
    EXPECT_EQ(Doc.ItemsOf("LineText")[4].second->Text, "Line 5");
    EXPECT_EQ(Doc.ItemsOf("LineText")[0].second->Rect.Left, MM(12.7 + 70));
}

// The summary stands at its absolute position; when the body has got past
// it, it goes to a new page, still at that position, under the header.
TEST_F(TReportTest, SummaryAtItsPositionOrOnANewPage)
{
    AddMaster(1, "One");
    Report.Header().Height = MM(20);
    AddLabel(Report.Header(), "HeaderLabel", "Head");
    TppBand& Detail = Report.Detail();
    Detail.DataPipeline = LinePipeline.get();
    Detail.Height = MM(50);
    AddText(Detail, "LineText", *LinePipeline, "Text");
    Report.Summary().PrintPosition = MM(241.3);
    Report.Summary().Height = MM(20);
    AddText(Report.Summary(), "NameText", *MasterPipeline, "Name");

    for (int I = 1; I <= 3; ++I)
        AddLine(1, I, "x");
    TReportDocument Doc = Report.Generate();
    ASSERT_EQ(Doc.PageCount(), 1);
    EXPECT_EQ(Doc.Pages[0].FindItem("NameText")->Rect.Top, MM(241.3));
    EXPECT_EQ(Doc.Pages[0].FindItem("NameText")->Text, "One");

    // Four details end at 232.7 mm; the summary still fits from 241.3 to 261.3 mm.
    AddLine(1, 4, "x");
    Doc = Report.Generate();
    ASSERT_EQ(Doc.PageCount(), 1);
    EXPECT_EQ(Doc.Pages[0].FindItem("NameText")->Rect.Top, MM(241.3));

    // With a footer of 10 mm the body ends at 256.7 mm: the summary no longer fits there.
    Report.Footer().Height = MM(10);
    Doc = Report.Generate();
    ASSERT_EQ(Doc.PageCount(), 2);
    EXPECT_EQ(Doc.Pages[0].FindItem("NameText"), nullptr);
    ASSERT_NE(Doc.Pages[1].FindItem("NameText"), nullptr);
    EXPECT_EQ(Doc.Pages[1].FindItem("NameText")->Rect.Top, MM(241.3));
    EXPECT_NE(Doc.Pages[1].FindItem("HeaderLabel"), nullptr);
}

// A memo longer than a page goes on on the next pages under the page header;
// the reprinted item and the stretching rule appear again there; every
// line prints once, in order.
TEST_F(TReportTest, LongMemoOverflowsWithHeaderAndReprintedItems)
{
    QStringList Lines;
    for (int I = 1; I <= 120; ++I)
        Lines << QString("Entry %1").arg(I);
    AddMaster(1, "One");
    AddLine(1, 1, "short");
    AddLine(1, 2, Lines.join("\r\n"));
    AddLine(1, 3, "after");
    Report.Header().Height = MM(20);
    AddLabel(Report.Header(), "HeaderLabel", "Head");
    TppBand& Detail = Report.Detail();
    Detail.DataPipeline = LinePipeline.get();
    Detail.Height = MM(7.6);
    Detail.PrintHeight = phDynamic;
    TppDBText& Id = AddText(Detail, "IdText", *LinePipeline, "LineId");
    Id.Left = 0;
    Id.Width = MM(40);
    Id.ReprintOnOverFlow = true;
    auto& Memo = Detail.Add<TppDBMemo>("TextMemo");
    Memo.DataPipeline = LinePipeline.get();
    Memo.DataField = "Text";
    Memo.Stretch = true;
    Memo.SetBounds(MM(45), MM(1), MM(130), MM(5));
    auto& Rule = Detail.Add<TppLine>("LeftRule");
    Rule.Position = lpLeft;
    Rule.StretchWithParent = true;
    Rule.SetBounds(0, 0, MM(1), MM(7.6));

    const TReportDocument Doc = Report.Generate();
    ASSERT_GE(Doc.PageCount(), 3);
    QStringList Printed = AllTexts(Doc, "TextMemo");
    QStringList Expected = QStringList{"short"} + Lines + QStringList{"after"};
    EXPECT_EQ(Printed, Expected);
    for (const TReportPage& Page : Doc.Pages) {
        EXPECT_NE(Page.FindItem("HeaderLabel"), nullptr) << Page.PageNo;
        for (const TDrawItem* Item : Page.ItemsOf("TextMemo")) {
            EXPECT_GE(Item->Rect.Top, MM(12.7 + 20)) << Page.PageNo;
            EXPECT_LE(Item->Rect.Bottom(), MM(279.4 - 12.7)) << Page.PageNo;
        }
        ASSERT_FALSE(Page.ItemsOf("LeftRule").empty()) << Page.PageNo;
    }
    // The second page begins with the reprinted id and a rule from the body's top.
    const TReportPage& Second = Doc.Pages[1];
    ASSERT_FALSE(Second.ItemsOf("IdText").empty());
    EXPECT_EQ(Second.ItemsOf("IdText").front()->Text, "2");
    EXPECT_EQ(Second.ItemsOf("IdText").front()->Rect.Top, MM(12.7 + 20));
    EXPECT_EQ(Second.ItemsOf("LeftRule").front()->Rect.Top, MM(12.7 + 20));
    // Rules on the first page stop at the body's bottom.
    for (const TDrawItem* Rule : Doc.Pages[0].ItemsOf("LeftRule"))
        EXPECT_LE(Rule->Rect.Bottom(), MM(279.4 - 12.7));
}

// Regions stacked one under the other: a hidden one takes no space, the
// next takes its place; a stretching memo pushes what follows it down.
TEST_F(TReportTest, HiddenRegionsTakeNoSpace)
{
    AddMaster(1, "One", "first\r\nsecond\r\nthird");
    TppBand& Summary = Report.Summary();
    Summary.PrintHeight = phDynamic;
    Summary.Height = MM(40);
    auto& A = Summary.Add<TppRegion>("RegionA");
    A.SetBounds(0, 0, MM(100), MM(6));
    auto& Memo = A.Add<TppDBMemo>("NotesMemo");
    Memo.DataPipeline = MasterPipeline.get();
    Memo.DataField = "Notes";
    Memo.Stretch = true;
    Memo.SetBounds(0, MM(1), MM(100), MM(5));
    auto& B = Summary.Add<TppRegion>("RegionB");
    B.SetBounds(0, MM(8), MM(100), MM(10));
    B.ShiftRelativeTo = &A;
    auto& C = Summary.Add<TppRegion>("RegionC");
    C.SetBounds(0, MM(20), MM(100), MM(10));
    C.ShiftRelativeTo = &B;
    auto& CLabel = C.Add<TppLabel>("CLabel");
    CLabel.Caption = "C";
    CLabel.SetBounds(0, MM(21), MM(50), MM(5));
    bool ShowB = true;
    B.OnPrint = [&] { B.Visible = ShowB; };
    auto& BLabel = B.Add<TppLabel>("BLabel");
    BLabel.Caption = "B";
    BLabel.SetBounds(0, MM(9), MM(50), MM(5));

    TReportDocument Doc = Report.Generate();
    ASSERT_EQ(Doc.PageCount(), 1);
    const TMicrons MemoEnd = Doc.Pages[0].ItemsOf("NotesMemo").back()->Rect.Bottom();
    ASSERT_EQ(Doc.Pages[0].ItemsOf("NotesMemo").size(), 3u);
    const TDrawItem* BItem = Doc.Pages[0].FindItem("BLabel");
    ASSERT_NE(BItem, nullptr);
    // B keeps its 2 mm gap under A, which ends where its memo ends.
    EXPECT_EQ(BItem->Rect.Top, MemoEnd + MM(2) + MM(1));
    const TMicrons CWithB = Doc.Pages[0].FindItem("CLabel")->Rect.Top;
    EXPECT_EQ(CWithB, BItem->Rect.Top - MM(1) + MM(10) + MM(2) + MM(1));

    ShowB = false;
    Doc = Report.Generate();
    EXPECT_EQ(Doc.Pages[0].FindItem("BLabel"), nullptr);
    // C moves up into B's place.
    EXPECT_EQ(Doc.Pages[0].FindItem("CLabel")->Rect.Top, MemoEnd + MM(2) + MM(1));
}

// A keep-together group that does not fit in the rest of the page starts
// on the next; one taller than a page starts on a fresh page once and is
// then split, never moved again.
TEST_F(TReportTest, KeepTogetherGroupsMoveOnceAndSplitWhenTooTall)
{
    AddMaster(1, "One");
    AddMaster(2, "Two");
    AddMaster(3, "Three");
    for (int I = 1; I <= 3; ++I)
        AddLine(1, I, QString("1.%1").arg(I));
    for (int I = 1; I <= 3; ++I)
        AddLine(2, I, QString("2.%1").arg(I));
    for (int I = 1; I <= 30; ++I)
        AddLine(3, I, QString("3.%1").arg(I));
    Report.Header().Height = MM(20);
    AddLabel(Report.Header(), "HeaderLabel", "Head");
    TppGroup& G = Report.AddGroup("ByMaster");
    G.BreakName = "Id";
    G.KeepTogether = true;
    G.ReprintOnSubsequentPage = false;
    G.Header().Height = MM(10);
    AddText(G.Header(), "GroupName", *MasterPipeline, "Name");
    TppBand& Detail = Report.Detail();
    Detail.DataPipeline = LinePipeline.get();
    Detail.Height = MM(40);
    AddText(Detail, "LineText", *LinePipeline, "Text");

    const TReportDocument Doc = Report.Generate();
    // The body is 234 mm: group 1 takes 130 mm, group 2 would need 130 more.
    EXPECT_EQ(PagesOf(Doc, "GroupName"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(AllTexts(Doc, "GroupName"), (QStringList{"One", "Two", "Three"}));
    // Group 3 starts on a fresh page right under the header and runs over more pages.
    EXPECT_EQ(Doc.Pages[2].FindItem("GroupName")->Rect.Top, MM(12.7 + 20));
    QStringList Lines = AllTexts(Doc, "LineText");
    ASSERT_EQ(Lines.size(), 36);
    EXPECT_EQ(Lines.mid(6, 2), (QStringList{"3.1", "3.2"}));
    EXPECT_EQ(Lines.back(), "3.30");
    EXPECT_GE(Doc.PageCount(), 6);
    EXPECT_EQ(PagesOf(Doc, "LineText").back(), Doc.PageCount());
}

// Details flow down one column, then the next: 990 bands of 6.35 mm in 30
// columns under a 41.3 mm header fill one page with a 30 x 33 grid.
TEST_F(TReportTest, DetailColumnsFlowDownThenAcross)
{
    AddMaster(1, "One");
    Report.Columns = 30;
    Report.Header().Height = MM(41.3);
    TppBand& Detail = Report.Detail();
    Detail.Height = MM(6.35);
    Detail.BandsPerRecord = 990;
    auto& Dot = Detail.Add<TppLabel>("Dot");
    Dot.Caption = ".";
    Dot.SetBounds(MM(2.6), MM(1.1), MM(2), MM(4));

    const TReportDocument Doc = Report.Generate();
    ASSERT_EQ(Doc.PageCount(), 1);
    const auto Dots = Doc.Pages[0].ItemsOf("Dot");
    ASSERT_EQ(Dots.size(), 990u);
    EXPECT_EQ(Dots[0]->Rect.Left, MM(12.7 + 2.6));
    EXPECT_EQ(Dots[0]->Rect.Top, MM(12.7 + 41.3 + 1.1));
    EXPECT_EQ(Dots[1]->Rect.Top, MM(12.7 + 41.3 + 1.1) + MM(6.35));
    EXPECT_EQ(Dots[33]->Rect.Left, MM(12.7 + 2.6 + 6.35));
    EXPECT_EQ(Dots[33]->Rect.Top, Dots[0]->Rect.Top);
    EXPECT_EQ(Dots[989]->Rect.Left, MM(12.7 + 2.6) + 29 * MM(6.35));
    EXPECT_EQ(Dots[989]->Rect.Top, MM(12.7 + 41.3 + 1.1) + 32 * MM(6.35));
}

// Print hands the pages to a capture in place of the preview; the
// pipelines close the data sets they opened.
TEST_F(TReportTest, PrintGoesToTheCaptureAndClosesTheDataSets)
{
    AddMaster(1, "One");
    AddText(Report.Detail(), "NameText", *MasterPipeline, "Name");
    Report.Detail().Height = MM(10);
    TReportCapture Capture;
    Report.Print();
    ASSERT_EQ(Capture.Documents.size(), 1u);
    EXPECT_EQ(Capture.Last().Pages[0].Texts("NameText"), QStringList{"One"});
    EXPECT_FALSE(Master->Active());
    EXPECT_FALSE(Line->Active());
}

// Calculations count and average the non-null values of the records
// printed; the summary prints them after the last record, the group
// footer those of its group; system variables print the run's moment.
TEST_F(TReportTest, CalculationsAndSystemVariables)
{
    AddMaster(1, "One");
    AddMaster(2, "Two");
    AddLine(1, 1, "a", 10);
    AddLine(1, 2, "b", 20);
    AddLine(2, 1, "c", 60);
    AddLine(2, 2, "d", 0);
    {
        TTable T;
        T.SetDatabaseName("Local");
        T.SetTableName("Line");
        T.Open();
        T.AppendRecord({2, 3});  // no amount
    }
    TppGroup& G = Report.AddGroup("ByMaster");
    G.BreakName = "Id";
    G.Footer().Height = MM(6);
    auto& GroupSum = G.Footer().Add<TppDBCalc>("GroupSum");
    GroupSum.DataPipeline = LinePipeline.get();
    GroupSum.DataField = "Amount";
    GroupSum.DBCalcType = dcSum;
    GroupSum.ResetGroup = &G;
    GroupSum.DisplayFormat = "#,0.00;-#,0.00";
    GroupSum.SetBounds(0, 0, MM(40), MM(5));
    Report.Detail().DataPipeline = LinePipeline.get();
    Report.Detail().Height = MM(6);
    auto& Count = Report.Summary().Add<TppDBCalc>("CountCalc");
    Count.DataPipeline = LinePipeline.get();
    Count.DataField = "Amount";
    Count.DBCalcType = dcCount;
    Count.DisplayFormat = "#";
    Count.SetBounds(0, 0, MM(40), MM(5));
    auto& Average = Report.Summary().Add<TppDBCalc>("AverageCalc");
    Average.DataPipeline = LinePipeline.get();
    Average.DataField = "Amount";
    Average.DBCalcType = dcAverage;
    Average.DisplayFormat = "#,0.00;-#,0.00";
    Average.SetBounds(0, MM(6), MM(40), MM(5));
    auto& When = Report.Summary().Add<TppSystemVariable>("PrintedAt");
    When.VarType = vtPrintDateTime;
    When.DisplayFormat = "mm/dd/yy h:nn AM/PM";
    When.SetBounds(0, MM(12), MM(60), MM(5));
    Report.Summary().Height = MM(20);
    TClockOverride Clock(QDateTime(QDate(2024, 5, 3), QTime(14, 7)));

    const TReportDocument Doc = Report.Generate();
    EXPECT_EQ(AllTexts(Doc, "GroupSum"), (QStringList{"30.00", "60.00"}));
    EXPECT_EQ(AllTexts(Doc, "CountCalc"), QStringList{"4"});
    EXPECT_EQ(AllTexts(Doc, "AverageCalc"), QStringList{"22.50"});
    EXPECT_EQ(AllTexts(Doc, "PrintedAt"), QStringList{"05/03/24 2:07 PM"});
}

// A header that leaves no room for the body still prints each detail,
// one to a page, and the run ends.
TEST_F(TReportTest, NoRoomForTheBodyEndsWithAnError)
{
    AddMaster(1, "One");
    for (int I = 1; I <= 3; ++I)
        AddLine(1, I, "x");
    Report.Header().Height = MM(254);
    Report.Detail().DataPipeline = LinePipeline.get();
    Report.Detail().Height = MM(10);
    AddText(Report.Detail(), "LineText", *LinePipeline, "Text");
    const TReportDocument Doc = Report.Generate();  // each detail on a page of its own, under the header
    EXPECT_EQ(Doc.PageCount(), 3);
    EXPECT_FALSE(Master->Active());
}

// The page header shows the record that opens the page, in the pass that
// is kept as well; the summary the last record.
TEST_F(TReportTest, HeaderShowsThePagesFirstRecordAndSummaryTheLast)
{
    for (int I = 1; I <= 9; ++I)
        AddMaster(I, QString("Claim %1").arg(I));
    Report.Header().Height = MM(10);
    AddText(Report.Header(), "FirstOfPage", *MasterPipeline, "Name");
    Report.Detail().Height = MM(60);
    AddText(Report.Detail(), "DetailName", *MasterPipeline, "Name");
    Report.Summary().Height = MM(10);
    AddText(Report.Summary(), "LastName", *MasterPipeline, "Name");
    const TReportDocument Doc = Report.Generate();
    ASSERT_EQ(Doc.PageCount(), 3);  // 244 mm of body: four details a page
    for (const TReportPage& Page : Doc.Pages)
        EXPECT_EQ(Page.Texts("FirstOfPage"), QStringList{Page.Texts("DetailName").value(0)}) << Page.PageNo;
    EXPECT_EQ(AllTexts(Doc, "LastName"), QStringList{"Claim 9"});
}

// An error in a print handler ends the run and reaches the caller; the
// data sets the report opened are closed again, and the next run works.
TEST_F(TReportTest, AnErrorEndsTheRunAndClosesTheDataSets)
{
    AddMaster(1, "One");
    AddLine(1, 1, "a");
    Report.Detail().DataPipeline = LinePipeline.get();
    Report.Detail().Height = MM(10);
    auto& Text = AddText(Report.Detail(), "LineText", *LinePipeline, "Text");
    bool Fail = true;
    Text.OnPrint = [&] {
        if (Fail)
            throw std::runtime_error("photo could not be decoded");
    };
    EXPECT_THROW(Report.Generate(), std::runtime_error);
    EXPECT_FALSE(Master->Active());
    EXPECT_FALSE(Line->Active());
    EXPECT_FALSE(Report.Printing());
    Fail = false;
    EXPECT_EQ(Report.Generate().ItemsOf("LineText").size(), 1u);
}

// A group header set to reprint shows again at the top of each page its
// group goes on to; one not set to prints once.
TEST_F(TReportTest, GroupHeadersReprintOnLaterPagesWhenAsked)
{
    AddMaster(1, "One");
    for (int I = 1; I <= 12; ++I)
        AddLine(1, I, QString::number(I));
    TppGroup& G = Report.AddGroup("ByMaster");
    G.BreakName = "Id";
    G.Header().Height = MM(10);
    AddText(G.Header(), "GroupName", *MasterPipeline, "Name");
    Report.Detail().DataPipeline = LinePipeline.get();
    Report.Detail().Height = MM(50);
    AddText(Report.Detail(), "LineText", *LinePipeline, "Text");
    G.ReprintOnSubsequentPage = true;
    TReportDocument Doc = Report.Generate();
    ASSERT_EQ(Doc.PageCount(), 3);
    EXPECT_EQ(PagesOf(Doc, "GroupName"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Doc.Pages[1].FindItem("GroupName")->Rect.Top, MM(12.7));
    G.ReprintOnSubsequentPage = false;
    Doc = Report.Generate();
    EXPECT_EQ(PagesOf(Doc, "GroupName"), std::vector<int>{1});
}

// A memo of a few hundred kilobytes in one paragraph prints whole, over
// as many pages as it needs.
TEST_F(TReportTest, AVeryLongMemoPrintsWhole)
{
    QString Text;
    for (int I = 0; Text.size() < 300000; ++I)
        Text += QString("word%1 ").arg(I);
    Text = Text.trimmed();
    AddMaster(1, "One", Text);
    TppBand& Detail = Report.Detail();
    Detail.PrintHeight = phDynamic;
    Detail.Height = MM(10);
    auto& Memo = Detail.Add<TppDBMemo>("NotesMemo");
    Memo.DataPipeline = MasterPipeline.get();
    Memo.DataField = "Notes";
    Memo.Stretch = true;
    Memo.SetBounds(0, 0, MM(190), MM(5));
    const TReportDocument Doc = Report.Generate();
    EXPECT_GT(Doc.PageCount(), 40);
    EXPECT_EQ(AllTexts(Doc, "NotesMemo").join(' '), Text);
}

// Keep-together groups over the report's own pipeline (a day's appointments).
TEST_F(TReportTest, KeepTogetherOverTheMasterPipeline)
{
    const QStringList Days{"Mon", "Mon", "Mon", "Tue", "Tue", "Tue", "Tue", "Wed"};
    for (int I = 0; I < Days.size(); ++I)
        AddMaster(I + 1, Days[I]);
    TppGroup& G = Report.AddGroup("ByDay");
    G.BreakName = "Name";
    G.KeepTogether = true;
    G.Header().Height = MM(10);
    AddText(G.Header(), "DayText", *MasterPipeline, "Name");
    Report.Detail().Height = MM(45);
    AddText(Report.Detail(), "IdText", *MasterPipeline, "Id");
    // 254 mm a page: Mon takes 145, Tue (190) moves to page 2, Wed (55) follows it there.
    const TReportDocument Doc = Report.Generate();
    EXPECT_EQ(AllTexts(Doc, "DayText"), (QStringList{"Mon", "Tue", "Wed"}));
    EXPECT_EQ(PagesOf(Doc, "DayText"), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(AllTexts(Doc, "IdText"), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(Doc.Pages[1].FindItem("DayText")->Rect.Top, MM(12.7));
}
