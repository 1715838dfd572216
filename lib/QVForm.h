#pragma once

#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <memory>

// MDI children by class, and window placements kept under
// "WindowStates\" + key below the application key.
//
// An MDI child is a form widget inside a QMdiSubWindow of the frame's
// QMdiArea; its placement is that sub-window's. A top-level form (QMainWindow,
// QDialog, QWidget) is placed itself.

// The frame's MDI area: Form itself, its central widget, or the first one below it.
QMdiArea* MDIArea(QWidget* Form);

// Form's MDI children, front to back.
QList<QWidget*> MDIChildren(QWidget* Form);

// The first MDI child of Form, front to back, whose class is FormClass or derives from it.
QWidget* FindMDIChild(QWidget* Form, const QMetaObject& FormClass);

template <class TForm> TForm* FindMDIChild(QWidget* Form)
{
    for (QWidget* Child : MDIChildren(Form))
        if (auto* Found = dynamic_cast<TForm*>(Child))
            return Found;
    return nullptr;
}

// Brings an existing child forward, restoring it when minimised (a maximised one stays so).
void BringMDIChildForward(QWidget* Child);

namespace QVFormDetail {
// An empty sub-window in MainForm's MDI area, ready to take a new form;
// raises when MainForm has no MDI area.
QMdiSubWindow* NewSubWindow(QWidget* MainForm);
void ShowInSubWindow(QMdiSubWindow* Window, QWidget* Child);
}  // namespace QVFormDetail

// A new MDI child of MainForm. The form is made with its sub-window as parent,
// so that its constructor can already restore its placement; it is shown at once.
template <class TForm> TForm* CreateMDIChild(QWidget* MainForm)
{
    std::unique_ptr<QMdiSubWindow> Window(QVFormDetail::NewSubWindow(MainForm));
    auto* Child = new TForm(Window.get());
    QVFormDetail::ShowInSubWindow(Window.get(), Child);
    Window.release();  // owned by the MDI area from here
    return Child;
}

// The MDI child of that class, brought forward, or a new one.
template <class TForm> TForm* ShowMDIChild(QWidget* MainForm)
{
    if (auto* Found = FindMDIChild<TForm>(MainForm)) {
        BringMDIChildForward(Found);
        return Found;
    }
    return CreateMDIChild<TForm>(MainForm);
}

// Applies the placement stored under Key to Form; call it before Form is first
// shown. Without a stored placement the form keeps the one it was made with.
void RestoreFormPlacement(QWidget* Form, const QString& Key);

// Whether a placement is stored under Key (a form without one keeps the size
// it was made with).
bool FormPlacementStored(const QString& Key);

// Stores Form's placement under Key; call it while the form still exists,
// e.g. from its destructor. Raises ERegistryException when a value cannot be
// written, so a destructor calls it inside a guard (nothing may leave one).
void SaveFormPlacement(QWidget* Form, const QString& Key);
