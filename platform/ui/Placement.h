#pragma once

#include <QRect>
#include <QWidget>

// The rectangle a window has when it is neither minimised nor maximised,
// kept while it is minimised or maximised, so that a placement saved then
// still gives the size to come back to. Works for top-level windows and
// MDI sub-windows.
void TrackNormalBounds(QWidget* Window);
QRect NormalBoundsOf(const QWidget* Window);
