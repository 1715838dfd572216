#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/MDIFrame.h"
#include "platform/ui/testing/ScriptedUi.h"

#include "UiTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

TEST(ApplicationObject, ProcessMessagesServesWaitingEventsAndFreesReleasedObjects)
{
    bool Ran = false;
    QTimer::singleShot(0, qApp, [&] { Ran = true; });
    QPointer<QObject> Doomed = new QObject(qApp);  // owned by the application
    Doomed->deleteLater();
    Application().ProcessMessages();
    EXPECT_TRUE(Ran);
    EXPECT_TRUE(Doomed.isNull());
}

TEST(ApplicationObject, ClosingTheMainFormEndsTheRun)
{
    TMDIFrame Frame;
    Frame.AfterConstruction();
    Frame.show();
    Application().SetMainForm(&Frame);
    QTimer::singleShot(0, &Frame, [&] { Frame.close(); });
    QTimer Watchdog;
    Watchdog.setSingleShot(true);
    QObject::connect(&Watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "the run did not end";
        Application().Terminate();
    });
    Watchdog.start(5000);
    Application().Run();
    EXPECT_TRUE(Application().Terminated());
    EXPECT_FALSE(Frame.isVisible());
    Application().SetMainForm(nullptr);
}

TEST(ApplicationObject, MinimiseAndRestoreKeepTheFormerState)
{
    TMDIFrame Frame;
    Frame.show();
    // A window manager places, sizes and maximises in its own time.
    ASSERT_TRUE(WaitUntil([&] { return Frame.windowHandle() && Frame.windowHandle()->isExposed(); }, 5000));
    const QRect Normal(40, 50, 500, 400);
    Frame.SetBoundsRect(Normal);
    ASSERT_TRUE(WaitUntil([&] { return Frame.BoundsRect().size() == Normal.size(); }, 5000));
    Frame.SetWindowState(wsMaximized);
    ASSERT_TRUE(WaitUntil([&] { return Frame.BoundsRect().size() != Normal.size(); }, 5000));
    Application().SetMainForm(&Frame);
    Application().Minimize();
    EXPECT_EQ(Frame.WindowState(), wsMinimized);
    EXPECT_EQ(Frame.NormalBounds(), Normal);
    Application().Restore();
    EXPECT_EQ(Frame.WindowState(), wsMaximized);
    EXPECT_EQ(Frame.NormalBounds(), Normal);
    Application().SetMainForm(nullptr);
}

// A notice like the repair one: no title-bar buttons, painted at once.
class TNotice : public TForm {
public:
    explicit TNotice(QWidget* Owner) : TForm(Owner)
    {
        SetCaption(QStringLiteral("Database Repair"));
        SetBorderIcons(0);
        auto* Layout = new QVBoxLayout(this);
        Layout->addWidget(new QLabel(QStringLiteral("Repairing... please wait."), this));
        resize(300, 80);
    }
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++Paints; }
};

TEST(NonModalForm, NoticeIsShownAndPaintedWhileTheGuiThreadWorks)
{
    auto Notice = MakeForm<TNotice>(nullptr);
    Notice->Show();
    Notice->CenterOnScreen();
    Notice->Repaint();
    EXPECT_TRUE(Notice->isVisible());
    EXPECT_GT(Notice->Paints, 0);
    EXPECT_FALSE(Notice->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(Notice->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(Notice->windowFlags() & Qt::WindowMaximizeButtonHint);
    Notice->Hide();
    EXPECT_FALSE(Notice->isVisible());
}

TEST(NonModalForm, OwnedWindowIsFreedOnCloseWhenItsHandlerSaysSo)
{
    class TFreeOnClose : public TForm {
    public:
        using TForm::TForm;

    protected:
        void FormClose(TCloseAction& Action) override { Action = caFree; }
    };
    QWidget Owner;
    QPointer<TFreeOnClose> Form = CreateForm<TFreeOnClose>(&Owner);
    Form->Show();
    Form->Close();
    EXPECT_TRUE(WaitUntil([&] { return Form.isNull(); }));
}

}  // namespace
