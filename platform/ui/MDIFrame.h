#pragma once

#include "platform/ui/Form.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

// The main window: an MDI frame. Its menu bar shows the frame's menus
// merged with the active child's (by group); closing it first asks every
// child's close query, and one refusal keeps everything open.
class TMDIFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit TMDIFrame(QWidget* Parent = nullptr);
    ~TMDIFrame() override;

    void AfterConstruction();

    QMdiArea* MdiArea() const { return FArea; }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& Caption) { setWindowTitle(Caption); }

    // The children, topmost first; the active one is the last activated.
    int MDIChildCount() const;
    TForm* MDIChildren(int Index) const;
    QList<TForm*> MDIChildList() const;
    TForm* ActiveMDIChild() const;

    void AddMenu(QMenu* Menu, int GroupIndex);
    // Rebuilds the menu bar from the frame's menus and the active child's.
    void MergeMenus();
    // The menus now on the menu bar, in order.
    QList<QMenu*> MenuBarMenus() const;

    bool CloseQuery();
    void Close();

    TWindowState WindowState() const { return WindowStateOf(this); }
    void SetWindowState(TWindowState State) { SetWindowStateOf(this, State); }
    QRect BoundsRect() const { return geometry(); }
    void SetBoundsRect(const QRect& Bounds) { setGeometry(Bounds); }
    QRect NormalBounds() const;

protected:
    virtual void FormCreate() { }
    virtual void FormShow() { }
    virtual void FormCloseQuery(bool& CanClose) { (void)CanClose; }
    virtual void FormClose(TCloseAction& Action) { (void)Action; }

    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    friend class TForm;
    void ChildCreated(TForm* Child);
    void SubWindowActivated(QMdiSubWindow* Window);

    QMdiArea* FArea;
    QList<TMenuEntry> FMenus;
    QPointer<TForm> FActive;
    QPointer<TForm> FLastActivated;
};
