#include "platform/ui/Placement.h"

#include <QEvent>

namespace {

class TNormalBoundsTracker : public QObject {
public:
    explicit TNormalBoundsTracker(QWidget* Window) : QObject(Window)
    {
        setObjectName(QStringLiteral("NormalBoundsTracker"));
        Window->installEventFilter(this);
        Bounds = Window->geometry();
    }

    QRect Bounds;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        auto* W = static_cast<QWidget*>(Watched);
        switch (Event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            if (IsNormal(W->windowState()))
                Bounds = W->geometry();
            break;
        default: break;
        }
        return false;
    }

private:
    static bool IsNormal(Qt::WindowStates S)
    {
        return !(S & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    }
};

TNormalBoundsTracker* TrackerOf(const QWidget* Window)
{
    return Window->findChild<TNormalBoundsTracker*>(QStringLiteral("NormalBoundsTracker"),
                                                    Qt::FindDirectChildrenOnly);
}

}  // namespace

void TrackNormalBounds(QWidget* Window)
{
    if (!TrackerOf(Window))
        new TNormalBoundsTracker(Window);  // owned by Window
}

QRect NormalBoundsOf(const QWidget* Window)
{
    if (!(Window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return Window->geometry();
    if (TNormalBoundsTracker* T = TrackerOf(Window))
        return T->Bounds;
    return Window->normalGeometry().isValid() ? Window->normalGeometry() : Window->geometry();
}
