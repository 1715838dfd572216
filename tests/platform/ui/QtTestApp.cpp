// Every test program of this folder runs with one QApplication.
#include "UiTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TQtEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        static int Argc = 1;
        static char Name[] = "stormledger-test";
        static char *Argv[] = {Name, nullptr};
        FApp = std::make_unique<QApplication>(Argc, Argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override { FApp.reset(); }

private:
    std::unique_ptr<QApplication> FApp;
};

[[maybe_unused]] testing::Environment *const Environment =
    testing::AddGlobalTestEnvironment(new TQtEnvironment); // gtest owns it

} // namespace

void SpinEventLoop(int Milliseconds)
{
    QEventLoop Loop;
    QTimer::singleShot(Milliseconds, &Loop, &QEventLoop::quit);
    Loop.exec();
}

bool WaitUntil(const std::function<bool()> &Condition, int Milliseconds)
{
    QElapsedTimer T;
    T.start();
    while (!Condition()) {
        if (T.elapsed() > Milliseconds)
            return false;
        SpinEventLoop(10);
        // Back at the outermost level, as the program is when a handler
        // returns to the main loop: forms released by handlers go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void WhenModalShown(std::function<void(QWidget *)> Action)
{
    auto *Poll = new QTimer(qApp); // owned by the application, freed below
    auto Shared = std::make_shared<std::function<void(QWidget *)>>(std::move(Action));
    QObject::connect(Poll, &QTimer::timeout, Poll, [Poll, Shared] {
        if (QWidget *W = QApplication::activeModalWidget(); W && W->isVisible()) {
            Poll->stop();
            Poll->deleteLater();
            (*Shared)(W);
        }
    });
    Poll->start(10);
}
