#pragma once

#include "platform/db/DBDataSource.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>

class TFieldGrid;

// The rows of a data set as a read-only table of the visible fields'
// display texts. Rows are read when they are first shown, by moving the
// data set's cursor there and back with its controls detached, so opening
// a long list costs only its first screen.
class TFieldGridModel : public QAbstractTableModel, public TDataLink
{
public:
    explicit TFieldGridModel(TFieldGrid *Grid);
    ~TFieldGridModel() override;

    int rowCount(const QModelIndex &Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

    TField *ColumnField(int Column) const;
    bool Reading() const { return FReading; }
    // The data set's current row (0-based), -1 for none.
    int CurrentRow() const;
    // Makes Row the data set's current row.
    void MoveToRow(int Row);

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int Distance) override;
    void LayoutChanged() override;
    void RecordChanged(TField *Field) override;

private:
    void Reset();
    void ReadRows(int From) const;

    TFieldGrid *FGrid;
    QList<TField *> FColumns;
    int FRowCount = 0;
    mutable QHash<int, QStringList> FCache;
    mutable bool FReading = false;
};

// A data grid: titles, row indicator, grid lines, resizable columns and a
// selection of whole rows (a click selects one row, Ctrl+click adds or
// removes one), without editing in place.
class TFieldGrid : public QTableView
{
public:
    explicit TFieldGrid(QWidget *Parent);
    ~TFieldGrid() override;

    void SetDataSource(TDataSource *Source);
    TDataSource *DataSource() const { return FModel->DataSource(); }
    TFieldGridModel &Model() const { return *FModel; }

    // Column widths in characters of the grid's font, by column.
    void SetColumnWidths(const QList<int> &Chars);
    // The selected rows in list order, whatever the order of the clicks.
    QList<int> SelectedRows() const;
    // The bookmarks of the selected rows, in list order.
    QList<TBookmark> SelectedBookmarks() const;
    void ClearSelection();
    // The field of the focused column; nullptr when there is none.
    TField *SelectedField() const;

    std::function<void()> OnDblClick;

    // Keeps the view's current row on the data set's.
    void SyncCurrent();

protected:
    void currentChanged(const QModelIndex &Current, const QModelIndex &Previous) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;

private:
    std::unique_ptr<TFieldGridModel> FModel;
    QList<int> FWidths;
    bool FSyncing = false;
    void ApplyWidths();
    friend class TFieldGridModel;
};
