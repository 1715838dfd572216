#include "platform/sys/Process.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

bool IsExecutableFile(const QByteArray& path)
{
    struct stat st;
    return stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && access(path.constData(), X_OK) == 0;
}

// Everything the child needs, prepared before fork: after fork only
// async-signal-safe calls are allowed.
struct TPrepared {
    QByteArray Path;
    QByteArray Directory;
    std::vector<QByteArray> Args;
    std::vector<char*> Argv;
};

int Prepare(const TCommand& command, TPrepared& p)
{
    const QString program = FindProgram(command.Program);
    if (program.isEmpty()) {
        const QByteArray given = QFile::encodeName(command.Program);
        // A named file that exists but cannot run is "permission denied".
        return command.Program.contains(QLatin1Char('/')) && access(given.constData(), F_OK) == 0 ? EACCES
                                                                                                  : ENOENT;
    }
    // Absolute, since the child changes folder before it runs the program.
    p.Path = QFile::encodeName(QFileInfo(program).absoluteFilePath());
    p.Directory = QFile::encodeName(command.Directory);
    p.Args.push_back(QFile::encodeName(command.Program));
    for (const QString& a : command.Arguments)
        p.Args.push_back(QFile::encodeName(a));
    for (QByteArray& a : p.Args)
        p.Argv.push_back(a.data());
    p.Argv.push_back(nullptr);
    return 0;
}

void WriteError(int fd, int error)
{
    while (write(fd, &error, sizeof error) < 0 && errno == EINTR) { }
}

// In the child: set up and exec; on failure report errno through fd.
[[noreturn]] void Exec(const TPrepared& p, int fd)
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // An ignored SIGPIPE would be inherited across exec.
    signal(SIGPIPE, SIG_DFL);
    // Nothing of ours but the standard handles goes to the program (the
    // error pipe is close-on-exec already). Old kernels lack the call; the
    // descriptors we open are close-on-exec anyway.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    if (!p.Directory.isEmpty() && chdir(p.Directory.constData()) != 0) {
        WriteError(fd, errno);
        _exit(127);
    }
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0 && null != STDIN_FILENO) {
        dup2(null, STDIN_FILENO);
        close(null);
    }
    execve(p.Path.constData(), p.Argv.data(), environ);
    WriteError(fd, errno);
    _exit(127);
}

// The child's report: 0 when exec succeeded (the pipe closed empty).
int ReadError(int fd)
{
    int error = 0;
    ssize_t n;
    while ((n = read(fd, &error, sizeof error)) < 0 && errno == EINTR) { }
    return n == sizeof error ? error : 0;
}

int Spawn(const TCommand& command, bool detached, pid_t& pid)
{
    TPrepared p;
    if (const int error = Prepare(command, p))
        return error;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return errno;
    pid = fork();
    if (pid < 0) {
        const int error = errno;
        close(pipeFds[0]);
        close(pipeFds[1]);
        return error;
    }
    if (pid == 0) {
        close(pipeFds[0]);
        if (detached) {
            setsid();
            const pid_t grandchild = fork();
            if (grandchild < 0) {
                WriteError(pipeFds[1], errno);
                _exit(127);
            }
            if (grandchild > 0)
                _exit(0);
        }
        Exec(p, pipeFds[1]);
    }
    close(pipeFds[1]);
    const int error = ReadError(pipeFds[0]);
    close(pipeFds[0]);
    if (detached || error) {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    }
    return error;
}

}  // namespace

QString FindProgram(const QString& name)
{
    if (name.isEmpty())
        return {};
    if (name.contains(QLatin1Char('/')))
        return IsExecutableFile(QFile::encodeName(name)) ? name : QString();
    QString path = qEnvironmentVariable("PATH");
    if (path.isEmpty())
        path = QStringLiteral("/usr/local/bin:/usr/bin:/bin");
    for (const QString& dir : path.split(QLatin1Char(':'))) {
        // An empty entry is the current folder; we do not run programs from
        // wherever we happen to be.
        if (dir.isEmpty() || !dir.startsWith(QLatin1Char('/')))
            continue;
        const QString candidate = dir + QLatin1Char('/') + name;
        if (IsExecutableFile(QFile::encodeName(candidate)))
            return candidate;
    }
    return {};
}

TProcess::~TProcess()
{
    // Reap it if it is done; a running process is left to run.
    if (!FReaped)
        Finished();
}

int TProcess::Start(const TCommand& command, std::unique_ptr<TProcess>& process)
{
    pid_t pid = -1;
    if (const int error = Spawn(command, false, pid))
        return error;
    process.reset(new TProcess(pid));
    return 0;
}

int TProcess::StartDetached(const TCommand& command)
{
    pid_t pid = -1;
    return Spawn(command, true, pid);
}

void TProcess::Reaped(int status)
{
    FReaped = true;
    FExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

int TProcess::Wait()
{
    if (FReaped)
        return 0;
    int status;
    pid_t r;
    while ((r = waitpid(FPid, &status, 0)) < 0 && errno == EINTR) { }
    if (r < 0) {
        const int error = errno;
        FReaped = true;  // nothing left to wait for
        return error;
    }
    Reaped(status);
    return 0;
}

bool TProcess::Finished()
{
    if (FReaped)
        return true;
    int status;
    const pid_t r = waitpid(FPid, &status, WNOHANG);
    if (r == FPid)
        Reaped(status);
    else if (r < 0 && errno != EINTR)
        FReaped = true;
    return FReaped;
}
