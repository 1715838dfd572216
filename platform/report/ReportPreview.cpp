#include "platform/report/ReportPreview.h"

#include <QKeyEvent>

class TPreviewPageView : public QWidget { };

TppPrintPreview::TppPrintPreview(const TReportDocument& Document, QWidget* Parent)
    : QDialog(Parent), FDocument(Document)
{
    setWindowTitle("Print Preview");
    setModal(true);
}

TppPrintPreview::~TppPrintPreview() = default;

void TppPrintPreview::GotoPage(int PageNo)
{
    FPage = std::clamp(PageNo, 1, std::max(1, FDocument.PageCount()));
}

void TppPrintPreview::SetZoomSetting(TppZoomSetting Value)
{
    FZoomSetting = Value;
}

void TppPrintPreview::SetZoomPercentage(int Percent)
{
    FZoom = Percent;
    FZoomSetting = zsPercentage;
}

QString TppPrintPreview::StatusText() const
{
    return QString("Page %1 of %2").arg(FPage).arg(FDocument.PageCount());
}

bool TppPrintPreview::PrintClick()
{
    return false;
}

void TppPrintPreview::keyPressEvent(QKeyEvent* Event)
{
    QDialog::keyPressEvent(Event);
}

void TppPrintPreview::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
}

void TppPrintPreview::UpdateView()
{ }

TReportPrintHandler SetReportPrintHandler(TReportPrintHandler Handler)
{
    return Handler;
}

bool PrintWithDialog(const TReportDocument&, int, QWidget*)
{
    return false;
}
