#pragma once

#include "platform/report/ReportDocument.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class TPreviewPageView;

enum TppZoomSetting { zsWholePage, zsPageWidth, zs100Percent, zsPercentage };

// The modal print preview of a generated report: Print (the system's print
// dialog; the preview stays open afterwards), whole page, page width, 100 %,
// a zoom box, first / prior / page box / next / last, close; PgUp, PgDn,
// Home, End and Esc; the status line "Page n of m".
class TppPrintPreview : public QDialog {
    Q_OBJECT
public:
    TppPrintPreview(const TReportDocument& Document, QWidget* Parent);
    ~TppPrintPreview() override;

    int CurrentPage() const { return FPage; }  // 1-based
    void GotoPage(int PageNo);  // clamped to the pages there are
    void FirstPage() { GotoPage(1); }
    void PriorPage() { GotoPage(FPage - 1); }
    void NextPage() { GotoPage(FPage + 1); }
    void LastPage() { GotoPage(FDocument.PageCount()); }
    TppZoomSetting ZoomSetting() const { return FZoomSetting; }
    void SetZoomSetting(TppZoomSetting Value);
    int ZoomPercentage() const { return FZoom; }
    void SetZoomPercentage(int Percent);
    QString StatusText() const;  // "Page n of m"
    // Shows the print dialog and prints what it is told; true when printed.
    bool PrintClick();

    QToolButton* PrintButton = nullptr;
    QToolButton* WholePageButton = nullptr;
    QToolButton* PageWidthButton = nullptr;
    QToolButton* Zoom100Button = nullptr;
    QLineEdit* ZoomEdit = nullptr;
    QToolButton* FirstButton = nullptr;
    QToolButton* PriorButton = nullptr;
    QLineEdit* PageEdit = nullptr;
    QToolButton* NextButton = nullptr;
    QToolButton* LastButton = nullptr;
    QToolButton* CloseButton = nullptr;
    QLabel* StatusLabel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    // The paging keys work wherever the focus is, the page and zoom boxes too.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void UpdateView();
    bool PagingKey(int Key);
    const TReportDocument& FDocument;
    int FPage = 1;
    TppZoomSetting FZoomSetting = zsWholePage;
    int FZoom = 100;
    QScrollArea* FScroll = nullptr;
    TPreviewPageView* FView = nullptr;
};

// How the preview prints: tests replace it (the print dialog is the desktop's).
// It receives the document and the preview's current page; true when printed.
using TReportPrintHandler = std::function<bool(const TReportDocument&, int CurrentPage, QWidget* Parent)>;
TReportPrintHandler SetReportPrintHandler(TReportPrintHandler Handler);
// The standard: QPrintDialog over a QPrinter (Letter, full page, job "Report").
bool PrintWithDialog(const TReportDocument& Document, int CurrentPage, QWidget* Parent);
