#include "lib/QVForm.h"

#include "lib/QVAppReg.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <optional>
#include <stdexcept>

namespace {

// The state codes kept in "State".
enum : int { StateNormal = 0, StateMinimized = 1, StateMaximized = 2 };

// What a restore has read so far; what is present gets applied, in order,
// also when a later value fails to read.
struct TRestored {
    std::optional<QPoint> MinPosition;
    std::optional<QPoint> MaxPosition;
    std::optional<int> Left, Top, Right, Bottom;
    std::optional<int> State;
};

// The window's placement record as the placement values need it: the
// positions it had when last minimised and maximised, and its normal
// rectangle, which a maximised or minimised window keeps for its return.
struct TPlacement {
    QPoint MinPosition{-1, -1};
    QPoint MaxPosition{-1, -1};
    QRect Normal;
    QRect Bounds;
    int State = StateNormal;
};

int StateCode(Qt::WindowStates States)
{
    if (States & Qt::WindowMinimized)
        return StateMinimized;
    if (States & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return StateMaximized;
    return StateNormal;
}

// Follows one form's window through its life, so that its placement can
// still be told while the form is being destroyed, and holds a placement
// read before the form was put into its MDI sub-window.
class TPlacementTracker : public QObject {
public:
    explicit TPlacementTracker(QWidget* Form) : QObject(Form), FForm(Form)
    {
        Form->installEventFilter(this);
        Bind();
    }

    static TPlacementTracker* Of(QWidget* Form)
    {
        for (QObject* Child : Form->children())
            if (auto* Tracker = dynamic_cast<TPlacementTracker*>(Child))
                return Tracker;
        return new TPlacementTracker(Form);
    }

    QWidget* Window() const { return FWindow; }

    void Apply(const TRestored& R)
    {
        if (!FWindow) {
            FPending = R;  // applied once the form is in its sub-window
            return;
        }
        QWidget* W = FWindow;
        if (R.MinPosition) {
            FPlacement.MinPosition = *R.MinPosition;
            FPlacement.MaxPosition = *R.MaxPosition;
            FRestoredMinPosition = *R.MinPosition;
            FMoveWhenMinimized = FIsMdi && R.State && *R.State == StateMinimized;
        }
        const QSize Designed = W->size();
        if (R.Left)
            W->move(*R.Left, W->y());
        if (R.Top)
            W->move(W->x(), *R.Top);
        if (R.Right)
            W->resize(*R.Right - W->x(), W->height());
        if (R.Bottom)
            W->resize(W->width(), *R.Bottom - W->y());
        if (R.Left || R.Top || R.Right || R.Bottom)
            KeepOnScreen(Designed);
        FPlacement.Normal = QRect(W->pos(), W->size());
        FNormalFromQt = false;
        if (R.State) {
            const Qt::WindowStates Keep = W->windowState() & Qt::WindowActive;
            switch (*R.State) {
            case StateMinimized: W->setWindowState(Keep | Qt::WindowMinimized); break;
            case StateMaximized:
                if (!FIsMdi && !W->isVisible()) {
                    // Shown at its normal place first and maximised once the
                    // window manager has framed it there: a manager that maps
                    // it maximised takes the stored frame position for the
                    // inner one and brings it back there.
                    FMaximiseWhenExposed = true;
                    W->setWindowState(Keep);
                } else {
                    W->setWindowState(Keep | Qt::WindowMaximized);
                }
                break;
            default: W->setWindowState(Keep); break;
            }
        }
        Snapshot();
    }

    TPlacement Placement()
    {
        if (FWindow && FWindow->isVisible())
            Snapshot();
        return FPlacement;
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (FWindow && Watched == FWindow->windowHandle() && Event->type() == QEvent::Expose) {
            if (FMaximiseWhenExposed && FWindow->windowHandle()->isExposed()) {
                // Framed at its normal place: from here on its normal
                // rectangle is the one the window system keeps.
                FMaximiseWhenExposed = false;
                FNormalFromQt = true;
                if (const QMargins Frame = FWindow->windowHandle()->frameMargins(); !Frame.isNull())
                    FNormalFrame = QPoint(Frame.left(), Frame.top());
                FWindow->windowHandle()->removeEventFilter(this);
                FWindow->setWindowState((FWindow->windowState() & Qt::WindowActive) | Qt::WindowMaximized);
            }
        } else if (Watched == FForm && Event->type() == QEvent::ParentChange) {
            Bind();
        } else if (Watched == FWindow) {
            switch (Event->type()) {
            case QEvent::WindowStateChange:
                if (!FIsMdi && !FNormalFromQt && FWindow->isVisible()
                    && StateCode(FWindow->windowState()) == StateNormal) {
                    // Leaving the state it was restored in: Qt took the stored
                    // frame position for the inner one; return to the stored rectangle.
                    const QRect Normal = FPlacement.Normal;
                    QMetaObject::invokeMethod(
                        this,
                        [this, Normal] {
                            if (FWindow && StateCode(FWindow->windowState()) == StateNormal) {
                                FWindow->move(Normal.topLeft());
                                FWindow->resize(Normal.size());
                            }
                        },
                        Qt::QueuedConnection);
                    FNormalFromQt = true;
                    break;
                }
                if (!FIsMdi && FWindow->isVisible()
                    && StateCode(static_cast<QWindowStateChangeEvent*>(Event)->oldState()) == StateNormal
                    && FWindow->geometry() == FWindow->normalGeometry())
                    // Not moved yet: still framed as a normal window.
                    FNormalFrame = FWindow->geometry().topLeft() - FWindow->pos();
                Snapshot();
                break;
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Hide:
            case QEvent::Close: Snapshot(); break;
            case QEvent::Show:
                if (FMaximiseWhenExposed && FWindow->windowHandle())
                    FWindow->windowHandle()->installEventFilter(this);
                if (FPending) {
                    // Put into its sub-window after its restore: placed now,
                    // after the MDI area has placed it.
                    const TRestored Pending = *FPending;
                    FPending.reset();
                    Apply(Pending);
                }
                Snapshot();
                break;
            default: break;
            }
            if (FMoveWhenMinimized && FWindow->isVisible() && FWindow->isMinimized()) {
                // The MDI area lines up minimised children once they show; go
                // to the stored position after that.
                FMoveWhenMinimized = false;
                const QPoint Target = FRestoredMinPosition;
                QMetaObject::invokeMethod(
                    this,
                    [this, Target] {
                        if (FWindow && FWindow->isMinimized())
                            FWindow->move(Target);
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void Bind()
    {
        QWidget* Target = nullptr;
        FIsMdi = false;
        if (auto* Sub = qobject_cast<QMdiSubWindow*>(FForm)) {
            Target = Sub;
            FIsMdi = true;
        } else if (auto* Sub = qobject_cast<QMdiSubWindow*>(FForm->parentWidget())) {
            Target = Sub;
            FIsMdi = true;
        } else if (FForm->isWindow()) {
            Target = FForm;
        }
        if (Target == FWindow)
            return;
        if (FWindow)
            FWindow->removeEventFilter(this);
        FWindow = Target;
        if (!FWindow)
            return;
        if (FWindow != FForm)
            FWindow->installEventFilter(this);
        FPlacement.Normal = QRect(FWindow->pos(), FWindow->size());
        Snapshot();
        if (FPending && FWindow->isVisible()) {
            const TRestored Pending = *FPending;
            FPending.reset();
            Apply(Pending);
        }
    }

    void Snapshot()
    {
        QWidget* W = FWindow;
        if (!W)
            return;
        const Qt::WindowStates States = W->windowState();
        FPlacement.State = FMaximiseWhenExposed ? StateMaximized : StateCode(States);
        FPlacement.Bounds = QRect(W->pos(), W->size());
        if (W->isVisible() && StateCode(States) == StateNormal)
            FNormalFrame = W->geometry().topLeft() - W->pos();
        if (FPlacement.State == StateNormal) {
            FPlacement.Normal = FPlacement.Bounds;
            if (W->isVisible())
                FNormalFromQt = true;
        } else if (!FIsMdi && FNormalFromQt) {
            // The window system may move a window before it reports the new
            // state; Qt's own normal rectangle is right in either order. It
            // is the inner one: its frame is the one of the normal state (a
            // window manager may take the border off a maximised window).
            const QRect Client = W->normalGeometry();
            if (Client.isValid())
                FPlacement.Normal = QRect(Client.topLeft() - FNormalFrame, Client.size());
        }
        // Before it is shown a window stands at its normal place whatever its state.
        if (FPlacement.State == StateMinimized && FIsMdi && W->isVisible())
            FPlacement.MinPosition = W->pos();
        if (FPlacement.State == StateMaximized && W->isVisible() && !FMaximiseWhenExposed)
            FPlacement.MaxPosition = W->pos();
    }

    // A stored placement from another screen layout must not put the window
    // where it cannot be reached: at least a corner of its top must show.
    void KeepOnScreen(const QSize& Designed)
    {
        QWidget* W = FWindow;
        if (W->width() < 1 || W->height() < 1)
            W->resize(Designed);
        QList<QRect> Areas;
        if (FIsMdi) {
            auto* Sub = static_cast<QMdiSubWindow*>(W);
            if (QMdiArea* Area = Sub->mdiArea())
                Areas << QRect(QPoint(0, 0), Area->viewport()->size());
        } else {
            for (QScreen* Screen : QGuiApplication::screens())
                Areas << Screen->availableGeometry();
        }
        Areas.removeIf([](const QRect& A) { return A.isEmpty(); });
        if (Areas.isEmpty())
            return;
        const QRect TopStrip(W->pos(), QSize(W->width(), qMin(W->height(), 24)));
        for (const QRect& A : Areas) {
            const QRect Seen = A.intersected(TopStrip);
            if (Seen.width() >= qMin(W->width(), 40) && Seen.height() >= qMin(TopStrip.height(), 8))
                return;
        }
        const QRect& A = Areas.front();
        W->move(qBound(A.left(), W->x(), qMax(A.left(), A.right() + 1 - W->width())),
                qBound(A.top(), W->y(), qMax(A.top(), A.bottom() + 1 - W->height())));
    }

    QWidget* FForm;
    QPointer<QWidget> FWindow;
    bool FIsMdi = false;
    bool FNormalFromQt = false;
    // Where the inner window stands in its frame in the normal state.
    QPoint FNormalFrame;
    bool FMoveWhenMinimized = false;
    bool FMaximiseWhenExposed = false;
    QPoint FRestoredMinPosition;
    TPlacement FPlacement;
    std::optional<TRestored> FPending;
};

QString PlacementKey(const QString& Key)
{
    return QStringLiteral("WindowStates\\") + Key;
}

// Hands what was read to the window when the restore ends, on every path.
class TApplyOnExit {
public:
    TApplyOnExit(TPlacementTracker& Tracker, const TRestored& Restored)
        : FTracker(Tracker), FRestored(Restored)
    { }
    ~TApplyOnExit() { FTracker.Apply(FRestored); }
    TApplyOnExit(const TApplyOnExit&) = delete;
    TApplyOnExit& operator=(const TApplyOnExit&) = delete;

private:
    TPlacementTracker& FTracker;
    const TRestored& FRestored;
};

}  // namespace

QMdiArea* MDIArea(QWidget* Form)
{
    if (!Form)
        return nullptr;
    if (auto* Area = qobject_cast<QMdiArea*>(Form))
        return Area;
    if (auto* Main = qobject_cast<QMainWindow*>(Form))
        if (auto* Area = qobject_cast<QMdiArea*>(Main->centralWidget()))
            return Area;
    return Form->findChild<QMdiArea*>();
}

QList<QWidget*> MDIChildren(QWidget* Form)
{
    QList<QWidget*> Children;
    QMdiArea* Area = MDIArea(Form);
    if (!Area)
        return Children;
    const auto Windows = Area->subWindowList(QMdiArea::StackingOrder);
    for (auto It = Windows.crbegin(); It != Windows.crend(); ++It)
        if (QWidget* Child = (*It)->widget())
            Children << Child;
    return Children;
}

QWidget* FindMDIChild(QWidget* Form, const QMetaObject& FormClass)
{
    for (QWidget* Child : MDIChildren(Form))
        if (Child->metaObject()->inherits(&FormClass))
            return Child;
    return nullptr;
}

void BringMDIChildForward(QWidget* Child)
{
    auto* Window = qobject_cast<QMdiSubWindow*>(Child->parentWidget());
    if (!Window)
        return;
    if (Window->isMinimized())
        Window->showNormal();
    if (QMdiArea* Area = Window->mdiArea())
        Area->setActiveSubWindow(Window);
    Window->raise();
}

QMdiSubWindow* QVFormDetail::NewSubWindow(QWidget* MainForm)
{
    QMdiArea* Area = MDIArea(MainForm);
    if (!Area)
        throw std::runtime_error("ShowMDIChild: the main window has no MDI area");
    auto* Window = new QMdiSubWindow;
    Window->setAttribute(Qt::WA_DeleteOnClose);
    Area->addSubWindow(Window);
    return Window;
}

void QVFormDetail::ShowInSubWindow(QMdiSubWindow* Window, QWidget* Child)
{
    Window->setWidget(Child);
    Window->show();
}

void RestoreFormPlacement(QWidget* Form, const QString& Key)
{
    // Followed from now on, stored placement or not, so that its save is right.
    TPlacementTracker& Tracker = *TPlacementTracker::Of(Form);
    TAppRegistry& Registry = *AppRegistry;
    if (!Registry.OpenAppKey(PlacementKey(Key), false, true))
        return;
    TRegKeyCloser Closer(Registry);
    const int MinLeft = Registry.ReadInteger(QStringLiteral("MinLeft"));
    const int MinTop = Registry.ReadInteger(QStringLiteral("MinTop"));
    const int MaxLeft = Registry.ReadInteger(QStringLiteral("MaxLeft"));
    const int MaxTop = Registry.ReadInteger(QStringLiteral("MaxTop"));
    TRestored Restored;
    Restored.MinPosition = QPoint(MinLeft, MinTop);
    Restored.MaxPosition = QPoint(MaxLeft, MaxTop);
    TApplyOnExit Apply(Tracker, Restored);
    Restored.Left = Registry.ReadInteger(QStringLiteral("NormalLeft"));
    Restored.Top = Registry.ReadInteger(QStringLiteral("NormalTop"));
    Restored.Right = Registry.ReadInteger(QStringLiteral("NormalRight"));
    Restored.Bottom = Registry.ReadInteger(QStringLiteral("NormalBottom"));
    Restored.State = Registry.ReadInteger(QStringLiteral("State"));
}

bool FormPlacementStored(const QString& Key)
{
    TAppRegistry& Registry = *AppRegistry;
    if (!Registry.OpenAppKey(PlacementKey(Key), false, true))
        return false;
    TRegKeyCloser Closer(Registry);
    return true;
}

void SaveFormPlacement(QWidget* Form, const QString& Key)
{
    TPlacementTracker& Tracker = *TPlacementTracker::Of(Form);
    TAppRegistry& Registry = *AppRegistry;
    if (!Registry.OpenAppKey(PlacementKey(Key), true, true))
        return;
    TRegKeyCloser Closer(Registry);
    if (!Tracker.Window())
        return;  // not a window yet: no placement to tell
    const TPlacement P = Tracker.Placement();
    Registry.WriteInteger(QStringLiteral("MinLeft"), P.MinPosition.x());
    Registry.WriteInteger(QStringLiteral("MinTop"), P.MinPosition.y());
    Registry.WriteInteger(QStringLiteral("MaxLeft"), P.MaxPosition.x());
    Registry.WriteInteger(QStringLiteral("MaxTop"), P.MaxPosition.y());
    Registry.WriteInteger(QStringLiteral("NormalLeft"), P.Normal.left());
    Registry.WriteInteger(QStringLiteral("NormalTop"), P.Normal.top());
    Registry.WriteInteger(QStringLiteral("NormalRight"), P.Normal.left() + P.Normal.width());
    Registry.WriteInteger(QStringLiteral("NormalBottom"), P.Normal.top() + P.Normal.height());
    Registry.WriteInteger(QStringLiteral("FormLeft"), P.Bounds.left());
    Registry.WriteInteger(QStringLiteral("FormTop"), P.Bounds.top());
    Registry.WriteInteger(QStringLiteral("FormWidth"), P.Bounds.width());
    Registry.WriteInteger(QStringLiteral("FormHeight"), P.Bounds.height());
    Registry.WriteInteger(QStringLiteral("State"), P.State);
}
