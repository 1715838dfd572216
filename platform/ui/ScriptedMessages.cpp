#include "platform/ui/ScriptedMessages.h"

#include "platform/ui/Application.h"

namespace {

QString KindName(TMsgDlgType Kind)
{
    switch (Kind) {
    case mtWarning: return QStringLiteral("warning");
    case mtError: return QStringLiteral("error");
    case mtInformation: return QStringLiteral("information");
    case mtConfirmation: return QStringLiteral("confirmation");
    case mtCustom: break;
    }
    return QStringLiteral("custom");
}

QString ButtonsText(TMsgDlgButtons Buttons)
{
    QStringList Names;
    for (TMsgDlgBtn B : {mbYes, mbNo, mbOK, mbCancel, mbAll})
        if (Buttons.Contains(B))
            Names.append(MsgDlgButtonText(B));
    return Names.join(QStringLiteral(", "));
}

bool Offers(TMsgDlgButtons Buttons, TModalResult Answer)
{
    for (TMsgDlgBtn B : {mbYes, mbNo, mbOK, mbCancel, mbAll})
        if (Buttons.Contains(B) && MsgDlgButtonResult(B) == Answer)
            return true;
    return false;
}

}  // namespace

TScriptedMessages::TScriptedMessages() : FPrevious(SetMessageService(this))
{ }

TScriptedMessages::~TScriptedMessages()
{
    SetMessageService(FPrevious);
}

TScriptedMessages& TScriptedMessages::Expect(TMsgDlgType Kind, const QString& Text, TMsgDlgButtons Buttons,
                                             TModalResult Answer)
{
    TExpected E;
    E.Prompt = MakeMessagePrompt(Text, Kind, Buttons);
    E.Answer = Answer;
    if (!Offers(E.Prompt.Buttons, Answer))
        Problem(
            QStringLiteral("scripted answer %1 is not a button of: %2").arg(Answer).arg(Describe(E.Prompt)));
    FScript.append(E);
    return *this;
}

TScriptedMessages& TScriptedMessages::ExpectError(const QString& Text)
{
    TExpected E;
    E.Prompt = MakeMessagePrompt(Text, mtError, {mbOK});
    E.ErrorBox = true;
    E.Answer = mrOk;
    FScript.append(E);
    return *this;
}

QString TScriptedMessages::Describe(const TMessagePrompt& Prompt)
{
    return QStringLiteral("%1 box \"%2\" titled \"%3\" [%4]")
        .arg(KindName(Prompt.Kind), Prompt.Text, Prompt.Caption, ButtonsText(Prompt.Buttons));
}

QStringList TScriptedMessages::Unconsumed() const
{
    QStringList Result;
    for (const TExpected& E : FScript)
        Result.append(Describe(E.Prompt));
    return Result;
}

TModalResult TScriptedMessages::Show(const TMessagePrompt& Prompt)
{
    FShown.append(Prompt);
    TModalResult EscapeAnswer = MsgDlgButtonResult(Prompt.EscapeButton);
    if (FScript.isEmpty()) {
        Problem(QStringLiteral("unexpected ") + Describe(Prompt));
        return EscapeAnswer;
    }
    TExpected E = FScript.takeFirst();
    // The error box carries the application's title, the others their kind's.
    QString Caption = E.ErrorBox ? Application().Title() : E.Prompt.Caption;
    if (Prompt.Kind != E.Prompt.Kind || Prompt.Text != E.Prompt.Text || !(Prompt.Buttons == E.Prompt.Buttons)
        || Prompt.Caption != Caption) {
        E.Prompt.Caption = Caption;
        Problem(QStringLiteral("expected ") + Describe(E.Prompt) + QStringLiteral(" but got ")
                + Describe(Prompt));
        return EscapeAnswer;
    }
    return E.Answer;
}
