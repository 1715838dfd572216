#include "ReportFixture.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportPainter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QDir>
#include <QRegularExpression>
#include <csignal>
#include <sys/resource.h>

namespace {

QString RunTool(const QString& Program, const QStringList& Args)
{
    QProcess P;
    P.start(Program, Args);
    EXPECT_TRUE(P.waitForFinished(60000)) << Program.toStdString();
    return QString::fromUtf8(P.readAllStandardOutput());
}

void BuildReport(TppReport& Report, TppBDEPipeline& Lines)
{
    Report.Header().Height = MM(20);
    auto& Title = Report.Header().Add<TppLabel>("TitleLabel");
    Title.Caption = "Photograph Mounting Form";
    Title.Font.Bold = true;
    Title.Font.Size = 12;
    Title.Alignment = taCenter;
    Title.SetBounds(0, 0, MM(190.5), MM(6));
    TppBand& Detail = Report.Detail();
    Detail.DataPipeline = &Lines;
    Detail.Height = MM(8);
    Detail.PrintHeight = phDynamic;
    auto& Memo = Detail.Add<TppDBMemo>("TextMemo");
    Memo.DataPipeline = &Lines;
    Memo.DataField = "Text";
    Memo.Stretch = true;
    Memo.SetBounds(0, MM(1), MM(120), MM(5));
    auto& Amount = Detail.Add<TppDBText>("AmountText");
    Amount.DataPipeline = &Lines;
    Amount.DataField = "Amount";
    Amount.DisplayFormat = "$#,0.00;-$#,0.00";
    Amount.Alignment = taRightJustify;
    Amount.SetBounds(MM(130), MM(1), MM(40), MM(5));
    auto& Box = Detail.Add<TppShape>("Box");
    Box.SetBounds(MM(175), MM(1), MM(10), MM(5));
    Report.Footer().Height = MM(10);
    auto& Page = Report.Footer().Add<TppSystemVariable>("PageVar");
    Page.VarType = vtPageNoDesc;
    Page.Alignment = taCenter;
    Page.SetBounds(0, MM(2), MM(190.5), MM(5));
}

}  // namespace

// The PDF of a report carries its pages on Letter paper, portrait or
// landscape, with its fonts embedded and its text as the engine placed it.
TEST_F(TReportTest, PDFReadsBackWithPoppler)
{
    AddMaster(1, "One");
    QStringList Long;
    for (int I = 1; I <= 120; ++I)
        Long << QString("Activity entry number %1").arg(I);
    AddLine(1, 1, "Roof inspected, shingles lifted on the north slope", 1234.5);
    AddLine(1, 2, Long.join("\r\n"), -20);
    BuildReport(Report, *LinePipeline);
    const TReportDocument Doc = Report.Generate();
    ASSERT_EQ(Doc.PageCount(), 3);

    const QString File = Dir.filePath("report.pdf");
    WriteReportPDF(Doc, File);
    const QString Info = RunTool("pdfinfo", {File});
    EXPECT_TRUE(Info.contains("612 x 792 pts (letter)")) << Info.toStdString();
    EXPECT_TRUE(Info.contains(QRegularExpression("Pages:\\s+3\\b"))) << Info.toStdString();
    const QString Fonts = RunTool("pdffonts", {File});
    EXPECT_TRUE(Fonts.contains("LiberationSans")) << Fonts.toStdString();
    for (const QString& Line : Fonts.split('\n').mid(2))
        if (!Line.trimmed().isEmpty())
            EXPECT_TRUE(
                Line.contains(QRegularExpression("\\s(yes)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$")))
                << Line.toStdString();
    const QString Text = RunTool("pdftotext", {"-layout", File, "-"});
    EXPECT_TRUE(Text.contains("Photograph Mounting Form"));
    EXPECT_TRUE(Text.contains(
        QRegularExpression("Roof inspected, shingles lifted on the north slope\\s+\\$1,234.50")))
        << Text.toStdString();
    EXPECT_TRUE(Text.contains("($20.00)"));
    EXPECT_TRUE(Text.contains("Page 3 of 3"));
    // Every line of the long memo reaches the paper once.
    for (int I = 1; I <= 120; ++I)
        EXPECT_EQ(Text.count(QRegularExpression(QString("Activity entry number %1\\b").arg(I))), 1) << I;

    Report.PrinterSetup.Orientation = poLandscape;
    const TReportDocument Wide = Report.Generate();
    EXPECT_EQ(Wide.PaperWidth, MM(279.4));
    WriteReportPDF(Wide, File);
    EXPECT_TRUE(RunTool("pdfinfo", {File}).contains("792 x 612 pts (letter)"));
}

// A PDF that cannot be written raises and leaves no file behind.
TEST_F(TReportTest, PDFIntoAMissingFolderRaises)
{
    AddMaster(1, "One");
    BuildReport(Report, *LinePipeline);
    const TReportDocument Doc = Report.Generate();
    const QString File = Dir.filePath("missing/report.pdf");
    EXPECT_THROW(WriteReportPDF(Doc, File), EReportError);
    EXPECT_FALSE(QFile::exists(File));
}

namespace {

// Files of this process may not grow beyond Bytes while it lives, as on a
// disk that fills up: a write past it fails.
class TFullDisk {
public:
    explicit TFullDisk(rlim_t Bytes)
    {
        FSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FSaved);
        rlimit Small = FSaved;
        Small.rlim_cur = Bytes;
        setrlimit(RLIMIT_FSIZE, &Small);
    }
    ~TFullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FSignal);
    }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

private:
    rlimit FSaved{};
    void (*FSignal)(int) = nullptr;
};

}  // namespace

// A PDF written on a full disk, directly or through the print dialog's
// "print to file", raises, leaves no half-written file and keeps the file
// it was to replace.
TEST_F(TReportTest, PDFOnAFullDiskLeavesNoHalfWrittenFile)
{
    AddMaster(1, "One");
    for (int I = 1; I <= 400; ++I)
        AddLine(1, I, QString("Body line %1 with words enough to fill the page").arg(I));
    Report.Detail().DataPipeline = LinePipeline.get();
    Report.Detail().Height = MM(6);
    auto& Text = Report.Detail().Add<TppDBText>("LineText");
    Text.DataPipeline = LinePipeline.get();
    Text.DataField = "Text";
    Text.SetBounds(0, 0, MM(150), MM(6));
    const TReportDocument Doc = Report.Generate();
    ASSERT_GT(Doc.PageCount(), 5);
    QTemporaryDir Out;
    const QString File = Out.filePath("report.pdf");
    auto Old = [&] {
        QFile F(File);
        F.open(QIODevice::WriteOnly | QIODevice::Truncate);
        F.write("the report printed last week");
    };
    auto Kept = [&] {
        QFile F(File);
        EXPECT_TRUE(F.open(QIODevice::ReadOnly));
        EXPECT_EQ(F.readAll(), "the report printed last week");
        EXPECT_EQ(QDir(Out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
    };
    Old();
    {
        const TFullDisk Full(8192);
        EXPECT_THROW(WriteReportPDF(Doc, File), EReportError);
    }
    Kept();
    {
        QPrinter Printer(QPrinter::HighResolution);
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(File);
        const TFullDisk Full(8192);
        EXPECT_THROW(PrintReportDocument(Doc, Printer), EReportError);
    }
    Kept();
}

// The printer gets the pages of its range, each copy collated or not.
TEST_F(TReportTest, PrinterRangeAndCopies)
{
    AddMaster(1, "One");
    for (int I = 1; I <= 4; ++I)
        AddLine(1, I, QString("Body of page %1").arg(I));
    Report.Detail().DataPipeline = LinePipeline.get();
    Report.Detail().Height = MM(200);
    auto& Text = Report.Detail().Add<TppDBText>("LineText");
    Text.DataPipeline = LinePipeline.get();
    Text.DataField = "Text";
    Text.SetBounds(0, 0, MM(100), MM(6));
    const TReportDocument Doc = Report.Generate();
    ASSERT_EQ(Doc.PageCount(), 4);

    auto Printed = [&](int From, int To, int Copies, bool Collate) {
        QPrinter Printer(QPrinter::HighResolution);
        const QString File = Dir.filePath("printed.pdf");
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(File);
        Printer.setPrintRange(QPrinter::PageRange);
        Printer.setFromTo(From, To);
        Printer.setCopyCount(Copies);
        Printer.setCollateCopies(Collate);
        PrintReportDocument(Doc, Printer);
        QStringList Pages;
        const QString Text = RunTool("pdftotext", {File, "-"});
        for (const QString& Page : Text.split('\f', Qt::SkipEmptyParts))
            if (const auto M = QRegularExpression("page (\\d)").match(Page); M.hasMatch())
                Pages << M.captured(1);
        EXPECT_TRUE(RunTool("pdfinfo", {File}).contains("612 x 792 pts (letter)"));
        return Pages;
    };
    EXPECT_EQ(Printed(2, 3, 1, false), (QStringList{"2", "3"}));
    EXPECT_EQ(Printed(2, 3, 2, true), (QStringList{"2", "3", "2", "3"}));
    EXPECT_EQ(Printed(2, 3, 2, false), (QStringList{"2", "2", "3", "3"}));
    EXPECT_EQ(Printed(0, 0, 1, false).size(), 4);
}

// The check box's symbol-font glyphs are drawn as lines: an empty box,
// a ticked box and a blank differ on the page.
TEST(ReportPainter, GlyphsAreDrawn)
{
    auto Ink = [](int Code) {
        TReportPage Page;
        TDrawItem Item;
        Item.Kind = dkGlyph;
        Item.GlyphCode = Code;
        Item.Rect = {MM(10), MM(10), MM(6.35), MM(6.35)};
        Page.Items.push_back(Item);
        QImage Image(300, 300, QImage::Format_RGB32);
        Image.fill(Qt::white);
        QPainter P(&Image);
        PaintReportPage(P, Page, 10.0 / 1000);  // 10 pixels a millimetre
        P.end();
        int Dark = 0;
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X)
                Dark += qGray(Image.pixel(X, Y)) < 128;
        return Dark;
    };
    const int Blank = Ink(32), Empty = Ink(168), Ticked = Ink(254), Crossed = Ink(253), Tick = Ink(252),
              Cross = Ink(251);
    EXPECT_EQ(Blank, 0);
    EXPECT_GT(Empty, 100);
    EXPECT_GT(Ticked, Empty + 40);
    EXPECT_GT(Crossed, Empty + 40);
    EXPECT_GT(Tick, 40);
    EXPECT_GT(Cross, 40);
    EXPECT_LT(Tick, Ticked);
}
