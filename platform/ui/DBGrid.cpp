#include "platform/ui/DBGrid.h"

#include "platform/db/DBDataSet.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBFormat.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGridModel.h"
#include "platform/ui/DBRecordReader.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>

class TDBGrid::TGridLink : public TDataLink {
public:
    explicit TGridLink(TDBGrid& Grid) : FGrid(Grid) { }

protected:
    void ActiveChanged() override { FGrid.LinkActiveChanged(); }
    void LayoutChanged() override { FGrid.LinkActiveChanged(); }
    void DataSetChanged() override { FGrid.LinkDataSetChanged(); }
    void DataSetScrolled(int) override { FGrid.LinkScrolled(); }
    void RecordChanged(TField*) override { FGrid.LinkRecordChanged(); }
    void EditingChanged() override { FGrid.LinkEditingChanged(); }

private:
    TDBGrid& FGrid;
};

TDBGrid::TDBGrid(QWidget* Parent)
    : QTableView(Parent), FLink(std::make_unique<TGridLink>(*this)), FModel(new TDBGridModel(*this)),
      FSelectedRows([this] { return DataSet(); })
{
    setModel(FModel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    QHeaderView* V = verticalHeader();
    V->setSectionResizeMode(QHeaderView::Fixed);
    V->setDefaultSectionSize(fontMetrics().height() + 4);
    V->setMinimumSectionSize(fontMetrics().height());
    V->setFixedWidth(fontMetrics().horizontalAdvance(QChar(0x25B6)) + 8);
    V->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    V->setHighlightSections(false);
    FSelectedRows.OnChange = [this] { viewport()->update(); };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, GuardedSlot([this] { FollowScroll(); }));
    FFocusWatch = connect(qApp, &QApplication::focusChanged, this,
                          GuardedSlot([this](QWidget*, QWidget* Now) { FocusMoved(Now); }));
    ApplyOptions();
}

TDBGrid::~TDBGrid()
{
    disconnect(FFocusWatch);
    FLink->SetDataSource(nullptr);
}

TDataSource* TDBGrid::DataSource() const
{
    return FLink->DataSource();
}

void TDBGrid::SetDataSource(TDataSource* Value)
{
    FLink->SetDataSource(Value);
    LinkActiveChanged();
}

TDataSet* TDBGrid::DataSet() const
{
    return FLink->DataSet();
}

void TDBGrid::SetOptions(TDBGridOptions Value)
{
    FOptions = Value;
    ApplyOptions();
}

void TDBGrid::ApplyOptions()
{
    horizontalHeader()->setVisible(FOptions & dgTitles);
    verticalHeader()->setVisible(FOptions & dgIndicator);
    horizontalHeader()->setSectionResizeMode((FOptions & dgColumnResize) ? QHeaderView::Interactive
                                                                         : QHeaderView::Fixed);
    setShowGrid(FOptions & (dgColLines | dgRowLines));
    if (!(FOptions & dgMultiSelect))
        FSelectedRows.Clear();
    viewport()->update();
}

TColumn& TDBGrid::AddColumn(const QString& FieldName, const QString& Title, int Width)
{
    FColumns.push_back(TColumn{FieldName, Title, Width, true, nullptr});
    ColumnsChanged();
    return FColumns.back();
}

void TDBGrid::ClearColumns()
{
    FColumns.clear();
    ColumnsChanged();
}

void TDBGrid::ColumnsChanged()
{
    LinkActiveChanged();
}

void TDBGrid::ResolveColumns()
{
    FShown.clear();
    TDataSet* D = DataSet();
    const bool Open = D && D->Active();
    if (FColumns.empty()) {
        if (Open)
            for (int I = 0; I < D->FieldCount(); ++I) {
                TField& F = D->Fields(I);
                if (F.Visible())
                    FShown.push_back(TColumn{F.FieldName(), QString(), 0, true, &F});
            }
        return;
    }
    for (TColumn& C : FColumns) {
        C.Field = Open ? D->FindField(C.FieldName) : nullptr;
        if (C.Visible)
            FShown.push_back(C);
    }
}

QString TDBGrid::WidestDateText(const TField& Field) const
{
    // Two-digit days and hours, a morning and an evening time, every month
    // and every weekday (a display format may name them).
    QString Widest;
    int WidestPixels = 0;
    for (int Month = 1; Month <= 12; ++Month)
        for (int Day = 22; Day <= 28; ++Day)
            for (int Hour : {10, 22}) {
                const TDateTime Sample = EncodeDate(2000, Month, Day) + EncodeTime(Hour, 58, 58, 0);
                QString Text;
                if (!Field.DisplayFormat().isEmpty())
                    Text = FormatDateTime(Field.DisplayFormat(), Sample);
                else if (Field.DataType() == ftDate)
                    Text = DateToStr(Sample);
                else if (Field.DataType() == ftTime)
                    Text = TimeToStr(Sample);
                else
                    Text = DateTimeToStr(Sample);
                if (const int Pixels = fontMetrics().horizontalAdvance(Text); Pixels > WidestPixels) {
                    Widest = Text;
                    WidestPixels = Pixels;
                }
            }
    return Widest;
}

int TDBGrid::ColumnPixels(int Index) const
{
    const TColumn& C = FShown[static_cast<size_t>(Index)];
    const int Digit = fontMetrics().horizontalAdvance(QChar('0'));
    const int Chars = C.Width > 0 ? C.Width : (C.Field ? C.Field->DisplayWidth() : 10);
    int Pixels = Chars * Digit + 6;
    // Never narrower than the title, nor than a date in its display form:
    // the character count alone cuts both.
    if (FOptions & dgTitles)
        Pixels = std::max(Pixels, horizontalHeader()->sectionSizeHint(Index));
    if (C.Field
        && (C.Field->DataType() == ftDate || C.Field->DataType() == ftTime
            || C.Field->DataType() == ftDateTime)) {
        const int Margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        Pixels = std::max(Pixels, fontMetrics().horizontalAdvance(WidestDateText(*C.Field)) + 2 * Margin + 2);
    }
    return Pixels;
}

int TDBGrid::ColumnsWidth() const
{
    int Width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (!verticalHeader()->isHidden())
        Width += verticalHeader()->width();
    for (int I = 0; I < static_cast<int>(FShown.size()); ++I)
        Width += horizontalHeader()->sectionSize(I);
    return Width;
}

void TDBGrid::LinkActiveChanged()
{
    const int Column = SelectedIndex();
    ResolveColumns();
    FModel->Rebuild();
    for (int I = 0; I < static_cast<int>(FShown.size()); ++I)
        horizontalHeader()->resizeSection(I, ColumnPixels(I));
    FSelectedRows.DataSetChanged();
    FSelectedRows.Refresh();
    SetSelectedIndex(Column < 0 ? 0 : Column);
    SyncCurrent();
}

void TDBGrid::LinkDataSetChanged()
{
    FSelectedRows.DataSetChanged();
    FModel->RowsChanged(true);
    SyncCurrent();
}

void TDBGrid::LinkScrolled()
{
    FModel->RowsChanged(false);
    SyncCurrent();
}

void TDBGrid::LinkRecordChanged()
{
    FModel->CurrentRecordChanged();
}

void TDBGrid::LinkEditingChanged()
{
    FModel->RowsChanged(false);
    SyncCurrent();
}

int TDBGrid::SelectedIndex() const
{
    const QModelIndex I = currentIndex();
    return I.isValid() ? I.column() : (FShown.empty() ? -1 : 0);
}

void TDBGrid::SetSelectedIndex(int Value)
{
    if (Value < 0 || Value >= static_cast<int>(FShown.size()))
        return;
    FModel->SetCurrentColumn(Value);
    const int Row = FModel->CurrentRow();
    if (Row >= 0) {
        FSyncing = true;
        selectionModel()->setCurrentIndex(FModel->index(Row, Value), QItemSelectionModel::NoUpdate);
        FSyncing = false;
    }
}

TField* TDBGrid::SelectedField() const
{
    const int I = SelectedIndex();
    return I >= 0 && I < static_cast<int>(FShown.size()) ? FShown[static_cast<size_t>(I)].Field : nullptr;
}

int TDBGrid::TopRow() const
{
    const int Row = rowAt(0);
    return Row < 0 ? 0 : Row;
}

int TDBGrid::LastWholeRow() const
{
    const int Height = viewport()->height();
    int Row = rowAt(Height - 1);
    if (Row < 0)
        return FModel->rowCount() - 1;
    if (rowViewportPosition(Row) + rowHeight(Row) > Height && Row > TopRow())
        --Row;
    return Row;
}

int TDBGrid::VisibleRowCount() const
{
    if (FModel->rowCount() == 0)
        return 0;
    return LastWholeRow() - TopRow() + 1;
}

void TDBGrid::SyncCurrent()
{
    const int Row = FModel->CurrentRow();
    FSyncing = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } Done{FSyncing};
    if (Row < 0) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    int Column = currentIndex().isValid() ? currentIndex().column() : 0;
    if (Column >= FModel->columnCount())
        Column = 0;
    const QModelIndex I = FModel->index(Row, Column);
    selectionModel()->setCurrentIndex(I, QItemSelectionModel::NoUpdate);
    if (I.isValid())
        scrollTo(I, QAbstractItemView::EnsureVisible);
}

void TDBGrid::MoveToRow(int Row)
{
    if (TDataSet* D = DataSet())
        TDataSetRows::MoveTo(*D, Row);
}

void TDBGrid::currentChanged(const QModelIndex& Current, const QModelIndex& Previous)
{
    QTableView::currentChanged(Current, Previous);
    if (Current.isValid())
        FModel->SetCurrentColumn(Current.column());
    if (FSyncing || !Current.isValid() || Current.row() == FModel->CurrentRow())
        return;
    Guarded([&] { MoveToRow(Current.row()); });
    // A move that was refused (or went elsewhere) leaves the grid on the
    // data set's row.
    if (currentIndex().row() != FModel->CurrentRow())
        QTimer::singleShot(0, this, GuardedSlot([this] { SyncCurrent(); }));
}

void TDBGrid::FollowScroll()
{
    if (FSyncing)
        return;
    const int Row = FModel->CurrentRow();
    if (Row < 0)
        return;
    const int First = TopRow();
    const int Last = LastWholeRow();
    int Target = Row;
    if (Row < First)
        Target = First;
    else if (Row > Last)
        Target = Last;
    if (Target == Row)
        return;
    MoveToRow(Target);
}

void TDBGrid::keyPressEvent(QKeyEvent* Event)
{
    Guarded([&] {
        int Key = Event->key();
        if (OnKeyDown) {
            OnKeyDown(*this, Key, Event->modifiers());
            if (Key == 0) {
                Event->accept();
                return;
            }
        }
        switch (Key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            if (!(Event->modifiers() & Qt::ShiftModifier))
                FSelectedRows.Clear();
            break;
        default: break;
        }
        QTableView::keyPressEvent(Event);
    });
}

void TDBGrid::mousePressEvent(QMouseEvent* Event)
{
    const QModelIndex Clicked = indexAt(Event->position().toPoint());
    QTableView::mousePressEvent(Event);
    Guarded([&] {
        if (!(FOptions & dgMultiSelect) || Event->button() != Qt::LeftButton || !Clicked.isValid())
            return;
        TDataSet* D = DataSet();
        if (!D || !D->Active() || FModel->CurrentRow() != Clicked.row())
            return;
        const TBookmark B = D->GetBookmark();
        if (Event->modifiers() & Qt::ControlModifier) {
            FSelectedRows.Toggle(B);
        } else {
            FSelectedRows.Clear();
            FSelectedRows.Select(B, true);
        }
    });
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* Event)
{
    QTableView::mouseDoubleClickEvent(Event);
    Guarded([&] {
        if (OnDblClick)
            OnDblClick(*this);
    });
}

void TDBGrid::FocusMoved(QWidget* Now)
{
    const bool Inside = Now && (Now == this || isAncestorOf(Now));
    if (Inside && !FEntered) {
        FEntered = true;
        viewport()->update();
        if (OnEnter)
            OnEnter(*this);
    } else if (!Inside && FEntered && Now && Now->window() == window()) {
        FEntered = false;
        viewport()->update();
        if (OnExit)
            OnExit(*this);
    }
}
