#include "workspace/Repair.h"

#include "platform/ui/MDIFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

TRepairForm::TRepairForm(QWidget* Owner) : TForm(Owner, fsNormal)
{
    setObjectName(QStringLiteral("RepairForm"));
    SetCaption(QStringLiteral("Database Repair"));
    SetBorderIcons(0);
    // Fixed size, and no input while the repair blocks the loop anyway.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::NonModal);
    Label1 = new QLabel(QStringLiteral("Repairing... please wait."), this);  // owned by the form
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont Big = Label1->font();
    Big.setPointSizeF(Big.pointSizeF() * 1.5);
    Label1->setFont(Big);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Label1);
    setFixedSize(360, 110);
    CenterOnScreen();
}

void TRepairForm::ShowPainted(int TimeoutMs)
{
    Show();
    // A paint before the window is mapped is lost, and under a window
    // manager the mapping waits for the manager: serve the window system
    // (not the user) until the window is exposed, then paint.
    QElapsedTimer Clock;
    Clock.start();
    QTimer Wake;  // wakes the wait below now and then to look at the clock
    Wake.start(20);
    QWindow* Handle = windowHandle();
    while (Handle && !Handle->isExposed() && Clock.elapsed() < TimeoutMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    Repaint();
    // The pixels reach the server before the repair takes the thread.
    QGuiApplication::sync();
}
