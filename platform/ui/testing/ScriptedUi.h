#pragma once

// For test programs (they link GoogleTest): scripted message boxes and
// file dialogs whose problems fail the running test, and whose script left
// unconsumed fails it when the object goes.

#include "platform/ui/ScriptedFileDialogs.h"
#include "platform/ui/ScriptedMessages.h"

#include <gtest/gtest.h>

class TExpectedPrompts : public TScriptedMessages {
public:
    TExpectedPrompts()
    {
        OnProblem = [](const QString& Text) { ADD_FAILURE() << Text.toStdString(); };
    }
    ~TExpectedPrompts() override
    {
        for (const QString& Left : Unconsumed())
            ADD_FAILURE() << "prompt never shown: " << Left.toStdString();
    }
};

class TExpectedFileDialogs : public TScriptedFileDialogs {
public:
    TExpectedFileDialogs()
    {
        OnProblem = [](const QString& Text) { ADD_FAILURE() << Text.toStdString(); };
    }
    ~TExpectedFileDialogs() override
    {
        for (const QString& Left : Unconsumed())
            ADD_FAILURE() << "dialog never shown: " << Left.toStdString();
    }
};
