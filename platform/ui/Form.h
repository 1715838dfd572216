#pragma once

#include "platform/ui/FormTypes.h"

#include <QList>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

class TMDIFrame;

// A menu of a form with its merge group: the frame's menu bar shows its
// own menus and the active child's, ordered by group; a child's group
// takes the place of the frame's menus of the same group.
struct TMenuEntry {
    QPointer<QMenu> Menu;
    int GroupIndex = 0;
};

// A window of the program that is not modal: an MDI child of the frame
// (style fsMDIChild, owner the frame) or a window of its own (fsNormal).
// The handlers run guarded: an error is shown and the form goes on.
// The creation handler runs from AfterConstruction (see CreateForm); the
// destruction work belongs in the derived class's destructor.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* Owner, TFormStyle Style = fsNormal);
    ~TForm() override;

    void AfterConstruction();

    TFormStyle FormStyle() const { return FStyle; }
    // The window on screen: the MDI sub-window of a child, else the form.
    QWidget* Window() const;
    TMDIFrame* Frame() const { return FFrame; }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& Caption);

    void Show();
    void Hide();
    // The close sequence: the close query, the close handler, then what it
    // decided (hide, minimise, free or nothing).
    void Close();
    // Asks the close query handler; an error counts as a refusal.
    bool CloseQuery();
    // Frees the form once the current event is done (a form with no owner
    // is only hidden: whoever holds it frees it).
    void Release();
    bool Released() const { return FReleased; }

    TWindowState WindowState() const;
    void SetWindowState(TWindowState State);
    // The window's rectangle (in its parent for an MDI child), and the one
    // it has or comes back to in the normal state.
    QRect BoundsRect() const;
    void SetBoundsRect(const QRect& Bounds);
    QRect NormalBounds() const;
    void BringToFront();

    int BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(int Icons);
    void CenterOnScreen();

    // Paints the form now, once the window system shows it, and serves its
    // pending paint work without taking input: for a notice shown while
    // the GUI thread is busy.
    void Repaint();

    void AddMenu(QMenu* Menu, int GroupIndex);
    const QList<TMenuEntry>& Menus() const { return FMenus; }

    // Called by the frame when this child becomes the active one.
    void DoActivate();

protected:
    virtual void FormCreate() { }
    virtual void FormShow() { }
    virtual void FormActivate() { }
    virtual void FormCloseQuery(bool& CanClose) { (void)CanClose; }
    virtual void FormClose(TCloseAction& Action) { (void)Action; }

    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    friend class TMDIChildWindow;
    void ApplyWindowFlags();

    TFormStyle FStyle;
    QPointer<TMDIFrame> FFrame;
    QPointer<QMdiSubWindow> FSubWindow;
    QList<TMenuEntry> FMenus;
    int FBorderIcons = biAll;
    bool FReleased = false;
};
