#include "lib/QVShell.h"

#include "platform/sys/NamedMutex.h"
#include "platform/sys/ShellVerb.h"
#include "platform/sys/SysError.h"

void QVShellExecute(QWidget*, const QString& FileName, const QString& ClassFile, const QString& Verb,
                    const QString& Directory, const QString& Params, bool Wait)
{
    std::unique_ptr<TProcess> process;
    if (const int error = ShellStart(Verb, FileName, ClassFile, Directory, Params, Wait, process))
        RaiseSysError(QStringLiteral("QVShellExecute error "), error);
    // A failed wait has nothing left to wait for; the caller goes on either way.
    if (process)
        process->Wait();
}

bool QVMutex(const QString& Name)
{
    QString name = Name;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    bool owned = false;
    if (const int error = SysTakeNamedMutex(name, owned))
        RaiseSysError(QStringLiteral("QVMutex error "), error);
    return owned;
}
