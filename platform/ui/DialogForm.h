#pragma once

#include "platform/ui/FormTypes.h"
#include "platform/ui/ModalResult.h"

#include <QDialog>

class QAbstractButton;
class QHBoxLayout;
class QPushButton;

// A modal dialog. Setting ModalResult (a button bound to a result, Esc or
// the close box give mrCancel) asks the close query and the close handler;
// a refusal, or an error in either (shown in the error box), keeps the
// dialog open with ModalResult back at mrNone.
class TDialogForm : public QDialog {
    Q_OBJECT

public:
    explicit TDialogForm(QWidget* Owner);

    void AfterConstruction();

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& Caption) { setWindowTitle(Caption); }

    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Result);

    // Pressing Button sets ModalResult to Result. A Default button is
    // pressed by Enter.
    void BindButton(QAbstractButton* Button, TModalResult Result, bool Default = false);

    // Makes the dialog's "OK" (named OkName, default, mrOk) and "Cancel"
    // (CancelBtn, mrCancel) buttons and returns the right-aligned row holding
    // them; the caller places the row.
    QHBoxLayout* OkCancelButtons(QPushButton*& OkBtn, QPushButton*& CancelBtn,
                                 const QString& OkName = QStringLiteral("OkBtn"));

    void CenterOnScreen();
    // The width a window needs for the window manager to write Caption
    // whole in its title bar, beside its own boxes.
    static int CaptionWidth(const QString& Caption);

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Style);

    void done(int Result) override;
    void accept() override { SetModalResult(mrOk); }
    void reject() override { SetModalResult(mrCancel); }

protected:
    virtual void FormCreate() { }
    virtual void FormShow() { }
    virtual void FormCloseQuery(bool& CanClose) { (void)CanClose; }
    virtual void FormClose(TCloseAction& Action) { (void)Action; }

    void showEvent(QShowEvent* Event) override;

private:
    void WidenForCaption();

    TModalResult FModalResult = mrNone;
    TFormBorderStyle FBorderStyle = bsSizeable;
};
