#include "platform/report/ReportEngine.h"

TReportEngine::TReportEngine(TppReport& Report, const TRegionalSettings& Settings)
    : FReport(Report), FSettings(Settings)
{ }

TReportDocument TReportEngine::Generate()
{
    TReportDocument Doc;
    Doc.DocumentName = FReport.PrinterSetup.DocumentName;
    Doc.Orientation = FReport.PrinterSetup.Orientation;
    Doc.PaperWidth = FReport.PrinterSetup.PrintedWidth();
    Doc.PaperHeight = FReport.PrinterSetup.PrintedHeight();
    Doc.PaperSize = FReport.PrinterSetup.PaperSize;
    return Doc;
}
