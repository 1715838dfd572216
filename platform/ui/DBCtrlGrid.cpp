#include "platform/ui/DBCtrlGrid.h"

#include "platform/db/DBDataSet.h"
#include "platform/db/DBDataSource.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBControl.h"
#include "platform/ui/DBRecordReader.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

class TDBCtrlGrid::TLink : public TDataLink {
public:
    explicit TLink(TDBCtrlGrid& Grid) : FGrid(Grid) { }

protected:
    void ActiveChanged() override { FGrid.Sync(); }
    void DataSetChanged() override { FGrid.Sync(); }
    void DataSetScrolled(int) override { FGrid.Sync(); }
    void EditingChanged() override { FGrid.Sync(); }
    void LayoutChanged() override { FGrid.Sync(); }
    void RecordChanged(TField*) override { }

private:
    TDBCtrlGrid& FGrid;
};

TDBCtrlGrid::TDBCtrlGrid(QWidget* Parent)
    : QFrame(Parent), FLink(std::make_unique<TLink>(*this)), FPanel(new QWidget(this)),
      FScrollBar(new QScrollBar(Qt::Vertical, this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    FPanel->setAutoFillBackground(true);
    connect(FScrollBar, &QScrollBar::valueChanged, this, GuardedSlot([this](int Value) {
                if (!FSyncing)
                    MoveToRow(Value);
            }));
    FitToRows();
}

TDBCtrlGrid::~TDBCtrlGrid()
{
    FLink->SetDataSource(nullptr);
}

TDataSource* TDBCtrlGrid::DataSource() const
{
    return FLink->DataSource();
}

void TDBCtrlGrid::SetDataSource(TDataSource* Value)
{
    FLink->SetDataSource(Value);
    Sync();
}

TDataSet* TDBCtrlGrid::DataSet() const
{
    TDataSet* D = FLink->DataSet();
    return D && D->Active() ? D : nullptr;
}

int TDBCtrlGrid::PanelWidth() const
{
    return std::max(0, contentsRect().width() - FScrollBar->sizeHint().width());
}

void TDBCtrlGrid::SetPanelHeight(int Value)
{
    FPanelHeight = std::max(1, Value);
    FitToRows();
}

void TDBCtrlGrid::SetRowCount(int Value)
{
    FRowCount = std::max(1, Value);
    FitToRows();
}

void TDBCtrlGrid::FitToRows()
{
    FSizing = true;
    resize(width(), FPanelHeight * FRowCount + 2 * frameWidth());
    FSizing = false;
    updateGeometry();
    Sync();
}

QSize TDBCtrlGrid::sizeHint() const
{
    return {std::max(width(), 200), FPanelHeight * FRowCount + 2 * frameWidth()};
}

QSize TDBCtrlGrid::minimumSizeHint() const
{
    return {50, FPanelHeight * FRowCount + 2 * frameWidth()};
}

void TDBCtrlGrid::resizeEvent(QResizeEvent* Event)
{
    QFrame::resizeEvent(Event);
    const int Height = contentsRect().height();
    if (!FSizing && Height > 0 && Height != FPanelHeight * FRowCount)
        FPanelHeight = std::max(1, Height / FRowCount);
    const QRect C = contentsRect();
    const int Bar = FScrollBar->sizeHint().width();
    FScrollBar->setGeometry(C.right() - Bar + 1, C.top(), Bar, C.height());
    Sync();
}

int TDBCtrlGrid::TotalRows() const
{
    TDataSet* D = DataSet();
    if (!D)
        return 0;
    return TDataSetRows::Count(*D) + (D->State() == dsInsert ? 1 : 0);
}

int TDBCtrlGrid::CurrentRow() const
{
    TDataSet* D = DataSet();
    if (!D)
        return 0;
    if (D->State() == dsInsert)
        return TDataSetRows::Count(*D);
    return std::max(0, TDataSetRows::Current(*D));
}

int TDBCtrlGrid::PanelIndex() const
{
    return FCurrent - FTop;
}

QRect TDBCtrlGrid::SlotRect(int Slot) const
{
    const QRect C = contentsRect();
    return {C.left(), C.top() + Slot * FPanelHeight, PanelWidth(), FPanelHeight};
}

void TDBCtrlGrid::Sync()
{
    const int Total = TotalRows();
    const int Current = CurrentRow();
    FCurrent = Current;
    if (Current < FTop)
        FTop = Current;
    if (Current >= FTop + FRowCount)
        FTop = Current - FRowCount + 1;
    FTop = std::clamp(FTop, 0, std::max(0, std::min(Current, Total - FRowCount)));
    FPanel->setGeometry(SlotRect(Current - FTop));
    FSyncing = true;
    FScrollBar->setRange(0, std::max(0, Total - 1));
    FScrollBar->setPageStep(FRowCount);
    FScrollBar->setValue(Current);
    FSyncing = false;
    update();
}

void TDBCtrlGrid::MoveToRow(int Row)
{
    if (TDataSet* D = DataSet())
        TDataSetRows::MoveTo(*D, Row);
}

void TDBCtrlGrid::paintEvent(QPaintEvent* Event)
{
    QFrame::paintEvent(Event);
    QPainter P(this);
    P.fillRect(contentsRect(), palette().brush(QPalette::Window));
    TDataSet* D = DataSet();
    const int Current = FCurrent;
    if (D && !D->ControlsDisabled()) {
        const int Count = TDataSetRows::Count(*D);
        const int End = std::min(FTop + FRowCount, Count);
        auto Paint = [&](int Pos) { PaintCopy(P, SlotRect(Pos - FTop), Pos); };
        try {
            // The current row is live on the panel: it is not read here.
            TDataSetRows::Visit(*D, FTop, std::min(Current, End) - FTop, Paint);
            TDataSetRows::Visit(*D, Current + 1, End - Current - 1, Paint);
        } catch (...) {
            // A row that cannot be read stays blank.
        }
    }
    P.setPen(palette().color(QPalette::Mid));
    for (int S = 0; S < FRowCount; ++S) {
        const QRect R = SlotRect(S);
        P.drawLine(R.bottomLeft(), R.bottomRight());
    }
    P.setPen(palette().color(QPalette::Highlight));
    P.drawRect(SlotRect(Current - FTop).adjusted(0, 0, -1, -1));
}

void TDBCtrlGrid::PaintCopy(QPainter& Painter, const QRect& Rect, int Row)
{
    Painter.save();
    Painter.setClipRect(Rect);
    Painter.fillRect(Rect, FPanel->palette().brush(FPanel->backgroundRole()));
    for (QObject* O : FPanel->children()) {
        auto* W = qobject_cast<QWidget*>(O);
        if (!W || W->isHidden())
            continue;
        const QRect Target = W->geometry().translated(Rect.topLeft());
        try {
            if (OnPaintControl && OnPaintControl(Painter, *W, Target))
                continue;
            if (auto* C = dynamic_cast<TDBControl*>(W))
                C->PaintCopy(Painter, Target);
            else
                W->render(&Painter, Target.topLeft(), QRegion(), QWidget::DrawChildren);
        } catch (...) { }
    }
    try {
        if (OnPaintPanel)
            OnPaintPanel(Painter, Rect, Row);
    } catch (...) { }
    Painter.restore();
}

void TDBCtrlGrid::mousePressEvent(QMouseEvent* Event)
{
    Guarded([&] {
        const QPoint At = Event->position().toPoint();
        const QRect C = contentsRect();
        if (Event->button() != Qt::LeftButton || At.x() >= C.left() + PanelWidth() || At.y() < C.top())
            return;
        const int Row = FTop + (At.y() - C.top()) / FPanelHeight;
        if (Row >= TotalRows())
            return;
        setFocus(Qt::MouseFocusReason);
        MoveToRow(Row);
        // The control under the mouse on the panel now there takes the focus;
        // a memo's inner page has none of its own, the memo takes it.
        if (CurrentRow() == Row) {
            QWidget* W = FPanel->childAt(FPanel->mapFrom(this, At));
            while (W && W != FPanel && !(W->focusPolicy() & Qt::ClickFocus))
                W = W->parentWidget();
            if (W && W != FPanel)
                W->setFocus(Qt::MouseFocusReason);
        }
    });
}

void TDBCtrlGrid::wheelEvent(QWheelEvent* Event)
{
    Guarded([&] {
        const int Steps = Event->angleDelta().y() / 120;
        if (Steps != 0)
            MoveToRow(std::clamp(CurrentRow() - Steps, 0, std::max(0, TotalRows() - 1)));
        Event->accept();
    });
}

void TDBCtrlGrid::keyPressEvent(QKeyEvent* Event)
{
    Guarded([&] {
        const int Current = CurrentRow();
        const int Last = std::max(0, TotalRows() - 1);
        int Row = -1;
        switch (Event->key()) {
        case Qt::Key_Up: Row = Current - 1; break;
        case Qt::Key_Down: Row = Current + 1; break;
        case Qt::Key_PageUp: Row = Current - FRowCount; break;
        case Qt::Key_PageDown: Row = Current + FRowCount; break;
        case Qt::Key_Home: Row = 0; break;
        case Qt::Key_End: Row = Last; break;
        default: QFrame::keyPressEvent(Event); return;
        }
        MoveToRow(std::clamp(Row, 0, Last));
        Event->accept();
    });
}
