#include "exchange/BCSInterface.h"

#include "platform/sys/CommandLine.h"
#include "platform/sys/Process.h"
#include "platform/sys/ShellVerb.h"
#include "platform/sys/SysError.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <memory>

namespace {

// How often the wait looks at the started process; between two looks the
// event loop serves painting and everything else, and the processor rests.
constexpr int PollMilliseconds = 20;

void WaitServingEvents(TProcess& Process)
{
    if (Process.Finished())
        return;
    QEventLoop Loop;
    QTimer Timer;
    Timer.setInterval(PollMilliseconds);
    QObject::connect(&Timer, &QTimer::timeout, &Loop, [&] {
        if (Process.Finished())
            Loop.quit();
    });
    Timer.start();
    Loop.exec();
}

}  // namespace

void XShellExecute(QWidget*, const QString& FileName, const QString& ClassFile, const QString& Verb,
                   const QString& Directory, const QString& Params, bool Wait)
{
    TCommand Command;
    int Error = ShellCommand(Verb, FileName, ClassFile, Directory, Params, Command);
    if (Error == 0 && Command.Program != QFileInfo(FileName).absoluteFilePath())
        // A document's program gets the parameters after the file, as the
        // shell passes them on to a batch file.
        Command.Arguments += SplitCommandLine(Params);
    std::unique_ptr<TProcess> Process;
    if (Error == 0)
        Error = Wait ? TProcess::Start(Command, Process) : TProcess::StartDetached(Command);
    if (Error != 0)
        RaiseSysError(QStringLiteral("XShellExecute error "), Error);
    if (Process)
        WaitServingEvents(*Process);
}
