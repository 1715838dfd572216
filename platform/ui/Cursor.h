#pragma once

#include <QCursor>
#include <QPointer>
#include <QWidget>

// Sets the hourglass for the life of the guard and puts the former cursor
// back on every path, exceptions included. Without a widget it is the
// screen cursor (the whole program); guards nest.
class TCursorGuard {
public:
    explicit TCursorGuard(QWidget* Window = nullptr, Qt::CursorShape Shape = Qt::WaitCursor);
    ~TCursorGuard();
    TCursorGuard(const TCursorGuard&) = delete;
    TCursorGuard& operator=(const TCursorGuard&) = delete;

private:
    QPointer<QWidget> FWindow;
    bool FScreen;
    bool FHadCursor = false;
    QCursor FFormer;
};

// The screen cursor now in force (Qt::ArrowCursor when none is set).
Qt::CursorShape ScreenCursor();
