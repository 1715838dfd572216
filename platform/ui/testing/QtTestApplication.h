#pragma once

// For test programs (they link GoogleTest): including this header in any
// one source of a test program gives it a QApplication for its whole run
// (the platform comes from QT_QPA_PLATFORM, offscreen under CTest), and
// the helpers below for driving the event loop.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class TQtTestEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        static int Argc = 1;
        static char Name[] = "stormledger-test";
        static char* Argv[] = {Name, nullptr};
        FApp = std::make_unique<QApplication>(Argc, Argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override { FApp.reset(); }

private:
    std::unique_ptr<QApplication> FApp;
};

inline testing::Environment* const QtTestEnvironment
    = testing::AddGlobalTestEnvironment(new TQtTestEnvironment);  // gtest owns it

// Runs the event loop (blocking, so the idle work runs) for a while.
inline void SpinEventLoop(int Milliseconds)
{
    QEventLoop Loop;
    QTimer::singleShot(Milliseconds, &Loop, &QEventLoop::quit);
    Loop.exec();
}

// Runs the event loop until Condition holds; false when the time is up.
inline bool WaitUntil(const std::function<bool()>& Condition, int Milliseconds = 2000)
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

// Once a modal window is on screen (from a nested exec), runs Action on it.
inline void WhenModalShown(std::function<void(QWidget*)> Action)
{
    auto* Poll = new QTimer(qApp);  // owned by the application; freed once it fires
    auto Shared = std::make_shared<std::function<void(QWidget*)>>(std::move(Action));
    QObject::connect(Poll, &QTimer::timeout, Poll, [Poll, Shared] {
        if (QWidget* W = QApplication::activeModalWidget(); W && W->isVisible()) {
            Poll->stop();
            Poll->deleteLater();
            (*Shared)(W);
        }
    });
    Poll->start(10);
}
