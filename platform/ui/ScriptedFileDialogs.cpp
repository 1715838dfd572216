#include "platform/ui/ScriptedFileDialogs.h"

TScriptedFileDialogs::TScriptedFileDialogs() : FPrevious(SetFileDialogService(this))
{ }

TScriptedFileDialogs::~TScriptedFileDialogs()
{
    SetFileDialogService(FPrevious);
}

TScriptedFileDialogs& TScriptedFileDialogs::ExpectOpen(const QStringList& Files)
{
    FScript.append({fdOpen, {true, Files}});
    return *this;
}

TScriptedFileDialogs& TScriptedFileDialogs::ExpectSave(const QString& File)
{
    FScript.append({fdSave, {true, {File}}});
    return *this;
}

TScriptedFileDialogs& TScriptedFileDialogs::ExpectFolder(const QString& Folder)
{
    FScript.append({fdFolder, {true, {Folder}}});
    return *this;
}

TScriptedFileDialogs& TScriptedFileDialogs::ExpectCancel(TFileDialogKind Kind)
{
    FScript.append({Kind, {false, {}}});
    return *this;
}

QString TScriptedFileDialogs::KindName(TFileDialogKind Kind)
{
    switch (Kind) {
    case fdOpen: return QStringLiteral("open dialog");
    case fdSave: return QStringLiteral("save dialog");
    case fdFolder: return QStringLiteral("folder picker");
    }
    return {};
}

QStringList TScriptedFileDialogs::Unconsumed() const
{
    QStringList Result;
    for (const TExpected& E : FScript)
        Result.append(KindName(E.Kind));
    return Result;
}

TFileDialogResult TScriptedFileDialogs::Execute(const TFileDialogRequest& Request)
{
    FRequests.append(Request);
    if (FScript.isEmpty()) {
        Problem(QStringLiteral("unexpected ") + KindName(Request.Kind));
        return {};
    }
    TExpected E = FScript.takeFirst();
    if (E.Kind != Request.Kind) {
        Problem(QStringLiteral("expected ") + KindName(E.Kind) + QStringLiteral(" but got ")
                + KindName(Request.Kind));
        return {};
    }
    return E.Result;
}
