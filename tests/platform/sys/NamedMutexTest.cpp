#include "platform/sys/NamedMutex.h"
#include "platform/sys/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Points $XDG_RUNTIME_DIR at a private temporary folder for one test.
class NamedMutex : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FOld = qgetenv("XDG_RUNTIME_DIR");
        FWasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FDir.path()));
    }
    void TearDown() override
    {
        if (FWasSet)
            qputenv("XDG_RUNTIME_DIR", FOld);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    QTemporaryDir FDir;
    QByteArray FOld;
    bool FWasSet = false;
};

// A child process (this test program again, started fresh) that takes the
// lock, answers through a pipe and then holds it until killed, or, when
// leaving, starts a long-running program and exits.
struct TChild {
    pid_t Pid = -1;
    int Reply = -1;

    static TChild Take(const QString& name, bool startAndLeave = false)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return {};
        const QByteArray env
            = "STORMLEDGER_MUTEX_CHILD=" + QByteArray(startAndLeave ? "leave:" : "hold:") + name.toUtf8();
        const QByteArray runtime = "XDG_RUNTIME_DIR=" + qgetenv("XDG_RUNTIME_DIR");
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            dup2(fds[1], STDOUT_FILENO);
            char* argv[] = {const_cast<char*>("child"), nullptr};
            char* envp[] = {const_cast<char*>(env.constData()), const_cast<char*>(runtime.constData()),
                            const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
            execve("/proc/self/exe", argv, envp);
            _exit(127);
        }
        close(fds[1]);
        return {pid, fds[0]};
    }

    char Answer() const
    {
        char c = '?';
        return read(Reply, &c, 1) == 1 ? c : '?';
    }

    int KillAndReap(int signal = SIGKILL)
    {
        if (signal)
            kill(Pid, signal);
        int status = 0;
        waitpid(Pid, &status, 0);
        close(Reply);
        return status;
    }
};

// The child's side, run before the tests when the variable is set.
[[maybe_unused]] const bool gChild = [] {
    const QByteArray request = qgetenv("STORMLEDGER_MUTEX_CHILD");
    if (request.isEmpty())
        return false;
    const bool leave = request.startsWith("leave:");
    bool owned = false;
    const int error = SysTakeNamedMutex(QString::fromUtf8(request.mid(request.indexOf(':') + 1)), owned);
    char answer = error ? 'E' : owned ? 'Y' : 'N';
    if (leave && owned && TProcess::StartDetached({QStringLiteral("sleep"), {QStringLiteral("5")}, {}}) != 0)
        answer = 'S';
    if (write(STDOUT_FILENO, &answer, 1) != 1 || leave)
        _exit(0);
    for (;;)
        pause();
}();

}  // namespace

TEST_F(NamedMutex, SecondProcessIsRefusedUntilTheFirstEnds)
{
    const QString name = QStringLiteral("/opt/storm ledger/bin/stormledger");
    TChild first = TChild::Take(name);
    ASSERT_EQ(first.Answer(), 'Y');

    bool owned = true;
    EXPECT_EQ(SysTakeNamedMutex(name, owned), 0);
    EXPECT_FALSE(owned);

    // Another name (another copy of the program) is independent.
    EXPECT_EQ(SysTakeNamedMutex(name + QStringLiteral("2"), owned), 0);
    EXPECT_TRUE(owned);

    // The holder is killed outright: the kernel lets go of the lock.
    first.KillAndReap(SIGKILL);
    EXPECT_EQ(SysTakeNamedMutex(name, owned), 0);
    EXPECT_TRUE(owned);

    // Now this process holds it: a child is refused, and asking again here
    // keeps it.
    TChild second = TChild::Take(name);
    EXPECT_EQ(second.Answer(), 'N');
    second.KillAndReap();
    EXPECT_EQ(SysTakeNamedMutex(name, owned), 0);
    EXPECT_TRUE(owned);
}

TEST_F(NamedMutex, StartedProgramsDoNotInheritTheLock)
{
    const QString name = QStringLiteral("/usr/local/bin/stormledger-inherit");
    TChild holder = TChild::Take(name, true);
    ASSERT_EQ(holder.Answer(), 'Y');
    holder.KillAndReap(0);  // it exits by itself; its "sleep 5" lives on
    bool owned = false;
    EXPECT_EQ(SysTakeNamedMutex(name, owned), 0);
    EXPECT_TRUE(owned);
}

TEST_F(NamedMutex, LockFileNameIsSafe)
{
    const struct {
        const char* a;
        const char* b;
    } pairs[] = {
        {"/a/b/stormledger", "/a/b_stormledger"},
        {"/x/../../etc/passwd", "/x/__/__/etc/passwd"},
        {"/same", "/SAME"},
    };
    for (const auto& p : pairs) {
        const QString a = NamedMutexFile(QString::fromUtf8(p.a));
        const QString b = NamedMutexFile(QString::fromUtf8(p.b));
        SCOPED_TRACE(p.a);
        EXPECT_NE(a, b);
        EXPECT_EQ(QFileInfo(a).path(), FDir.path());
        EXPECT_FALSE(QFileInfo(a).fileName().contains(QStringLiteral("..")));
    }
    EXPECT_EQ(NamedMutexFile(QStringLiteral("/p")), NamedMutexFile(QStringLiteral("/p")));

    bool owned = false;
    const QString name = QStringLiteral("/opt/x/stormledger");
    ASSERT_EQ(SysTakeNamedMutex(name, owned), 0);
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(NamedMutexFile(name)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(NamedMutex, SharedRuntimeFolderIsNotTrusted)
{
    // A runtime folder others may write to is not used; the private folder
    // under the temporary folder is.
    QTemporaryDir open;
    ASSERT_EQ(chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open.path()));
    QTemporaryDir tmp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString file = NamedMutexFile(QStringLiteral("/opt/y/stormledger"));
    EXPECT_EQ(QFileInfo(file).path(), tmp.path() + QStringLiteral("/stormledger-%1").arg(geteuid()));
    bool owned = false;
    EXPECT_EQ(SysTakeNamedMutex(QStringLiteral("/opt/y/stormledger"), owned), 0);
    EXPECT_TRUE(owned);
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(QFileInfo(file).path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // That folder made open to others (or not ours) is refused, not used.
    ASSERT_EQ(chmod(QFile::encodeName(QFileInfo(file).path()).constData(), 0777), 0);
    EXPECT_EQ(SysTakeNamedMutex(QStringLiteral("/opt/z/stormledger"), owned), EACCES);
    qputenv("TMPDIR", oldTmp);
}
