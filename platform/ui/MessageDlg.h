#pragma once

#include "platform/ui/ModalResult.h"

#include <QString>
#include <initializer_list>

// Icon kinds of the standard message box; each gives the box its title.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons, in the order the box shows them.
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAll };

// A set of buttons: MessageDlg(Text, mtConfirmation, {mbOK, mbCancel}).
class TMsgDlgButtons {
public:
    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> Buttons)
    {
        for (TMsgDlgBtn B : Buttons)
            FBits |= Bit(B);
    }
    constexpr bool Contains(TMsgDlgBtn B) const { return (FBits & Bit(B)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr bool operator==(const TMsgDlgButtons&) const = default;

private:
    static constexpr unsigned Bit(TMsgDlgBtn B) { return 1u << unsigned(B); }
    unsigned FBits = 0;
};

// One prompt as it is put to the user.
struct TMessagePrompt {
    QString Caption;
    QString Text;
    TMsgDlgType Kind = mtInformation;
    TMsgDlgButtons Buttons;
    TMsgDlgBtn DefaultButton = mbOK;  // Enter
    TMsgDlgBtn EscapeButton = mbOK;  // Esc and the close box
};

// What shows the prompts. The program uses the Qt message box; a test
// installs a scripted one.
class TMessageService {
public:
    virtual ~TMessageService() = default;
    virtual TModalResult Show(const TMessagePrompt& Prompt) = 0;
};

// The service in use; nullptr restores the Qt message box. Returns the
// service that was in use before.
TMessageService* SetMessageService(TMessageService* Service);
TMessageService& MessageService();

// Shows the standard message box and returns the modal result of the
// button pressed. Enter presses OK, else Yes; Esc presses Cancel, else No,
// else OK.
TModalResult MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);

// The parts MessageDlg derives from its arguments.
QString MsgDlgCaption(TMsgDlgType DlgType);
QString MsgDlgButtonText(TMsgDlgBtn Button);
TModalResult MsgDlgButtonResult(TMsgDlgBtn Button);
TMessagePrompt MakeMessagePrompt(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
