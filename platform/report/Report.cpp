#include "platform/report/Report.h"

#include "platform/report/ReportCapture.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportPreview.h"

#include <QPrinter>

TMicrons TppPrinterSetup::PrintedWidth() const
{
    return Orientation == poLandscape ? PaperHeight : PaperWidth;
}

TMicrons TppPrinterSetup::PrintedHeight() const
{
    return Orientation == poLandscape ? PaperWidth : PaperHeight;
}

TppReport::TppReport(const QString& AName) : Name(AName)
{ }

TppReport::~TppReport() = default;

TppBand& TppReport::Band(TppBandType Type, const char* BandName)
{
    if (TppBand* Found = FindBand(Type))
        return *Found;
    FBands.push_back(std::make_unique<TppBand>(this, Type, QString::fromLatin1(BandName)));
    return *FBands.back();
}

TppBand& TppReport::Title()
{
    return Band(btTitle, "Title");
}
TppBand& TppReport::Header()
{
    return Band(btHeader, "Header");
}
TppBand& TppReport::ColumnHeader()
{
    return Band(btColumnHeader, "ColumnHeader");
}
TppBand& TppReport::Detail()
{
    return Band(btDetail, "Detail");
}
TppBand& TppReport::ColumnFooter()
{
    return Band(btColumnFooter, "ColumnFooter");
}
TppBand& TppReport::Footer()
{
    return Band(btFooter, "Footer");
}
TppBand& TppReport::Summary()
{
    return Band(btSummary, "Summary");
}

TppBand* TppReport::FindBand(TppBandType Type) const
{
    for (const auto& B : FBands)
        if (B->BandType() == Type)
            return B.get();
    return nullptr;
}

TppGroup& TppReport::AddGroup(const QString& GroupName)
{
    FGroups.push_back(std::make_unique<TppGroup>(this, GroupName));
    return *FGroups.back();
}

TppComponent* TppReport::FindComponent(const QString& ComponentName) const
{
    for (const auto& B : FBands)
        if (TppComponent* C = B->FindComponent(ComponentName))
            return C;
    for (const auto& G : FGroups) {
        if (TppComponent* C = G->Header().FindComponent(ComponentName))
            return C;
        if (TppComponent* C = G->Footer().FindComponent(ComponentName))
            return C;
    }
    return nullptr;
}

TReportDocument TppReport::Generate()
{
    return TReportEngine(*this).Generate();
}

void TppReport::Print()
{
    TReportDocument Document = Generate();
    if (TReportCapture* Capture = TReportCapture::Active()) {
        Capture->Documents.push_back(std::move(Document));
        if (Capture->OnDocument)
            Capture->OnDocument(Capture->Documents.back());
        return;
    }
    switch (DeviceType) {
    case dtScreen: {
        TppPrintPreview Preview(Document, PreviewParent);
        Preview.exec();
        break;
    }
    case dtPrinter: {
        QPrinter Printer(QPrinter::HighResolution);
        PrintReportDocument(Document, Printer);
        break;
    }
    case dtPDF: WriteReportPDF(Document, PDFFileName); break;
    }
}
