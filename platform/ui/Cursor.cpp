#include "platform/ui/Cursor.h"

#include <QGuiApplication>

TCursorGuard::TCursorGuard(QWidget* Window, Qt::CursorShape Shape)
    : FWindow(Window), FScreen(Window == nullptr)
{
    if (FScreen) {
        QGuiApplication::setOverrideCursor(QCursor(Shape));
        return;
    }
    FHadCursor = Window->testAttribute(Qt::WA_SetCursor);
    FFormer = Window->cursor();
    Window->setCursor(Shape);
}

TCursorGuard::~TCursorGuard()
{
    if (FScreen) {
        QGuiApplication::restoreOverrideCursor();
        return;
    }
    if (!FWindow)
        return;
    if (FHadCursor)
        FWindow->setCursor(FFormer);
    else
        FWindow->unsetCursor();
}

Qt::CursorShape ScreenCursor()
{
    const QCursor* C = QGuiApplication::overrideCursor();
    return C ? C->shape() : Qt::ArrowCursor;
}
