#include "platform/ui/FormTypes.h"

TWindowState WindowStateOf(const QWidget* Window)
{
    Qt::WindowStates S = Window->windowState();
    if (S & Qt::WindowMinimized)
        return wsMinimized;
    if (S & Qt::WindowMaximized)
        return wsMaximized;
    return wsNormal;
}

void SetWindowStateOf(QWidget* Window, TWindowState State)
{
    Qt::WindowStates S = Window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (State == wsMinimized)
        S |= Qt::WindowMinimized;
    else if (State == wsMaximized)
        S |= Qt::WindowMaximized;
    Window->setWindowState(S);
}
