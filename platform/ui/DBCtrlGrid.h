#pragma once

#include <QFrame>
#include <functional>
#include <memory>

class QPainter;
class QScrollBar;
class TDataSet;
class TDataSource;

// A column of panels, one per row of a data source's data set. The
// controls put on Panel() are live on the current row's panel; the other
// panels are painted from their rows' values: each data-aware control
// paints a copy of itself, OnPaintControl may paint a control itself (a
// picture, say), other widgets (labels) are drawn as they are, then
// OnPaintPanel may add to the panel. Both hooks run while the data set's
// fields show that row, and only read them. Clicking a panel, the wheel,
// the scroll bar and the grid's keys move the data set.
class TDBCtrlGrid : public QFrame {
    Q_OBJECT

public:
    explicit TDBCtrlGrid(QWidget* Parent = nullptr);
    ~TDBCtrlGrid() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* Value);
    TDataSet* DataSet() const;

    // The controls of one panel go here, placed in panel coordinates.
    QWidget* Panel() const { return FPanel; }
    // As the class library has it: setting the panel height or the row
    // count sizes the grid to fit; sizing the grid otherwise divides its
    // height among the rows, which changes the panel height.
    int PanelHeight() const { return FPanelHeight; }
    void SetPanelHeight(int Value);
    int PanelWidth() const;
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    // The first row shown and the panel holding the current row.
    int TopRow() const { return FTop; }
    int PanelIndex() const;

    using TPaintControlEvent = std::function<bool(QPainter& Painter, QWidget& Control, const QRect& Target)>;
    using TPaintPanelEvent = std::function<void(QPainter& Painter, const QRect& PanelRect, int Row)>;
    // True when it painted the control.
    TPaintControlEvent OnPaintControl;
    TPaintPanelEvent OnPaintPanel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    class TLink;
    friend class TLink;
    int TotalRows() const;
    int CurrentRow() const;
    QRect SlotRect(int Slot) const;
    void FitToRows();
    void Sync();
    void MoveToRow(int Row);
    void PaintCopy(QPainter& Painter, const QRect& Rect, int Row);

    std::unique_ptr<TLink> FLink;
    QWidget* FPanel;
    QScrollBar* FScrollBar;
    int FPanelHeight = 72;
    int FRowCount = 3;
    int FTop = 0;
    int FCurrent = 0;  // the current row as the grid last heard it
    bool FSyncing = false;
    bool FSizing = false;
};
