#pragma once

#include "platform/ui/MessageDlg.h"
#include "platform/ui/ScriptProblems.h"

#include <QList>
#include <QStringList>
#include <functional>

// A message service for tests: it answers the prompts it was told to
// expect, in order, and reports every prompt it did not expect (answering
// it as Esc would). Installed for its lifetime.
class TScriptedMessages : public TMessageService, public TScriptProblems {
public:
    TScriptedMessages();
    ~TScriptedMessages() override;
    TScriptedMessages(const TScriptedMessages&) = delete;
    TScriptedMessages& operator=(const TScriptedMessages&) = delete;

    // The next prompt must be this one; it gets Answer.
    TScriptedMessages& Expect(TMsgDlgType Kind, const QString& Text, TMsgDlgButtons Buttons,
                              TModalResult Answer);
    // The next prompt must be the application's error box with this
    // message as shown (full stop included).
    TScriptedMessages& ExpectError(const QString& Text);

    const QList<TMessagePrompt>& Shown() const { return FShown; }
    // The expected prompts that have not been shown yet.
    QStringList Unconsumed() const;

    TModalResult Show(const TMessagePrompt& Prompt) override;

    static QString Describe(const TMessagePrompt& Prompt);

private:
    struct TExpected {
        TMessagePrompt Prompt;
        bool ErrorBox = false;
        TModalResult Answer = mrNone;
    };

    TMessageService* FPrevious;
    QList<TExpected> FScript;
    QList<TMessagePrompt> FShown;
};
