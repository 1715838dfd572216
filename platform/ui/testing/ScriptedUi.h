#pragma once

// For test programs (they link GoogleTest): scripted message boxes and
// file dialogs whose problems fail the running test, and whose script left
// unconsumed fails it when the object goes.

#include "platform/ui/ScriptedFileDialogs.h"
#include "platform/ui/ScriptedMessages.h"

#include <gtest/gtest.h>

// Fails the running test on each problem of the script, and on each
// expected prompt or dialog still unconsumed when the script goes.
template <class TScripted> class TFailingScript : public TScripted {
public:
    explicit TFailingScript(const char* NeverShown) : FNeverShown(NeverShown)
    {
        this->OnProblem = [](const QString& Text) { ADD_FAILURE() << Text.toStdString(); };
    }
    ~TFailingScript() override
    {
        for (const QString& Left : this->Unconsumed())
            ADD_FAILURE() << FNeverShown << Left.toStdString();
    }

private:
    const char* FNeverShown;
};

class TExpectedPrompts : public TFailingScript<TScriptedMessages> {
public:
    TExpectedPrompts() : TFailingScript("prompt never shown: ") { }
};

class TExpectedFileDialogs : public TFailingScript<TScriptedFileDialogs> {
public:
    TExpectedFileDialogs() : TFailingScript("dialog never shown: ") { }
};
