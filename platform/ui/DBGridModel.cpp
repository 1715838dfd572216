#include "platform/ui/DBGridModel.h"

#include "platform/db/DBDataSet.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRecordReader.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>

namespace {

constexpr int BlockBefore = 16;
constexpr int BlockAfter = 64;
constexpr size_t CacheLimit = 4096;

}  // namespace

TDBGridModel::TDBGridModel(TDBGrid& Grid) : QAbstractTableModel(&Grid), FGrid(Grid)
{ }

TDataSet* TDBGridModel::DataSet() const
{
    TDataSet* D = FGrid.DataSet();
    return D && D->Active() ? D : nullptr;
}

int TDBGridModel::LiveRowCount() const
{
    TDataSet* D = DataSet();
    if (!D)
        return 0;
    return TDataSetRows::Count(*D) + (D->State() == dsInsert ? 1 : 0);
}

int TDBGridModel::LiveCurrentRow() const
{
    TDataSet* D = DataSet();
    if (!D)
        return -1;
    if (D->State() == dsInsert)
        return TDataSetRows::Count(*D);
    return TDataSetRows::Current(*D);
}

int TDBGridModel::rowCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : FRows;
}

int TDBGridModel::columnCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : static_cast<int>(FGrid.ShownColumns().size());
}

void TDBGridModel::Rebuild()
{
    beginResetModel();
    FCache.clear();
    FRows = LiveRowCount();
    FCurrent = LiveCurrentRow();
    endResetModel();
}

void TDBGridModel::RowsChanged(bool DropCache)
{
    const int Rows = LiveRowCount();
    if (Rows > FRows) {
        beginInsertRows(QModelIndex(), FRows, Rows - 1);
        FRows = Rows;
        endInsertRows();
    } else if (Rows < FRows) {
        beginRemoveRows(QModelIndex(), Rows, FRows - 1);
        FRows = Rows;
        endRemoveRows();
    }
    if (DropCache)
        FCache.clear();
    const int Old = FCurrent;
    FCurrent = LiveCurrentRow();
    if (FRows > 0 && columnCount() > 0) {
        if (DropCache) {
            emit dataChanged(index(0, 0), index(FRows - 1, columnCount() - 1));
            emit headerDataChanged(Qt::Vertical, 0, FRows - 1);
        } else {
            for (int R : {Old, FCurrent})
                if (R >= 0 && R < FRows) {
                    emit dataChanged(index(R, 0), index(R, columnCount() - 1));
                    emit headerDataChanged(Qt::Vertical, R, R);
                }
        }
    }
}

void TDBGridModel::CurrentRecordChanged()
{
    if (FCurrent >= 0 && FCurrent < FRows && columnCount() > 0) {
        emit dataChanged(index(FCurrent, 0), index(FCurrent, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, FCurrent, FCurrent);
    }
}

void TDBGridModel::SetCurrentColumn(int Column)
{
    if (Column == FCurrentColumn)
        return;
    FCurrentColumn = Column;
    CurrentRecordChanged();
}

void TDBGridModel::Fetch(int Row) const
{
    TDataSet* D = DataSet();
    if (!D)
        return;
    if (FCache.size() > CacheLimit)
        FCache.clear();
    const int First = std::max(0, Row - BlockBefore);
    const int Last = std::min(TDataSetRows::Count(*D), Row + BlockAfter);
    // Only the rows still missing, from the first missing one on.
    int From = First;
    while (From < Last && FCache.count(From))
        ++From;
    int To = Last;
    while (To > From && FCache.count(To - 1))
        --To;
    if (From >= To)
        return;
    const std::vector<TColumn>& Columns = FGrid.ShownColumns();
    TDataSetRows::Visit(*D, From, To - From, [&](int Pos) {
        ++FRowsRead;
        QStringList Texts;
        for (const TColumn& C : Columns)
            Texts << (C.Field ? C.Field->DisplayText() : QString());
        FCache[Pos] = Texts;
    });
}

QString TDBGridModel::CellText(int Row, int Column) const
{
    TDataSet* D = DataSet();
    if (!D)
        return QString();
    const std::vector<TColumn>& Columns = FGrid.ShownColumns();
    if (Column < 0 || Column >= static_cast<int>(Columns.size()))
        return QString();
    const bool Disabled = D->ControlsDisabled();
    if (!Disabled && Row == FCurrent && Row == LiveCurrentRow()) {
        TField* F = Columns[static_cast<size_t>(Column)].Field;
        return F ? F->DisplayText() : QString();
    }
    auto It = FCache.find(Row);
    if (It == FCache.end() && !Disabled) {
        Fetch(Row);
        It = FCache.find(Row);
    }
    return It == FCache.end() ? QString() : It->second.value(Column);
}

bool TDBGridModel::Highlighted(int Row, int Column) const
{
    if (Row == FCurrent) {
        const unsigned Opt = FGrid.Options();
        const bool Shown = FGrid.hasFocus() || (Opt & dgAlwaysShowSelection);
        if (Shown && ((Opt & dgRowSelect) || Column == FCurrentColumn))
            return true;
    }
    if (FGrid.SelectedRows().Count() == 0)
        return false;
    TDataSet* D = DataSet();
    return D && FGrid.SelectedRows().Contains(TDataSetRows::BookmarkAt(*D, Row));
}

QVariant TDBGridModel::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid())
        return QVariant();
    try {
        switch (Role) {
        case Qt::DisplayRole: return CellText(Index.row(), Index.column());
        case Qt::TextAlignmentRole: {
            const TColumn& C = FGrid.ShownColumns().at(static_cast<size_t>(Index.column()));
            if (C.Field && IsNumericFieldType(C.Field->DataType()))
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
        case Qt::BackgroundRole:
            if (Highlighted(Index.row(), Index.column()))
                return FGrid.palette().brush(QPalette::Highlight);
            return QVariant();
        case Qt::ForegroundRole:
            if (Highlighted(Index.row(), Index.column()))
                return FGrid.palette().brush(QPalette::HighlightedText);
            return QVariant();
        default: return QVariant();
        }
    } catch (...) {
        // A row that cannot be read shows empty; the view must not see it.
        return QVariant();
    }
}

QVariant TDBGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Role != Qt::DisplayRole)
        return QVariant();
    if (Orientation == Qt::Horizontal) {
        const std::vector<TColumn>& Columns = FGrid.ShownColumns();
        if (Section < 0 || Section >= static_cast<int>(Columns.size()))
            return QVariant();
        const TColumn& C = Columns[static_cast<size_t>(Section)];
        if (!C.Title.isEmpty())
            return C.Title;
        return C.Field ? C.Field->DisplayLabel() : C.FieldName;
    }
    if (Section != FCurrent)
        return QString();
    TDataSet* D = DataSet();
    if (!D)
        return QString();
    switch (D->State()) {
    case dsInsert: return QStringLiteral("*");
    case dsEdit: return QStringLiteral("I");
    default: return QString(QChar(0x25B6));
    }
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& Index) const
{
    return Index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}
