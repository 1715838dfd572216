#include "platform/ui/DialogForm.h"

#include "platform/ui/Application.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

TDialogForm::TDialogForm(QWidget* Owner) : QDialog(Owner)
{
    SetBorderStyle(bsDialog);
}

void TDialogForm::SetBorderStyle(TFormBorderStyle Style)
{
    FBorderStyle = Style;
    if (Style == bsDialog)
        // Spelled out, so that the window manager is told of a close box
        // and nothing else; the size is fixed once the dialog shows.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowCloseButtonHint);
    else
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowCloseButtonHint);
}

void TDialogForm::AfterConstruction()
{
    Guarded([this] { FormCreate(); });
}

TModalResult TDialogForm::ShowModal()
{
    FModalResult = mrNone;
    exec();
    return FModalResult;
}

void TDialogForm::SetModalResult(TModalResult Result)
{
    if (Result == mrNone) {
        FModalResult = mrNone;
        return;
    }
    done(Result);
}

void TDialogForm::done(int Result)
{
    FModalResult = Result;
    bool CanClose = true;
    const bool Ran = Guarded([&] {
        FormCloseQuery(CanClose);
        if (CanClose) {
            TCloseAction Action = caHide;
            FormClose(Action);
            CanClose = Action != caNone;
        }
    });
    if (!Ran || !CanClose) {
        FModalResult = mrNone;
        return;
    }
    QDialog::done(Result);
}

void TDialogForm::BindButton(QAbstractButton* Button, TModalResult Result, bool Default)
{
    connect(Button, &QAbstractButton::clicked, this, GuardedSlot([this, Result] { SetModalResult(Result); }));
    if (auto* Push = qobject_cast<QPushButton*>(Button)) {
        Push->setAutoDefault(Default);
        Push->setDefault(Default);
    }
}

QHBoxLayout* TDialogForm::OkCancelButtons(QPushButton*& OkBtn, QPushButton*& CancelBtn, const QString& OkName)
{
    OkBtn = new QPushButton(QStringLiteral("OK"), this);  // owned by the dialog
    OkBtn->setObjectName(OkName);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    BindButton(OkBtn, mrOk, true);
    BindButton(CancelBtn, mrCancel);
    auto* Buttons = new QHBoxLayout;  // owned by the layout it is added to
    Buttons->addStretch();
    Buttons->addWidget(OkBtn);
    Buttons->addWidget(CancelBtn);
    return Buttons;
}

void TDialogForm::CenterOnScreen()
{
    QScreen* S = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!S)
        return;
    QRect R = frameGeometry();
    R.moveCenter(S->availableGeometry().center());
    move(R.topLeft());
}

int TDialogForm::CaptionWidth(const QString& Caption)
{
    // Window managers write titles in bold; the icon, the three boxes and
    // the frame's padding take about as much again as a dozen letters.
    QFont Font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    Font.setBold(true);
    constexpr int TitleBarBoxes = 110;
    return QFontMetrics(Font).horizontalAdvance(Caption) + TitleBarBoxes;
}

void TDialogForm::WidenForCaption()
{
    const int Needed = CaptionWidth(windowTitle());
    if (width() >= Needed)
        return;
    // A layout of fixed size would take the width back at its next pass.
    if (layout() && layout()->sizeConstraint() == QLayout::SetFixedSize)
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    const int Wider = Needed - width();
    if (minimumSize() == maximumSize())
        setFixedSize(Needed, height());
    else {
        setMinimumWidth(Needed);
        resize(Needed, height());
    }
    // A dialog placed by the program keeps its centre; the others are the
    // window manager's to place.
    if (testAttribute(Qt::WA_Moved))
        move(x() - Wider / 2, y());
}

void TDialogForm::showEvent(QShowEvent* Event)
{
    if (!Event->spontaneous())
        WidenForCaption();
    // Before the window is mapped: a window manager reads the size limits
    // when it takes the window, and some draw a maximise box for a window
    // whose limits come later.
    if (FBorderStyle == bsDialog && !Event->spontaneous() && minimumSize() != maximumSize())
        setFixedSize(size());
    QDialog::showEvent(Event);
    if (!Event->spontaneous())
        Guarded([this] { FormShow(); });
}
