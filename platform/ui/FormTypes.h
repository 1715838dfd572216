#pragma once

#include "platform/ui/UIError.h"

#include <QWidget>
#include <memory>
#include <utility>

enum TFormStyle { fsNormal, fsMDIChild };
// What closing a form does, as its close handler decides.
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
// Title-bar buttons; a form without biSystemMenu cannot be closed by the user.
enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
constexpr int biAll = biSystemMenu | biMinimize | biMaximize;
// A dialog's border: bsDialog is fixed in size with a close box only;
// bsSizeable is left to the window's own flags.
enum TFormBorderStyle { bsSizeable, bsDialog };

// Forms run their creation handler after they are fully built, so a form
// is made through these (or calls AfterConstruction itself):
//   CreateForm<TOrganizerForm>(MainForm)  owned by its owner (MDI children)
//   MakeForm<TAboutBox>(MainForm)         owned by the caller (dialogs)
// An MDI child shows itself once created.
template <class T, class... A> T* CreateForm(QWidget* Owner, A&&... Args)
{
    if (!Owner)
        throw EUIError(QStringLiteral("A form made by CreateForm needs an owner"));
    auto* Form = new T(Owner, std::forward<A>(Args)...);  // owned by Owner
    Form->AfterConstruction();
    return Form;
}

template <class T, class... A> std::unique_ptr<T> MakeForm(QWidget* Owner, A&&... Args)
{
    auto Form = std::make_unique<T>(Owner, std::forward<A>(Args)...);
    Form->AfterConstruction();
    return Form;
}

// Window state and placement of any window widget (a top-level window or
// an MDI sub-window).
TWindowState WindowStateOf(const QWidget* Window);
void SetWindowStateOf(QWidget* Window, TWindowState State);
