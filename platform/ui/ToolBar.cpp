#include "platform/ui/ToolBar.h"

#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/AltKeys.h"
#include "platform/ui/ImageList.h"

#include <QCoreApplication>

TToolButton::TToolButton(TToolBar* Bar) : QToolButton(Bar), FBar(Bar)
{
    setToolButtonStyle(Bar->toolButtonStyle());
    setAutoRaise(true);
    // As on the class library's tool bars, the buttons never take the
    // focus: Tab goes from control to control past them.
    setFocusPolicy(Qt::NoFocus);
    connect(Bar, &QToolBar::toolButtonStyleChanged, this, &QToolButton::setToolButtonStyle);
    connect(this, &QToolButton::clicked, this, GuardedSlot([this] {
                if (OnClick)
                    OnClick();
            }));
}

void TToolButton::SetCaption(const QString& Caption)
{
    setText(Caption);
    // The application's Alt handling presses the button; the button's own
    // letter would clash with a menu's letter, so it is let go.
    setShortcut(QKeySequence());
    InstallAltKeys(QCoreApplication::instance());
}

void TToolButton::SetAction(TAction* Action)
{
    setDefaultAction(Action);
    // The default action shows the caption without its "&"; the caption is
    // put back whenever the action changes.
    SetCaption(Action->text());
    connect(Action, &QAction::changed, this, [this, Action] {
        if (defaultAction() == Action && text() != Action->text())
            SetCaption(Action->text());
    });
}

void TToolButton::SetImageIndex(int Index)
{
    FImageIndex = Index;
    TImageList* Images = FBar ? FBar->Images() : nullptr;
    setIcon(Images ? Images->Icon(Index) : QIcon());
}

void TToolButton::SetMarked(bool Marked)
{
    FMarked = Marked;
    setBackgroundRole(Marked ? QPalette::Highlight : QPalette::Button);
    setAutoFillBackground(Marked);
    update();
}

TToolBar::TToolBar(QWidget* Owner, TImageList* Images) : QToolBar(Owner), FImages(Images)
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
}

void TToolBar::SetImages(TImageList* Images)
{
    FImages = Images;
}

void TToolBar::SetShowCaptions(bool Show)
{
    setToolButtonStyle(Show ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

TToolButton* TToolBar::AddAction(TAction* Action)
{
    if (!Action->Images() && FImages)
        Action->SetImages(FImages);
    auto* Button = new TToolButton(this);  // owned by the bar
    Button->SetAction(Action);
    addWidget(Button);
    return Button;
}

TToolButton* TToolBar::AddButton(const QString& Caption, int ImageIndex, const QString& Hint)
{
    auto* Button = new TToolButton(this);  // owned by the bar
    Button->SetCaption(Caption);
    Button->SetHint(Hint);
    Button->SetImageIndex(ImageIndex);
    addWidget(Button);
    return Button;
}
