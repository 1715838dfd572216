#include "platform/sys/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

QString Script(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
    const QString file = dir.filePath(name);
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n" + body);
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return file;
}

QByteArray Read(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(Process, ArgumentsArriveUntouched)
{
    // Nothing goes through a shell: every argument arrives as it was given.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("args"));
    const QString script
        = Script(dir, QStringLiteral("rec"), "out=\"$1\"; shift; printf '%s\\0' \"$@\" > \"$out\"\n");
    const QStringList args = {QStringLiteral("two words"),
                              QStringLiteral("$(touch pwned)"),
                              QStringLiteral("a;b|c&d"),
                              QStringLiteral("'q' \"dq\""),
                              QStringLiteral("*"),
                              QStringLiteral("-n"),
                              QString(),
                              QString::fromUtf8("\u00e9t\u00e9")};
    std::unique_ptr<TProcess> p;
    ASSERT_EQ(TProcess::Start({script, QStringList{out} + args, dir.path()}, p), 0);
    ASSERT_EQ(p->Wait(), 0);
    EXPECT_EQ(p->ExitCode(), 0);
    QByteArray expected;
    for (const QString& a : args)
        expected += QFile::encodeName(a) + '\0';
    EXPECT_EQ(Read(out), expected);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("pwned"))));
}

TEST(Process, WorkingFolderStdinAndExitCode)
{
    QTemporaryDir dir;
    QDir().mkdir(dir.filePath(QStringLiteral("work dir")));
    const QString script = Script(dir, QStringLiteral("s"), "pwd > \"$1\"; cat > \"$1.in\"; exit 7\n");
    std::unique_ptr<TProcess> p;
    ASSERT_EQ(
        TProcess::Start(
            {script, {dir.filePath(QStringLiteral("out"))}, dir.filePath(QStringLiteral("work dir"))}, p),
        0);
    ASSERT_EQ(p->Wait(), 0);
    EXPECT_EQ(p->ExitCode(), 7);
    EXPECT_EQ(Read(dir.filePath(QStringLiteral("out"))).trimmed(),
              QFile::encodeName(dir.filePath(QStringLiteral("work dir"))));
    EXPECT_EQ(Read(dir.filePath(QStringLiteral("out.in"))), QByteArray());  // stdin is empty, not ours
}

TEST(Process, RelativeProgramWithAnotherFolder)
{
    QTemporaryDir dir;
    QDir().mkdir(dir.filePath(QStringLiteral("elsewhere")));
    Script(dir, QStringLiteral("rel"), "pwd > \"$1\"\n");
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    std::unique_ptr<TProcess> p;
    const int error = TProcess::Start({QStringLiteral("./rel"),
                                       {dir.filePath(QStringLiteral("out"))},
                                       dir.filePath(QStringLiteral("elsewhere"))},
                                      p);
    QDir::setCurrent(cwd);
    ASSERT_EQ(error, 0);
    ASSERT_EQ(p->Wait(), 0);
    EXPECT_EQ(p->ExitCode(), 0);
    EXPECT_TRUE(Read(dir.filePath(QStringLiteral("out"))).trimmed().endsWith("/elsewhere"));
}

TEST(Process, StartErrors)
{
    QTemporaryDir dir;
    std::unique_ptr<TProcess> p;
    EXPECT_EQ(TProcess::Start({QStringLiteral("no-such-program-here"), {}, {}}, p), ENOENT);
    EXPECT_EQ(TProcess::Start({dir.filePath(QStringLiteral("missing")), {}, {}}, p), ENOENT);
    QFile plain(dir.filePath(QStringLiteral("plain")));
    plain.open(QIODevice::WriteOnly);
    plain.close();
    EXPECT_EQ(TProcess::Start({plain.fileName(), {}, {}}, p), EACCES);
    EXPECT_EQ(TProcess::Start({QStringLiteral("true"), {}, dir.filePath(QStringLiteral("no folder"))}, p),
              ENOENT);
    // An executable that the kernel cannot run is reported by exec itself.
    const QString bad = dir.filePath(QStringLiteral("bad"));
    QFile b(bad);
    b.open(QIODevice::WriteOnly);
    b.write("\x7f"
            "ELF garbage");
    b.setPermissions(b.permissions() | QFileDevice::ExeOwner);
    b.close();
    EXPECT_EQ(TProcess::Start({bad, {}, {}}, p), ENOEXEC);
    EXPECT_FALSE(p);
    EXPECT_EQ(TProcess::StartDetached({QStringLiteral("no-such-program-here"), {}, {}}), ENOENT);
}

TEST(Process, FinishedPollsAndSignalsAreReported)
{
    QTemporaryDir dir;
    const QString gate = dir.filePath(QStringLiteral("go"));
    const QString script = Script(dir, QStringLiteral("w"), "while [ ! -e \"$1\" ]; do sleep 0.02; done\n");
    std::unique_ptr<TProcess> p;
    ASSERT_EQ(TProcess::Start({script, {gate}, {}}, p), 0);
    EXPECT_FALSE(p->Finished());
    EXPECT_EQ(p->ExitCode(), -1);
    QFile(gate).open(QIODevice::WriteOnly);
    ASSERT_EQ(p->Wait(), 0);
    EXPECT_TRUE(p->Finished());
    EXPECT_EQ(p->ExitCode(), 0);

    ASSERT_EQ(TProcess::Start({QStringLiteral("sleep"), {QStringLiteral("30")}, {}}, p), 0);
    kill(p->Pid(), SIGTERM);
    ASSERT_EQ(p->Wait(), 0);
    EXPECT_EQ(p->ExitCode(), 128 + SIGTERM);
}

TEST(Process, DetachedLeavesNoChildBehind)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_EQ(TProcess::StartDetached({Script(dir, QStringLiteral("d"), "echo ran > \"$1\"\n"), {out}, {}}),
              0);
    // Not our child: there is nothing to reap.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    for (int i = 0; i < 500 && Read(out).isEmpty(); ++i)
        usleep(10000);
    EXPECT_EQ(Read(out), QByteArray("ran\n"));
}

TEST(Process, FindProgramUsesAbsolutePathEntriesOnly)
{
    QTemporaryDir dir;
    Script(dir, QStringLiteral("tool"), "true\n");
    const QByteArray old = qgetenv("PATH");
    qputenv("PATH", ":.:relative:" + QFile::encodeName(dir.path()));
    EXPECT_EQ(FindProgram(QStringLiteral("tool")), dir.filePath(QStringLiteral("tool")));
    EXPECT_TRUE(FindProgram(QStringLiteral("missing-tool")).isEmpty());
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    qputenv("PATH", ":/nonexistent");
    EXPECT_TRUE(FindProgram(QStringLiteral("tool")).isEmpty());  // not from the current folder
    QDir::setCurrent(cwd);
    qputenv("PATH", old);
    EXPECT_EQ(FindProgram(QStringLiteral("/bin/sh")), QStringLiteral("/bin/sh"));
}
