#pragma once

#include "platform/report/ReportBands.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPipeline.h"

#include <QString>
#include <memory>
#include <vector>

class QWidget;

// Paper and printer of a report.
struct TppPrinterSetup {
    QString PrinterName = "Default";
    QString BinName = "Default";
    QString DocumentName = "Report";
    int PaperSize = 1;  // Letter
    TPrinterOrientation Orientation = poPortrait;
    TMicrons PaperWidth = LetterWidth;  // portrait measures; landscape turns them
    TMicrons PaperHeight = LetterHeight;
    TMicrons MarginLeft = MM(12.7);
    TMicrons MarginTop = MM(12.7);
    TMicrons MarginRight = MM(12.7);
    TMicrons MarginBottom = MM(12.7);
    void SetMargins(TMicrons All) { MarginLeft = MarginTop = MarginRight = MarginBottom = All; }
    // As printed: landscape swaps width and height.
    TMicrons PrintedWidth() const;
    TMicrons PrintedHeight() const;
};

enum TppDeviceType { dtScreen, dtPrinter, dtPDF };

// A banded report: a layout of bands, groups and components over data
// pipelines. Print generates it in two passes (the first counts the pages;
// calculated fields and print handlers run in both) and hands the pages to
// its device: the modal preview on the screen (Print returns when it is
// closed), the printer, or a PDF file.
class TppReport {
public:
    explicit TppReport(const QString& Name = "Report");
    ~TppReport();
    TppReport(const TppReport&) = delete;
    TppReport& operator=(const TppReport&) = delete;

    QString Name;
    TppBDEPipeline* DataPipeline = nullptr;
    TppPrinterSetup PrinterSetup;
    TppDeviceType DeviceType = dtScreen;
    QString PDFFileName;  // dtPDF
    bool AutoStop = false;  // false: runs until the pipeline has no further record
    int Columns = 1;  // detail columns, flowing down one column, then the next
    TMicrons ColumnWidth = 0;  // 0: the printable width divided by Columns
    QWidget* PreviewParent = nullptr;  // owner of the preview window

    // The bands; each is made on first use (an unused band prints nothing).
    TppBand& Title();
    TppBand& Header();
    TppBand& ColumnHeader();
    TppBand& Detail();
    TppBand& ColumnFooter();
    TppBand& Footer();
    TppBand& Summary();
    TppBand* FindBand(TppBandType Type) const;
    // Groups, outermost first.
    TppGroup& AddGroup(const QString& GroupName);
    const std::vector<std::unique_ptr<TppGroup>>& Groups() const { return FGroups; }
    // By name in every band; nullptr when none.
    TppComponent* FindComponent(const QString& ComponentName) const;

    // Generates the pages and sends them to the device (see above); with a
    // capture in place (ReportCapture.h) the capture takes them instead.
    void Print();
    // The pages only, as Print would produce them.
    TReportDocument Generate();

    // While generating: the pass (1 or 2) and the page being made.
    bool Printing() const { return FPass != 0; }
    int Pass() const { return FPass; }
    int PageNo() const { return FPageNo; }
    int PageCount() const { return FPageCount; }  // pages of the first pass (in the second)
    // The moment the run began (what the date-and-time variables print).
    double PrintDateTime() const { return FPrintDateTime; }

    // --- the engine's side
    void SetPassState(int Pass, int PageNo, int PageCount)
    {
        FPass = Pass;
        FPageNo = PageNo;
        FPageCount = PageCount;
    }
    void SetPrintDateTime(double Value) { FPrintDateTime = Value; }

private:
    TppBand& Band(TppBandType Type, const char* BandName);
    std::vector<std::unique_ptr<TppBand>> FBands;
    std::vector<std::unique_ptr<TppGroup>> FGroups;
    int FPass = 0;
    int FPageNo = 0;
    int FPageCount = 0;
    double FPrintDateTime = 0;
};
