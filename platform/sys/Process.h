#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <sys/types.h>

// A program to start: never a shell string, always a program and its
// arguments.
struct TCommand {
    QString Program;  // a path, or a name looked up on PATH
    QStringList Arguments;  // argv[1..]
    QString Directory;  // working folder; empty: ours
};

// Finds a program name on PATH (a name with a slash is taken as it is).
// Empty when there is no executable file of that name.
QString FindProgram(const QString& name);

// A started child process that this process waits for.
class TProcess {
public:
    ~TProcess();
    TProcess(const TProcess&) = delete;
    TProcess& operator=(const TProcess&) = delete;

    // Starts the command. 0 and the process, or the errno of what failed:
    // the program not found or not executable, the folder missing, fork.
    static int Start(const TCommand& command, std::unique_ptr<TProcess>& process);

    // Starts the command as a process of its own that nobody waits for (it
    // is not left behind as a zombie of ours). 0 or the errno.
    static int StartDetached(const TCommand& command);

    pid_t Pid() const { return FPid; }

    // Blocks until the process ends, without running any event loop.
    // 0 or the errno of waitpid; ExitCode() holds the result.
    int Wait();

    // True when the process has ended (then reaped); does not block.
    bool Finished();

    // The exit status, or 128 + the signal that ended it; -1 while running.
    int ExitCode() const { return FExitCode; }

private:
    explicit TProcess(pid_t pid) : FPid(pid) { }
    void Reaped(int status);

    pid_t FPid;
    int FExitCode = -1;
    bool FReaped = false;
};
