#include "platform/ui/Application.h"
#include "platform/ui/DialogForm.h"
#include "platform/ui/testing/ScriptedUi.h"

#include "UiTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A dialog like the preferences: OK and Cancel buttons, a close handler
// that may fail or refuse.
class TTestDialog : public TDialogForm {
public:
    explicit TTestDialog(QWidget* Owner) : TDialogForm(Owner)
    {
        auto* Layout = new QVBoxLayout(this);
        OkBtn = new QPushButton(QStringLiteral("OK"), this);
        CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
        Layout->addWidget(OkBtn);
        Layout->addWidget(CancelBtn);
        BindButton(OkBtn, mrOk, true);
        BindButton(CancelBtn, mrCancel);
    }

    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    bool RefuseClose = false;
    bool FailOnOk = false;
    bool NoneOnOk = false;
    int Created = 0;
    int Shown = 0;
    QList<TModalResult> ClosedWith;

protected:
    void FormCreate() override { ++Created; }
    void FormShow() override { ++Shown; }
    void FormCloseQuery(bool& CanClose) override { CanClose = !RefuseClose; }
    void FormClose(TCloseAction& Action) override
    {
        ClosedWith.append(ModalResult());
        if (ModalResult() == mrOk && FailOnOk)
            throw std::runtime_error("Field 'MinPhoto' must have a value");
        if (ModalResult() == mrOk && NoneOnOk)
            Action = caNone;
    }
};

class DialogForm : public testing::Test {
protected:
    void SetUp() override { Application().SetTitle(QStringLiteral("Stormledger")); }
};

TEST_F(DialogForm, ButtonsSetTheModalResultAndCloseTheDialog)
{
    auto Dialog = MakeForm<TTestDialog>(nullptr);
    EXPECT_EQ(Dialog->Created, 1);
    QTimer::singleShot(0, Dialog.get(), [&] { Dialog->OkBtn->click(); });
    EXPECT_EQ(Dialog->ShowModal(), mrOk);
    EXPECT_EQ(Dialog->Shown, 1);
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Dialog->ClosedWith, (QList<TModalResult>{mrOk}));
}

TEST_F(DialogForm, RefusingCloseQueryKeepsTheDialogOpen)
{
    auto Dialog = MakeForm<TTestDialog>(nullptr);
    Dialog->RefuseClose = true;
    bool StillOpen = false;
    QTimer::singleShot(0, Dialog.get(), [&] {
        Dialog->OkBtn->click();
        StillOpen = Dialog->isVisible() && Dialog->ModalResult() == mrNone;
        Dialog->close();  // the close box too
        StillOpen = StillOpen && Dialog->isVisible();
        Dialog->RefuseClose = false;
        Dialog->CancelBtn->click();
    });
    EXPECT_EQ(Dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(StillOpen);
    EXPECT_EQ(Dialog->ClosedWith, (QList<TModalResult>{mrCancel}));
}

TEST_F(DialogForm, FailingCloseHandlerIsShownAndTheDialogStaysOpen)
{
    TExpectedPrompts Prompts;
    Prompts.ExpectError(QStringLiteral("Field 'MinPhoto' must have a value."));
    auto Dialog = MakeForm<TTestDialog>(nullptr);
    Dialog->FailOnOk = true;
    bool StillOpen = false;
    QTimer::singleShot(0, Dialog.get(), [&] {
        Dialog->OkBtn->click();
        StillOpen = Dialog->isVisible() && Dialog->ModalResult() == mrNone;
        Dialog->CancelBtn->click();
    });
    EXPECT_EQ(Dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(StillOpen);
    EXPECT_EQ(Dialog->ClosedWith, (QList<TModalResult>{mrOk, mrCancel}));
}

TEST_F(DialogForm, CloseActionNoneKeepsItOpen)
{
    auto Dialog = MakeForm<TTestDialog>(nullptr);
    Dialog->NoneOnOk = true;
    bool StillOpen = false;
    QTimer::singleShot(0, Dialog.get(), [&] {
        Dialog->OkBtn->click();
        StillOpen = Dialog->isVisible();
        Dialog->CancelBtn->click();
    });
    EXPECT_EQ(Dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(StillOpen);
}

TEST_F(DialogForm, EscapeCancelsAndEnterPressesTheDefaultButton)
{
    for (int Key : {Qt::Key_Escape, Qt::Key_Return}) {
        auto Dialog = MakeForm<TTestDialog>(nullptr);
        QTimer::singleShot(0, Dialog.get(), [&] {
            QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier);
            QApplication::sendEvent(Dialog.get(), &Press);
        });
        EXPECT_EQ(Dialog->ShowModal(), Key == Qt::Key_Escape ? mrCancel : mrOk);
    }
}

TEST_F(DialogForm, ADialogBorderHasOnlyACloseBoxAndKeepsItsSizeASizeableOneGrows)
{
    for (TFormBorderStyle Style : {bsDialog, bsSizeable}) {
        auto Dialog = MakeForm<TTestDialog>(nullptr);
        Dialog->SetBorderStyle(Style);
        Dialog->resize(300, 160);
        QSize Min, Max;
        Qt::WindowFlags Flags;
        QTimer::singleShot(0, Dialog.get(), [&] {
            Min = Dialog->minimumSize();
            Max = Dialog->maximumSize();
            Flags = Dialog->windowFlags();
            Dialog->CancelBtn->click();
        });
        Dialog->ShowModal();
        SCOPED_TRACE(Style == bsDialog ? "bsDialog" : "bsSizeable");
        EXPECT_TRUE(Flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(Flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        if (Style == bsDialog) {
            EXPECT_TRUE(Flags & Qt::CustomizeWindowHint) << "the buttons as listed, not the defaults";
            EXPECT_EQ(Min, QSize(300, 160));
            EXPECT_EQ(Max, QSize(300, 160));
        } else {
            EXPECT_NE(Min, Max);
        }
    }
}

}  // namespace
