#pragma once

#include "platform/ui/FileDialogs.h"
#include "platform/ui/ScriptProblems.h"

#include <QList>
#include <QStringList>
#include <functional>

// A file dialog service for tests: it answers the dialogs it was told to
// expect, in order (by kind), keeps every request for the test to look
// at, and reports a dialog it did not expect (answering it with Cancel).
// Installed for its lifetime.
class TScriptedFileDialogs : public TFileDialogService, public TScriptProblems {
public:
    TScriptedFileDialogs();
    ~TScriptedFileDialogs() override;
    TScriptedFileDialogs(const TScriptedFileDialogs&) = delete;
    TScriptedFileDialogs& operator=(const TScriptedFileDialogs&) = delete;

    TScriptedFileDialogs& ExpectOpen(const QStringList& Files);
    TScriptedFileDialogs& ExpectSave(const QString& File);
    TScriptedFileDialogs& ExpectFolder(const QString& Folder);
    TScriptedFileDialogs& ExpectCancel(TFileDialogKind Kind);

    const QList<TFileDialogRequest>& Requests() const { return FRequests; }
    QStringList Unconsumed() const;

    TFileDialogResult Execute(const TFileDialogRequest& Request) override;

    static QString KindName(TFileDialogKind Kind);

private:
    struct TExpected {
        TFileDialogKind Kind;
        TFileDialogResult Result;
    };

    TFileDialogService* FPrevious;
    QList<TExpected> FScript;
    QList<TFileDialogRequest> FRequests;
};
