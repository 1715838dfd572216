#include "platform/ui/Application.h"

#include "platform/ui/Action.h"
#include "platform/ui/AltKeys.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageDlg.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>

namespace {
// Idle work runs at most this often while events keep coming.
constexpr int IdleIntervalMs = 40;
}  // namespace

TApplication& TApplication::Instance()
{
    static QPointer<TApplication> Current;
    static std::unique_ptr<TApplication> Orphan;
    if (!Current) {
        if (QCoreApplication* App = QCoreApplication::instance()) {
            Current = new TApplication(App);  // owned by the QApplication
        } else {
            Orphan.reset(new TApplication(nullptr));
            Current = Orphan.get();
        }
    }
    return *Current;
}

TApplication::TApplication(QObject* Parent) : QObject(Parent)
{
    FSinceIdle.start();
    if (Parent) {
        InstallIdleHook();
        InstallAltKeys(qobject_cast<QCoreApplication*>(Parent));
    }
}

void TApplication::HandleException(const std::exception_ptr& Error) noexcept
{
    if (!Error || IsAbort(Error))
        return;
    try {
        ShowException(ExceptionMessage(Error));
    } catch (...) {
        // Nothing may escape into Qt; the box itself failed, say it on stderr.
        try {
            std::fprintf(stderr, "%s\n", ExceptionMessage(Error).toLocal8Bit().constData());
        } catch (...) { }
    }
}

void TApplication::ShowException(const QString& Message)
{
    TMessagePrompt P = MakeMessagePrompt(ErrorBoxText(Message), mtError, {mbOK});
    P.Caption = FTitle;
    MessageService().Show(P);
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int TApplication::Run()
{
    FTerminated = false;
    return QCoreApplication::exec();
}

void TApplication::Terminate()
{
    FTerminated = true;
    QCoreApplication::quit();
}

void TApplication::Minimize()
{
    if (FMainForm)
        FMainForm->setWindowState(FMainForm->windowState() | Qt::WindowMinimized);
}

void TApplication::Restore()
{
    if (FMainForm && (FMainForm->windowState() & Qt::WindowMinimized)) {
        FMainForm->setWindowState(FMainForm->windowState() & ~Qt::WindowMinimized);
        FMainForm->show();
    }
}

void TApplication::RegisterAction(TAction* Action)
{
    FActions.append(Action);
}

void TApplication::UnregisterAction(TAction* Action)
{
    FActions.removeAll(Action);
}

void TApplication::UpdateActions()
{
    // A handler may create or free actions; walk a guarded copy.
    QList<QPointer<TAction>> Actions;
    for (TAction* A : FActions)
        Actions.append(A);
    for (const QPointer<TAction>& A : Actions)
        if (A && A->NeedsUpdate())
            A->Update();
}

void TApplication::InstallIdleHook()
{
    if (FIdleHooked)
        return;
    QAbstractEventDispatcher* Dispatcher = QAbstractEventDispatcher::instance(thread());
    if (!Dispatcher)
        return;
    FIdleHooked = true;
    FIdleTimer = new QTimer(this);
    FIdleTimer->setSingleShot(true);
    connect(FIdleTimer, &QTimer::timeout, this, [this] { IdleTimeout(); });
    connect(Dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { AboutToBlock(); });
    QCoreApplication::instance()->installEventFilter(this);
}

bool TApplication::eventFilter(QObject* Watched, QEvent* Event)
{
    // Anything delivered but our own idle timer may have changed what the
    // actions depend on.
    Q_UNUSED(Event);
    if (Watched != FIdleTimer)
        FBusySinceIdle = true;
    return false;
}

void TApplication::AboutToBlock()
{
    if (!FBusySinceIdle || FIdleTimer->isActive() || FIdleSuspended > 0)
        return;
    qint64 Elapsed = FSinceIdle.elapsed();
    FIdleTimer->start(Elapsed >= IdleIntervalMs ? 0 : int(IdleIntervalMs - Elapsed));
}

void TApplication::IdleTimeout()
{
    if (FIdleSuspended > 0)
        return;  // still busy: the next idle moment after the box runs it
    FBusySinceIdle = false;
    FSinceIdle.restart();
    Guarded([this] {
        UpdateActions();
        emit Idle();
    });
}
