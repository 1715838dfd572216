#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <type_traits>
#include <utility>

class QTimer;
class TAction;

// The one application object: title, main form, the error box and the
// idle work (action updates). It lives as long as the QApplication.
class TApplication : public QObject {
    Q_OBJECT

public:
    static TApplication& Instance();

    QString Title() const { return FTitle; }
    void SetTitle(const QString& Title) { FTitle = Title; }

    QWidget* MainForm() const { return FMainForm; }
    void SetMainForm(QWidget* Form) { FMainForm = Form; }

    // Shows an exception that reached an event handler: nothing for an
    // abort, else the error box. Never throws.
    void HandleException(const std::exception_ptr& Error) noexcept;
    // The error box: error icon, the application's title, the full-stop rule.
    void ShowException(const QString& Message);

    // Serves the events waiting in the queue, then returns.
    void ProcessMessages();
    // Runs the event loop until Terminate or the main form closes.
    int Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // Minimise and restore the whole program (while an outside program runs).
    void Minimize();
    void Restore();

    // Runs every registered action's update handler (what going idle does).
    void UpdateActions();

    // While a message box is up the idle work waits, as it does under the
    // system's message box: a failing update handler cannot stack boxes.
    class TIdleSuspension {
    public:
        TIdleSuspension() { ++Instance().FIdleSuspended; }
        ~TIdleSuspension() { --Instance().FIdleSuspended; }
        TIdleSuspension(const TIdleSuspension&) = delete;
        TIdleSuspension& operator=(const TIdleSuspension&) = delete;
    };

signals:
    // After the event queue has emptied, at most every few milliseconds.
    void Idle();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    explicit TApplication(QObject* Parent);
    friend class TAction;
    void RegisterAction(TAction* Action);
    void UnregisterAction(TAction* Action);
    void InstallIdleHook();
    void AboutToBlock();
    void IdleTimeout();

    QString FTitle;
    QPointer<QWidget> FMainForm;
    bool FTerminated = false;
    QList<TAction*> FActions;
    QTimer* FIdleTimer = nullptr;
    bool FIdleHooked = false;
    int FIdleSuspended = 0;
    bool FBusySinceIdle = true;
    QElapsedTimer FSinceIdle;
};

inline TApplication& Application()
{
    return TApplication::Instance();
}

// Runs Handler; an exception that escapes it is shown by the application
// (nothing for an abort) and goes no further. Every slot and event
// handler runs inside this, so Qt never sees an exception. False when
// Handler did not run to its end.
template <class F> bool Guarded(F&& Handler) noexcept
{
    try {
        std::forward<F>(Handler)();
        return true;
    } catch (...) {
        Application().HandleException(std::current_exception());
        return false;
    }
}

// Wraps a handler for QObject::connect: connect(b, &QPushButton::clicked,
// this, GuardedSlot([this] { OkBtnClick(); })).
template <class F> auto GuardedSlot(F Handler)
{
    return [Handler = std::move(Handler)](auto&&... Args) mutable {
        Guarded([&] {
            // A handler may ignore the signal's arguments, as Qt allows.
            if constexpr (std::is_invocable_v<F&, decltype(Args)...>)
                Handler(std::forward<decltype(Args)>(Args)...);
            else
                Handler();
        });
    };
}
