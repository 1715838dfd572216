#include "platform/report/ReportPreview.h"

#include "platform/report/ReportPainter.h"

#include "platform/ui/Application.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

// The current page at the current zoom, painted once into an image and
// kept until either changes.
class TPreviewPageView : public QWidget {
public:
    TPreviewPageView(const TReportDocument& Document, QWidget* Parent) : QWidget(Parent), FDocument(Document)
    { }

    void Show(int PageNo, double PixelsPerMicron)
    {
        if (PageNo == FPageNo && PixelsPerMicron == FScale)
            return;
        FPageNo = PageNo;
        FScale = PixelsPerMicron;
        FImage = QImage();
        setFixedSize(PageSize() + QSize(2 * Margin, 2 * Margin));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter P(this);
        P.fillRect(rect(), palette().dark());
        if (FPageNo < 1 || FPageNo > FDocument.PageCount())
            return;
        if (FImage.isNull()) {
            FImage = QImage(PageSize(), QImage::Format_RGB32);
            FImage.fill(Qt::white);
            QPainter Page(&FImage);
            PaintReportPage(Page, FDocument.Pages[static_cast<size_t>(FPageNo - 1)], FScale);
        }
        P.fillRect(QRect(QPoint(Margin + 3, Margin + 3), PageSize()), Qt::black);
        P.drawImage(QPoint(Margin, Margin), FImage);
    }

private:
    static constexpr int Margin = 10;
    QSize PageSize() const
    {
        return QSize(std::max(1, qRound(FDocument.PaperWidth * FScale)),
                     std::max(1, qRound(FDocument.PaperHeight * FScale)));
    }

    const TReportDocument& FDocument;
    int FPageNo = 0;
    double FScale = 0;
    QImage FImage;
};

namespace {

TReportPrintHandler& PrintHandler()
{
    static TReportPrintHandler Handler = PrintWithDialog;
    return Handler;
}

QToolButton* Button(QWidget* Parent, QLayout* Layout, const QString& Text, const QString& Hint)
{
    auto* B = new QToolButton(Parent);
    B->setText(Text);
    B->setToolTip(Hint);
    B->setFocusPolicy(Qt::NoFocus);
    Layout->addWidget(B);
    return B;
}

}  // namespace

TppPrintPreview::TppPrintPreview(const TReportDocument& Document, QWidget* Parent)
    : QDialog(Parent), FDocument(Document)
{
    setWindowTitle("Print Preview");
    setModal(true);
    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    Main->setSpacing(0);
    auto* Bar = new QHBoxLayout;
    Bar->setContentsMargins(4, 4, 4, 4);
    Main->addLayout(Bar);
    PrintButton = Button(this, Bar, "&Print", "Print");
    Bar->addSpacing(8);
    WholePageButton = Button(this, Bar, "Whole Page", "Whole page");
    PageWidthButton = Button(this, Bar, "Page Width", "Page width");
    Zoom100Button = Button(this, Bar, "100%", "100 %");
    ZoomEdit = new QLineEdit(this);
    ZoomEdit->setValidator(new QIntValidator(10, 800, ZoomEdit));
    ZoomEdit->setFixedWidth(50);
    ZoomEdit->setToolTip("Zoom percentage");
    Bar->addWidget(ZoomEdit);
    Bar->addSpacing(8);
    FirstButton = Button(this, Bar, "|<", "First page");
    PriorButton = Button(this, Bar, "<", "Prior page");
    PageEdit = new QLineEdit(this);
    PageEdit->setValidator(new QIntValidator(1, std::max(1, Document.PageCount()), PageEdit));
    PageEdit->setFixedWidth(50);
    PageEdit->setToolTip("Page");
    Bar->addWidget(PageEdit);
    NextButton = Button(this, Bar, ">", "Next page");
    LastButton = Button(this, Bar, ">|", "Last page");
    Bar->addSpacing(8);
    CloseButton = Button(this, Bar, "&Close", "Close");
    Bar->addStretch();
    FScroll = new QScrollArea(this);
    FScroll->setAlignment(Qt::AlignCenter);
    FScroll->setBackgroundRole(QPalette::Dark);
    FView = new TPreviewPageView(Document, FScroll);
    FScroll->setWidget(FView);
    Main->addWidget(FScroll, 1);
    StatusLabel = new QLabel(this);
    StatusLabel->setContentsMargins(6, 2, 6, 2);
    Main->addWidget(StatusLabel);

    connect(PrintButton, &QToolButton::clicked, this, GuardedSlot([this] { PrintClick(); }));
    connect(WholePageButton, &QToolButton::clicked, this,
            GuardedSlot([this] { SetZoomSetting(zsWholePage); }));
    connect(PageWidthButton, &QToolButton::clicked, this,
            GuardedSlot([this] { SetZoomSetting(zsPageWidth); }));
    connect(Zoom100Button, &QToolButton::clicked, this,
            GuardedSlot([this] { SetZoomSetting(zs100Percent); }));
    connect(ZoomEdit, &QLineEdit::editingFinished, this, GuardedSlot([this] {
                if (ZoomEdit->hasAcceptableInput())
                    SetZoomPercentage(ZoomEdit->text().toInt());
            }));
    connect(FirstButton, &QToolButton::clicked, this, GuardedSlot([this] { FirstPage(); }));
    connect(PriorButton, &QToolButton::clicked, this, GuardedSlot([this] { PriorPage(); }));
    connect(NextButton, &QToolButton::clicked, this, GuardedSlot([this] { NextPage(); }));
    connect(LastButton, &QToolButton::clicked, this, GuardedSlot([this] { LastPage(); }));
    connect(PageEdit, &QLineEdit::editingFinished, this, GuardedSlot([this] {
                if (PageEdit->hasAcceptableInput())
                    GotoPage(PageEdit->text().toInt());
            }));
    connect(CloseButton, &QToolButton::clicked, this, &QDialog::reject);
    for (QObject* Child :
         std::initializer_list<QObject*>{ZoomEdit, PageEdit, FScroll, FScroll->viewport(), FView})
        Child->installEventFilter(this);
    FScroll->setFocusPolicy(Qt::StrongFocus);
    FScroll->setFocus();
    // On a small screen the window keeps its tool bar and status line in sight.
    QSize Size(820, 900);
    if (const QScreen* Screen = Parent ? Parent->screen() : QGuiApplication::primaryScreen())
        Size = Size.boundedTo(Screen->availableGeometry().size() - QSize(16, 48));
    resize(Size);
    UpdateView();
}

TppPrintPreview::~TppPrintPreview() = default;

void TppPrintPreview::GotoPage(int PageNo)
{
    FPage = std::clamp(PageNo, 1, std::max(1, FDocument.PageCount()));
    UpdateView();
}

void TppPrintPreview::SetZoomSetting(TppZoomSetting Value)
{
    FZoomSetting = Value;
    if (Value == zs100Percent)
        FZoom = 100;
    UpdateView();
}

void TppPrintPreview::SetZoomPercentage(int Percent)
{
    FZoom = std::clamp(Percent, 10, 800);
    FZoomSetting = zsPercentage;
    UpdateView();
}

QString TppPrintPreview::StatusText() const
{
    return QString("Page %1 of %2").arg(FPage).arg(FDocument.PageCount());
}

bool TppPrintPreview::PrintClick()
{
    // The preview stays open after printing.
    return PrintHandler()(FDocument, FPage, this);
}

bool TppPrintPreview::PagingKey(int Key)
{
    switch (Key) {
    case Qt::Key_PageUp: PriorPage(); return true;
    case Qt::Key_PageDown: NextPage(); return true;
    case Qt::Key_Home: FirstPage(); return true;
    case Qt::Key_End: LastPage(); return true;
    case Qt::Key_Escape: reject(); return true;
    default: return false;
    }
}

void TppPrintPreview::keyPressEvent(QKeyEvent* Event)
{
    if (!PagingKey(Event->key()))
        QDialog::keyPressEvent(Event);
}

bool TppPrintPreview::eventFilter(QObject* Watched, QEvent* Event)
{
    // The page area gets its size only once the window is laid out and
    // shown: whole page and page width follow it.
    if (Event->type() == QEvent::Resize && FScroll && Watched == FScroll->viewport())
        UpdateView();
    if (Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent*>(Event)->key();
        const bool Paging = Key == Qt::Key_PageUp || Key == Qt::Key_PageDown || Key == Qt::Key_Home
            || Key == Qt::Key_End || Key == Qt::Key_Escape;
        if (Paging && static_cast<QKeyEvent*>(Event)->modifiers() == Qt::NoModifier) {
            if (Event->type() == QEvent::KeyPress)
                PagingKey(Key);
            Event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TppPrintPreview::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    UpdateView();
}

void TppPrintPreview::UpdateView()
{
    if (!FView)
        return;
    const double ScreenPerMicron = logicalDpiX() / 25400.0;
    const QSize Room = FScroll->viewport()->size() - QSize(24, 24);
    double Scale = ScreenPerMicron * FZoom / 100.0;
    if (FZoomSetting == zsWholePage)
        Scale = std::min(Room.width() / double(FDocument.PaperWidth),
                         Room.height() / double(FDocument.PaperHeight));
    else if (FZoomSetting == zsPageWidth)
        Scale = (Room.width() - FScroll->verticalScrollBar()->sizeHint().width())
            / double(FDocument.PaperWidth);
    Scale = std::max(Scale, ScreenPerMicron * 0.1);
    if (FZoomSetting == zsWholePage || FZoomSetting == zsPageWidth)
        FZoom = qRound(Scale / ScreenPerMicron * 100);
    FView->Show(FPage, Scale);
    ZoomEdit->setText(QString::number(FZoom));
    PageEdit->setText(QString::number(FPage));
    StatusLabel->setText(StatusText());
    FirstButton->setEnabled(FPage > 1);
    PriorButton->setEnabled(FPage > 1);
    NextButton->setEnabled(FPage < FDocument.PageCount());
    LastButton->setEnabled(FPage < FDocument.PageCount());
}

TReportPrintHandler SetReportPrintHandler(TReportPrintHandler Handler)
{
    TReportPrintHandler Old = std::move(PrintHandler());
    PrintHandler() = Handler ? std::move(Handler) : TReportPrintHandler(PrintWithDialog);
    return Old;
}

bool PrintWithDialog(const TReportDocument& Document, int CurrentPage, QWidget* Parent)
{
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setDocName(Document.DocumentName);
    Printer.setFullPage(true);
    Printer.setPageOrientation(Document.Orientation == poLandscape ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
    QPrintDialog Dialog(&Printer, Parent);
    Dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage
                      | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    Dialog.setMinMax(1, std::max(1, Document.PageCount()));
    if (Dialog.exec() != QDialog::Accepted)
        return false;
    if (Printer.printRange() == QPrinter::CurrentPage) {
        Printer.setPrintRange(QPrinter::PageRange);
        Printer.setFromTo(CurrentPage, CurrentPage);
    }
    PrintReportDocument(Document, Printer);
    return true;
}
