#include "lib/QVShell.h"

#include "lib/QVFile.h"
#include "platform/sys/Exception.h"

#include "tests/fixtures/ShellDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

class QVShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        FOldPath = qgetenv("PATH");
        FViewer = FDesk.Recorder(QStringLiteral("viewer"));
        FDesk.App(QStringLiteral("viewer.desktop"), QStringLiteral("\"%1\" %f").arg(FViewer));
        FDesk.Defaults(QStringLiteral("config"), {{"application/pdf", "viewer.desktop"}});
    }
    void TearDown() override { qputenv("PATH", FOldPath); }

    TShellDesktop FDesk;
    QByteArray FOldPath;
    QString FViewer;
};

}  // namespace

TEST_F(QVShell, OpenWaitsForTheProgram)
{
    // Blanks and shell characters in the name: one argument, untouched.
    const QString file
        = FDesk.Write(QStringLiteral("Smith, J. \"roof\" $(id) & `x`; 50%.pdf"), "%PDF-1.4 roof\n");
    QVShellExecute(nullptr, file, {}, QStringLiteral("open"), {}, {}, true);
    EXPECT_TRUE(FDesk.Done(QStringLiteral("viewer")));  // returned only after the program ended
    EXPECT_EQ(FDesk.Arguments(QStringLiteral("viewer")), QStringList{file});
}

TEST_F(QVShell, AttachmentCopyOpensAsItsStoredType)
{
    // The attachment commands: a temporary copy whose name says nothing, the
    // stored name as class file, and the copy deleted after the wait.
    QTemporaryDir tmp;
    const QString copy = GetTmpFileNamePath(tmp.path(), QStringLiteral("tmp"));
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 estimate\n");
    }
    QVShellExecute(nullptr, copy, QStringLiteral("Estimate 2.pdf"), QStringLiteral("open"), {}, {}, true);
    EXPECT_EQ(FDesk.Arguments(QStringLiteral("viewer")), QStringList{copy});
    EXPECT_EQ(FDesk.Content(QStringLiteral("viewer")), QByteArray("%PDF-1.4 estimate\n"));
    EXPECT_TRUE(QFile::remove(copy));
}

TEST_F(QVShell, WithoutWaitReturnsAtOnce)
{
    // The program cannot end before it is let go, which happens only after
    // the call has returned.
    const QString gated = FDesk.Recorder(QStringLiteral("gated"), true);
    FDesk.App(QStringLiteral("gated.desktop"), QStringLiteral("\"%1\" %f").arg(gated));
    FDesk.Defaults(QStringLiteral("config"), {{"application/pdf", "gated.desktop"}});
    const QString file = FDesk.Write(QStringLiteral("a.pdf"), "%PDF-1.4\n");
    QVShellExecute(nullptr, file, {}, QStringLiteral("open"), {}, {}, false);
    EXPECT_FALSE(FDesk.Done(QStringLiteral("gated")));
    FDesk.Open(QStringLiteral("gated"));
    EXPECT_TRUE(FDesk.WaitDone(QStringLiteral("gated")));
}

TEST_F(QVShell, ProgramHandingOverReturnsAtOnce)
{
    // A program that passes the file to a running copy of itself and ends.
    const QString handOver = FDesk.Write(QStringLiteral("bin/handover"), "#!/bin/sh\nexit 0\n", true);
    FDesk.App(QStringLiteral("handover.desktop"), QStringLiteral("\"%1\" %f").arg(handOver));
    FDesk.Defaults(QStringLiteral("config"), {{"application/pdf", "handover.desktop"}});
    QVShellExecute(nullptr, FDesk.Write(QStringLiteral("b.pdf"), "%PDF-1.4\n"), {}, QStringLiteral("open"),
                   {}, {}, true);
    SUCCEED();
}

TEST_F(QVShell, PrintThroughLp)
{
    const QString lp = FDesk.Recorder(QStringLiteral("lp"));
    const QString file = FDesk.Write(QStringLiteral("-d printer.pdf"), "%PDF-1.4\n");
    qputenv("PATH", QFile::encodeName(QFileInfo(lp).path()) + ":/usr/bin:/bin");
    QVShellExecute(nullptr, file, QStringLiteral("report.pdf"), QStringLiteral("print"), {}, {}, true);
    EXPECT_TRUE(FDesk.Done(QStringLiteral("lp")));
    EXPECT_EQ(FDesk.Arguments(QStringLiteral("lp")), (QStringList{"--", file}));

    qputenv("PATH", "/nonexistent");
    EXPECT_EQ(ErrorOf([&] { QVShellExecute(nullptr, file, {}, QStringLiteral("print"), {}, {}, true); }),
              QStringLiteral("QVShellExecute error 95: Operation not supported"));
}

TEST_F(QVShell, ProgramRunsInItsFolderWithParameters)
{
    const QString bcs = FDesk.Recorder(QStringLiteral("BCS.BAT"));
    QVShellExecute(nullptr, bcs, {}, QStringLiteral("open"), FDesk.Path(QStringLiteral("bin")),
                   QStringLiteral(" /d\"LOSS DATA\" /f\"0042\""), true);
    EXPECT_EQ(FDesk.Arguments(QStringLiteral("BCS.BAT")), (QStringList{"/dLOSS DATA", "/f0042"}));
    QFile pwd(FDesk.Path(QStringLiteral("BCS.BAT.pwd")));
    ASSERT_TRUE(pwd.open(QIODevice::ReadOnly));
    EXPECT_EQ(QFile::decodeName(pwd.readAll().trimmed()), FDesk.Path(QStringLiteral("bin")));
}

TEST_F(QVShell, ErrorTexts)
{
    const QString pdf = FDesk.Write(QStringLiteral("c.pdf"), "%PDF-1.4\n");
    const struct {
        QString file;
        QString classFile;
        QString verb;
        QString dir;
        const char* text;
    } cases[] = {
        {FDesk.Path(QStringLiteral("missing.pdf")),
         {},
         QStringLiteral("open"),
         {},
         "QVShellExecute error 2: No such file or directory"},
        {pdf,
         QStringLiteral("notes.zzqq"),
         QStringLiteral("open"),
         {},
         "QVShellExecute error 95: Operation not supported"},
        {pdf, {}, QStringLiteral("edit"), {}, "QVShellExecute error 95: Operation not supported"},
        {pdf,
         {},
         QStringLiteral("open"),
         FDesk.Path(QStringLiteral("no folder")),
         "QVShellExecute error 2: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " " + c.verb.toStdString());
        EXPECT_EQ(ErrorOf([&] { QVShellExecute(nullptr, c.file, c.classFile, c.verb, c.dir, {}, true); }),
                  QString::fromUtf8(c.text));
    }
    EXPECT_FALSE(FDesk.Done(QStringLiteral("viewer")));  // nothing was started
}

// --- the single-instance lock ---

namespace {

// Another start of this test program takes the lock under a name and
// answers Y or N on its standard output, then holds it until killed.
struct TOtherInstance {
    pid_t Pid = -1;
    int Reply = -1;

    explicit TOtherInstance(const QString& name)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const QByteArray env = "STORMLEDGER_QVMUTEX_CHILD=" + name.toUtf8();
        const QByteArray runtime = "XDG_RUNTIME_DIR=" + qgetenv("XDG_RUNTIME_DIR");
        Pid = fork();
        if (Pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            char* argv[] = {const_cast<char*>("other"), nullptr};
            char* envp[]
                = {const_cast<char*>(env.constData()), const_cast<char*>(runtime.constData()), nullptr};
            execve("/proc/self/exe", argv, envp);
            _exit(127);
        }
        close(fds[1]);
        Reply = fds[0];
    }
    ~TOtherInstance() { Kill(); }

    char Answer() const
    {
        char c = '?';
        return read(Reply, &c, 1) == 1 ? c : '?';
    }

    void Kill()
    {
        if (Pid <= 0)
            return;
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
        close(Reply);
        Pid = -1;
    }
};

[[maybe_unused]] const bool gOtherInstance = [] {
    const QByteArray name = qgetenv("STORMLEDGER_QVMUTEX_CHILD");
    if (name.isEmpty())
        return false;
    char answer = 'E';
    try {
        answer = QVMutex(QString::fromUtf8(name)) ? 'Y' : 'N';
    } catch (const Exception&) { }
    if (write(STDOUT_FILENO, &answer, 1) != 1)
        _exit(1);
    for (;;)
        pause();
}();

class QVMutexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FOld = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FRuntime.path()));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", FOld); }

    QTemporaryDir FRuntime;
    QByteArray FOld;
};

}  // namespace

TEST_F(QVMutexTest, OneInstanceOfAnExecutable)
{
    const QString exe = QStringLiteral("/opt/Storm Ledger/stormledger");
    {
        TOtherInstance first(exe);
        ASSERT_EQ(first.Answer(), 'Y');
        EXPECT_FALSE(QVMutex(exe));
        // A copy in another folder does not exclude it.
        EXPECT_TRUE(QVMutex(QStringLiteral("/opt/other/stormledger")));
        // The first one dies without any clean-up.
    }
    EXPECT_TRUE(QVMutex(exe));
    EXPECT_TRUE(QVMutex(exe));  // still ours
    TOtherInstance second(exe);
    EXPECT_EQ(second.Answer(), 'N');
}

TEST_F(QVMutexTest, BackslashesAreSlashes)
{
    TOtherInstance first(QStringLiteral("C:/Program Files/Stormledger/stormledger.exe"));
    ASSERT_EQ(first.Answer(), 'Y');
    EXPECT_FALSE(QVMutex(QStringLiteral("C:\\Program Files\\Stormledger\\stormledger.exe")));
    // No case folding.
    EXPECT_TRUE(QVMutex(QStringLiteral("c:\\program files\\stormledger\\stormledger.exe")));
}

TEST_F(QVMutexTest, LockThatCannotBeMadeIsAnError)
{
    // No usable runtime folder, and the private folder under the temporary
    // folder is taken by a plain file.
    qunsetenv("XDG_RUNTIME_DIR");
    QTemporaryDir tmp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    QFile blocker(tmp.filePath(QStringLiteral("stormledger-%1").arg(geteuid())));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        QVMutex(QStringLiteral("/opt/s/stormledger"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("QVMutex error 13: Permission denied"));
    }
    qputenv("TMPDIR", oldTmp);
}
