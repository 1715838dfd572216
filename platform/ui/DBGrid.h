#pragma once

#include "platform/ui/BookmarkList.h"
#include "platform/ui/DBGridColumn.h"

#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

class TDataSource;
class TDataSet;
class TField;
class TDBGridModel;

enum TDBGridOption : unsigned {
    dgTitles = 1,
    dgIndicator = 2,
    dgColumnResize = 4,
    dgColLines = 8,
    dgRowLines = 16,
    dgRowSelect = 32,
    dgMultiSelect = 64,
    dgAlwaysShowSelection = 128,
};
using TDBGridOptions = unsigned;

// A grid over the rows of a data source's data set, not edited in place.
// It reads only the rows it shows, so a large table opens and scrolls
// without reading every row. The current row is the data set's: moving in
// the grid moves the data set, scrolling keeps the current row on screen,
// and a move of the data set moves the grid. With dgMultiSelect a click
// selects the clicked row alone, a click with Ctrl adds or removes it, and
// moving by the keys clears the selection.
class TDBGrid : public QTableView {
    Q_OBJECT

public:
    explicit TDBGrid(QWidget* Parent = nullptr);
    ~TDBGrid() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* Value);
    TDataSet* DataSet() const;

    TDBGridOptions Options() const { return FOptions; }
    void SetOptions(TDBGridOptions Value);

    // Declared columns; with none, one column per visible field.
    TColumn& AddColumn(const QString& FieldName, const QString& Title = QString(), int Width = 0);
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    TColumn& Columns(int Index) { return FColumns.at(static_cast<size_t>(Index)); }
    void ClearColumns();
    // After changing declared columns in place.
    void ColumnsChanged();
    // The columns on screen, their fields resolved.
    const std::vector<TColumn>& ShownColumns() const { return FShown; }

    // The focused column among those shown, and its field (none: nullptr).
    int SelectedIndex() const;
    void SetSelectedIndex(int Value);
    TField* SelectedField() const;

    TBookmarkList& SelectedRows() { return FSelectedRows; }
    const TBookmarkList& SelectedRows() const { return FSelectedRows; }

    // The width the grid takes to show every column whole beside the row
    // indicator and a vertical scroll bar.
    int ColumnsWidth() const;

    // The first row on screen and how many whole rows fit.
    int TopRow() const;
    int VisibleRowCount() const;
    TDBGridModel& Model() const { return *FModel; }

    std::function<void(TDBGrid& Sender)> OnDblClick;
    // Before the grid's own handling; setting Key to 0 ends it there.
    std::function<void(TDBGrid& Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    std::function<void(TDBGrid& Sender)> OnEnter;
    std::function<void(TDBGrid& Sender)> OnExit;

protected:
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
    class TGridLink;
    friend class TGridLink;
    void LinkActiveChanged();
    void LinkDataSetChanged();
    void LinkScrolled();
    void LinkRecordChanged();
    void LinkEditingChanged();
    void ResolveColumns();
    void ApplyOptions();
    void SyncCurrent();
    void MoveToRow(int Row);
    void FollowScroll();
    void FocusMoved(QWidget* Now);
    int LastWholeRow() const;
    int ColumnPixels(int Index) const;
    QString WidestDateText(const TField& Field) const;

    std::unique_ptr<TGridLink> FLink;
    TDBGridModel* FModel;
    TDBGridOptions FOptions = dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines;
    std::vector<TColumn> FColumns;
    std::vector<TColumn> FShown;
    TBookmarkList FSelectedRows;
    QMetaObject::Connection FFocusWatch;
    bool FSyncing = false;
    bool FEntered = false;
};
