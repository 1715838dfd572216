#include "platform/ui/MessageDlg.h"

#include "platform/ui/Application.h"
#include "platform/ui/ReplaceableService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace {

constexpr TMsgDlgBtn AllButtons[] = {mbYes, mbNo, mbOK, mbCancel, mbAll};

class TQtMessageService : public TMessageService {
public:
    TModalResult Show(const TMessagePrompt& Prompt) override
    {
        TModalResult EscapeResult = MsgDlgButtonResult(Prompt.EscapeButton);
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            // No window system yet (or any more): the text still gets out.
            std::fprintf(stderr, "%s: %s\n", qPrintable(Prompt.Caption), qPrintable(Prompt.Text));
            return EscapeResult;
        }
        TApplication::TIdleSuspension NoIdleWork;
        QMessageBox Box(IconOf(Prompt.Kind), Prompt.Caption, Prompt.Text, QMessageBox::NoButton,
                        QApplication::activeWindow());
        Box.setTextFormat(Qt::PlainText);
        for (TMsgDlgBtn B : AllButtons) {
            if (!Prompt.Buttons.Contains(B))
                continue;
            QAbstractButton* Button = Box.addButton(MsgDlgButtonText(B), RoleOf(B));
            Button->setProperty("modalResult", MsgDlgButtonResult(B));
            if (B == Prompt.DefaultButton)
                Box.setDefaultButton(qobject_cast<QPushButton*>(Button));
            if (B == Prompt.EscapeButton)
                Box.setEscapeButton(Button);
        }
        Box.exec();
        QAbstractButton* Clicked = Box.clickedButton();
        return Clicked ? Clicked->property("modalResult").toInt() : EscapeResult;
    }

private:
    static QMessageBox::Icon IconOf(TMsgDlgType Kind)
    {
        switch (Kind) {
        case mtWarning: return QMessageBox::Warning;
        case mtError: return QMessageBox::Critical;
        case mtInformation: return QMessageBox::Information;
        case mtConfirmation: return QMessageBox::Question;
        case mtCustom: break;
        }
        return QMessageBox::NoIcon;
    }

    static QMessageBox::ButtonRole RoleOf(TMsgDlgBtn B)
    {
        switch (B) {
        case mbYes: return QMessageBox::YesRole;
        case mbNo: return QMessageBox::NoRole;
        case mbOK: return QMessageBox::AcceptRole;
        case mbCancel: return QMessageBox::RejectRole;
        case mbAll: return QMessageBox::YesRole;
        }
        return QMessageBox::ActionRole;
    }
};

using TMessages = TReplaceableService<TMessageService, TQtMessageService>;

}  // namespace

TMessageService* SetMessageService(TMessageService* Service)
{
    return TMessages::Set(Service);
}

TMessageService& MessageService()
{
    return TMessages::Get();
}

QString MsgDlgCaption(TMsgDlgType DlgType)
{
    switch (DlgType) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtCustom: break;
    }
    return Application().Title();
}

QString MsgDlgButtonText(TMsgDlgBtn Button)
{
    switch (Button) {
    case mbYes: return QStringLiteral("&Yes");
    case mbNo: return QStringLiteral("&No");
    case mbOK: return QStringLiteral("OK");
    case mbCancel: return QStringLiteral("Cancel");
    case mbAll: return QStringLiteral("&All");
    }
    return {};
}

TModalResult MsgDlgButtonResult(TMsgDlgBtn Button)
{
    switch (Button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAll: return mrAll;
    }
    return mrNone;
}

TMessagePrompt MakeMessagePrompt(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    if (Buttons.Empty())
        Buttons = {mbOK};
    TMessagePrompt P;
    P.Caption = MsgDlgCaption(DlgType);
    P.Text = Msg;
    P.Kind = DlgType;
    P.Buttons = Buttons;
    P.DefaultButton = Buttons.Contains(mbOK) ? mbOK : Buttons.Contains(mbYes) ? mbYes : mbOK;
    if (!Buttons.Contains(P.DefaultButton))
        P.DefaultButton = Buttons.Contains(mbNo) ? mbNo : Buttons.Contains(mbCancel) ? mbCancel : mbAll;
    P.EscapeButton = Buttons.Contains(mbCancel) ? mbCancel : Buttons.Contains(mbNo) ? mbNo : mbOK;
    if (!Buttons.Contains(P.EscapeButton))
        P.EscapeButton = P.DefaultButton;
    return P;
}

TModalResult MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    return MessageService().Show(MakeMessagePrompt(Msg, DlgType, Buttons));
}
