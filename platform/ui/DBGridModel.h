#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <unordered_map>

class TDBGrid;
class TDataSet;

// The rows of a grid's data set for its view. Only the rows the view asks
// for are read, a block around each row missing from the cache; the
// current row is shown from the live record, edits included. While the
// data set's controls are disabled nothing is read: the view gets what
// the cache holds.
class TDBGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TDBGridModel(TDBGrid& Grid);

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;

    // The columns or the data set's activity changed: everything anew.
    void Rebuild();
    // The rows may have changed: count, cache and current row anew.
    void RowsChanged(bool DropCache);
    // The current record's values changed.
    void CurrentRecordChanged();
    // The view row of the current record (the row being inserted is the
    // last); -1 when none. As the grid last heard it.
    int CurrentRow() const { return FCurrent; }
    void SetCurrentColumn(int Column);
    // Rows read from the data set so far (a block read counts each row).
    long long RowsRead() const { return FRowsRead; }

private:
    TDataSet* DataSet() const;
    int LiveCurrentRow() const;
    int LiveRowCount() const;
    QString CellText(int Row, int Column) const;
    void Fetch(int Row) const;
    bool Highlighted(int Row, int Column) const;

    TDBGrid& FGrid;
    int FRows = 0;
    int FCurrent = -1;
    int FCurrentColumn = 0;
    mutable std::unordered_map<int, QStringList> FCache;
    mutable long long FRowsRead = 0;
};
