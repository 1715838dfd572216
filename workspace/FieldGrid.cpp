#include "workspace/FieldGrid.h"

#include "platform/db/DBDataSet.h"
#include "platform/db/DBField.h"
#include "platform/ui/Application.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <algorithm>

namespace {
// Rows read at once when one is missing: about a screen.
constexpr int ReadBlock = 64;
} // namespace

// ------------------------------------------------------------ model

TFieldGridModel::TFieldGridModel(TFieldGrid *Grid)
    : FGrid(Grid)
{
}

TFieldGridModel::~TFieldGridModel()
{
    SetDataSource(nullptr);
}

int TFieldGridModel::rowCount(const QModelIndex &Parent) const
{
    return Parent.isValid() ? 0 : FRowCount;
}

int TFieldGridModel::columnCount(const QModelIndex &Parent) const
{
    return Parent.isValid() ? 0 : int(FColumns.size());
}

TField *TFieldGridModel::ColumnField(int Column) const
{
    return Column >= 0 && Column < FColumns.size() ? FColumns[Column] : nullptr;
}

QVariant TFieldGridModel::data(const QModelIndex &Index, int Role) const
{
    if (!Index.isValid() || (Role != Qt::DisplayRole && Role != Qt::TextAlignmentRole))
        return {};
    if (Role == Qt::TextAlignmentRole) {
        TField *F = ColumnField(Index.column());
        const bool Number = F && F->DataType() != ftString && F->DataType() != ftMemo
                            && F->DataType() != ftBoolean && F->DataType() != ftDate
                            && F->DataType() != ftDateTime && F->DataType() != ftTime;
        return QVariant(int((Number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    auto It = FCache.constFind(Index.row());
    if (It == FCache.constEnd()) {
        ReadRows(Index.row());
        It = FCache.constFind(Index.row());
        if (It == FCache.constEnd())
            return {};
    }
    return It->value(Index.column());
}

void TFieldGridModel::ReadRows(int From) const
{
    TDataSet *D = DataSet();
    if (!D || !D->Active() || D->State() != dsBrowse || FReading)
        return;
    FReading = true;
    D->DisableControls();
    const int Home = D->RecNo() - 1;
    int At = Home;
    try {
        const int Last = std::min(FRowCount, From + ReadBlock);
        for (int Row = From; Row < Last; ++Row) {
            if (FCache.contains(Row))
                continue;
            At += D->MoveBy(Row - At);
            if (At != Row)
                break;
            QStringList Texts;
            for (TField *F : FColumns)
                Texts << F->DisplayText();
            FCache.insert(Row, Texts);
        }
        D->MoveBy(Home - At);
    } catch (...) {
        // Painting goes on; the error box would come back with every paint.
    }
    D->EnableControls();
    FReading = false;
}

QVariant TFieldGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Role != Qt::DisplayRole)
        return {};
    if (Orientation == Qt::Horizontal) {
        TField *F = ColumnField(Section);
        return F ? F->DisplayLabel() : QString();
    }
    return Section == CurrentRow() ? QStringLiteral("\u25B6") : QString();
}

int TFieldGridModel::CurrentRow() const
{
    TDataSet *D = DataSet();
    if (!D || !D->Active() || D->IsEmpty())
        return -1;
    return D->RecNo() - 1;
}

void TFieldGridModel::MoveToRow(int Row)
{
    TDataSet *D = DataSet();
    if (!D || !D->Active() || Row < 0)
        return;
    const int Cur = CurrentRow();
    if (Cur >= 0 && Row != Cur)
        D->MoveBy(Row - Cur);
}

void TFieldGridModel::Reset()
{
    beginResetModel();
    FCache.clear();
    FColumns.clear();
    FRowCount = 0;
    TDataSet *D = DataSet();
    if (Active() && D && D->Active()) {
        for (int I = 0; I < D->FieldCount(); ++I)
            if (D->Fields(I).Visible())
                FColumns.append(&D->Fields(I));
        FRowCount = D->IsEmpty() ? 0 : D->RecordCount();
    }
    endResetModel();
    if (FGrid) {
        FGrid->ApplyWidths();
        FGrid->SyncCurrent();
    }
}

void TFieldGridModel::ActiveChanged()
{
    Reset();
}

void TFieldGridModel::LayoutChanged()
{
    Reset();
}

void TFieldGridModel::DataSetChanged()
{
    if (FReading)
        return;
    // The rows may be others now; the selection holds the rows that stay
    // by position only when the count is unchanged.
    TDataSet *D = DataSet();
    const int Count = Active() && D && D->Active() && !D->IsEmpty() ? D->RecordCount() : 0;
    if (Count != FRowCount || FColumns.isEmpty()) {
        Reset();
        return;
    }
    FCache.clear();
    if (Count > 0)
        emit dataChanged(index(0, 0), index(Count - 1, int(FColumns.size()) - 1));
    emit headerDataChanged(Qt::Vertical, 0, std::max(0, Count - 1));
    if (FGrid)
        FGrid->SyncCurrent();
}

void TFieldGridModel::DataSetScrolled(int)
{
    if (FReading)
        return;
    if (FRowCount > 0)
        emit headerDataChanged(Qt::Vertical, 0, FRowCount - 1);
    if (FGrid)
        FGrid->SyncCurrent();
}

void TFieldGridModel::RecordChanged(TField *)
{
    if (FReading)
        return;
    const int Row = CurrentRow();
    if (Row >= 0 && FCache.remove(Row) && !FColumns.isEmpty())
        emit dataChanged(index(Row, 0), index(Row, int(FColumns.size()) - 1));
}

// ------------------------------------------------------------ grid

TFieldGrid::TFieldGrid(QWidget *Parent)
    : QTableView(Parent)
    , FModel(std::make_unique<TFieldGridModel>(this))
{
    setModel(FModel.get());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(fontMetrics().height() + 6);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

TFieldGrid::~TFieldGrid()
{
    // The model goes before the view lets go of it.
    setModel(nullptr);
}

void TFieldGrid::SetDataSource(TDataSource *Source)
{
    FModel->SetDataSource(Source);
}

void TFieldGrid::SetColumnWidths(const QList<int> &Chars)
{
    FWidths = Chars;
    ApplyWidths();
}

void TFieldGrid::ApplyWidths()
{
    // As wide as the characters asked for, and never narrower than the title.
    const QFontMetrics Text = fontMetrics();
    const QFontMetrics Title = horizontalHeader()->fontMetrics();
    const int CharWidth = Text.horizontalAdvance(QLatin1Char('0'));
    for (int I = 0; I < FWidths.size() && I < FModel->columnCount(); ++I) {
        const QString Caption = FModel->headerData(I, Qt::Horizontal, Qt::DisplayRole).toString();
        setColumnWidth(I, std::max(FWidths[I] * CharWidth + 8, Title.horizontalAdvance(Caption) + 16));
    }
}

QList<int> TFieldGrid::SelectedRows() const
{
    QList<int> Rows;
    if (!selectionModel())
        return Rows;
    for (const QModelIndex &I : selectionModel()->selectedRows())
        Rows.append(I.row());
    std::sort(Rows.begin(), Rows.end());
    Rows.erase(std::unique(Rows.begin(), Rows.end()), Rows.end());
    return Rows;
}

QList<TBookmark> TFieldGrid::SelectedBookmarks() const
{
    QList<TBookmark> Result;
    TDataSet *D = FModel->DataSet();
    if (!D || !D->Active())
        return Result;
    const int Home = FModel->CurrentRow();
    D->DisableControls();
    int At = Home;
    for (int Row : SelectedRows()) {
        At += D->MoveBy(Row - At);
        if (At == Row)
            Result.append(D->GetBookmark());
    }
    D->MoveBy(Home - At);
    D->EnableControls();
    return Result;
}

void TFieldGrid::ClearSelection()
{
    if (selectionModel())
        selectionModel()->clearSelection();
}

TField *TFieldGrid::SelectedField() const
{
    const QModelIndex I = currentIndex();
    return FModel->ColumnField(I.isValid() ? I.column() : -1);
}

void TFieldGrid::SyncCurrent()
{
    if (!selectionModel())
        return;
    const int Row = FModel->CurrentRow();
    const QModelIndex Cur = currentIndex();
    if (Row < 0 || (Cur.isValid() && Cur.row() == Row))
        return;
    FSyncing = true;
    const int Column = Cur.isValid() ? Cur.column() : 0;
    selectionModel()->setCurrentIndex(FModel->index(Row, Column), QItemSelectionModel::NoUpdate);
    scrollTo(FModel->index(Row, Column));
    FSyncing = false;
}

void TFieldGrid::currentChanged(const QModelIndex &Current, const QModelIndex &Previous)
{
    QTableView::currentChanged(Current, Previous);
    if (FSyncing || FModel->Reading() || !Current.isValid())
        return;
    if (Previous.isValid() && Previous.row() == Current.row())
        return;
    Guarded([&] { FModel->MoveToRow(Current.row()); });
}

void TFieldGrid::mouseDoubleClickEvent(QMouseEvent *Event)
{
    QTableView::mouseDoubleClickEvent(Event);
    if (OnDblClick && indexAt(Event->position().toPoint()).isValid())
        Guarded([this] { OnDblClick(); });
}
