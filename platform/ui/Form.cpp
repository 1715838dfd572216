#include "platform/ui/Form.h"

#include "platform/ui/Application.h"
#include "platform/ui/MDIChildWindow.h"
#include "platform/ui/MDIFrame.h"
#include "platform/ui/Placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
// How long a notice waits for the window system to show it.
constexpr int ExposeTimeoutMs = 5000;
}  // namespace

TForm::TForm(QWidget* Owner, TFormStyle Style) : QWidget(Owner), FStyle(Style)
{
    if (Style == fsMDIChild) {
        FFrame = qobject_cast<TMDIFrame*>(Owner);
        if (!FFrame)
            throw EUIError(QStringLiteral("Cannot create form. No MDI forms are currently active"));
        auto* Sub = new TMDIChildWindow(this);
        Sub->setWidget(this);  // the sub-window owns the form from here on
        FFrame->MdiArea()->addSubWindow(Sub);
        FSubWindow = Sub;
        FFrame->ChildCreated(this);
        TrackNormalBounds(Sub);
        Sub->hide();
    } else {
        // A window of its own, kept above its owner.
        setWindowFlags(Qt::Window);
        ApplyWindowFlags();
        TrackNormalBounds(this);
    }
}

TForm::~TForm()
{
    // Freed directly rather than through its sub-window: take the empty
    // frame along.
    if (auto* Sub = qobject_cast<TMDIChildWindow*>(FSubWindow.data()); Sub && !Sub->Destroying())
        Sub->deleteLater();
}

void TForm::AfterConstruction()
{
    Guarded([this] { FormCreate(); });
    if (FStyle == fsMDIChild)
        Show();
}

QWidget* TForm::Window() const
{
    if (FSubWindow)
        return FSubWindow;
    return const_cast<TForm*>(this);
}

void TForm::SetCaption(const QString& Caption)
{
    setWindowTitle(Caption);
    if (FSubWindow)
        FSubWindow->setWindowTitle(Caption);
}

void TForm::Show()
{
    QWidget* W = Window();
    W->show();
    if (FSubWindow && FFrame)
        FFrame->MdiArea()->setActiveSubWindow(FSubWindow);
    else
        W->raise();
}

void TForm::Hide()
{
    Window()->hide();
}

bool TForm::CloseQuery()
{
    bool CanClose = true;
    return Guarded([&] { FormCloseQuery(CanClose); }) && CanClose;
}

void TForm::Close()
{
    if (!CloseQuery())
        return;
    TCloseAction Action = FStyle == fsMDIChild ? ((FBorderIcons & biMinimize) ? caMinimize : caNone) : caHide;
    if (!Guarded([&] { FormClose(Action); }))
        return;
    switch (Action) {
    case caNone: return;
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    }
    if (Application().MainForm() == this)
        Application().Terminate();
}

void TForm::Release()
{
    if (FReleased)
        return;
    FReleased = true;
    QWidget* W = Window();
    if (W->parent()) {
        W->hide();
        W->deleteLater();
    } else {
        W->hide();
    }
}

TWindowState TForm::WindowState() const
{
    return WindowStateOf(Window());
}

void TForm::SetWindowState(TWindowState State)
{
    SetWindowStateOf(Window(), State);
}

QRect TForm::BoundsRect() const
{
    return Window()->geometry();
}

void TForm::SetBoundsRect(const QRect& Bounds)
{
    Window()->setGeometry(Bounds);
}

QRect TForm::NormalBounds() const
{
    return NormalBoundsOf(Window());
}

void TForm::BringToFront()
{
    if (FSubWindow && FFrame) {
        FFrame->MdiArea()->setActiveSubWindow(FSubWindow);
        FSubWindow->raise();
    } else {
        raise();
        activateWindow();
    }
}

void TForm::SetBorderIcons(int Icons)
{
    FBorderIcons = Icons;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags()
{
    QWidget* W = Window();
    Qt::WindowFlags F = W->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    F.setFlag(Qt::WindowSystemMenuHint, FBorderIcons & biSystemMenu);
    F.setFlag(Qt::WindowCloseButtonHint, FBorderIcons & biSystemMenu);
    F.setFlag(Qt::WindowMinimizeButtonHint, FBorderIcons & biMinimize);
    F.setFlag(Qt::WindowMaximizeButtonHint, FBorderIcons & biMaximize);
    bool Visible = W->isVisible();
    W->setWindowFlags(F);
    if (Visible)
        W->show();
}

void TForm::CenterOnScreen()
{
    QWidget* W = Window();
    if (FSubWindow) {
        QWidget* Area = FSubWindow->parentWidget();
        if (Area)
            W->move((Area->width() - W->width()) / 2, (Area->height() - W->height()) / 2);
        return;
    }
    QScreen* S = W->screen() ? W->screen() : QGuiApplication::primaryScreen();
    if (!S)
        return;
    QRect R = W->frameGeometry();
    R.moveCenter(S->availableGeometry().center());
    W->move(R.topLeft());
}

void TForm::Repaint()
{
    QWidget* W = Window();
    // A paint before the window is mapped is lost, and under a window
    // manager the mapping waits for the manager: serve the window system
    // (not the user) until the window is exposed, a few seconds at most.
    if (QWindow* Handle = W->window()->windowHandle(); Handle && W->isVisible()) {
        QElapsedTimer Clock;
        Clock.start();
        QTimer Wake;  // wakes the wait now and then to look at the clock
        Wake.start(20);
        while (!Handle->isExposed() && Clock.elapsed() < ExposeTimeoutMs)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                            | QEventLoop::WaitForMoreEvents);
    }
    W->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    W->repaint();
    // The pixels reach the window system before the caller takes the thread.
    QGuiApplication::sync();
}

void TForm::AddMenu(QMenu* Menu, int GroupIndex)
{
    FMenus.append({Menu, GroupIndex});
    if (FFrame)
        FFrame->MergeMenus();
}

void TForm::DoActivate()
{
    Guarded([this] { FormActivate(); });
}

void TForm::closeEvent(QCloseEvent* Event)
{
    // Every close goes through Close, which hides or frees the window
    // itself; the user cannot close a form without a close box.
    Event->ignore();
    if (Event->spontaneous() && !(FBorderIcons & biSystemMenu))
        return;
    Guarded([this] { Close(); });
}

void TForm::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    if (!Event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TForm::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && FStyle == fsNormal && isActiveWindow())
        Guarded([this] { FormActivate(); });
}
