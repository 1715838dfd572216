#include "platform/sys/Exception.h"
#include "platform/sys/SysError.h"
#include "platform/sys/SysFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets or clears an environment variable for one scope.
class TEnv {
public:
    TEnv(const char* name, const char* value)
        : FName(name), FWasSet(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~TEnv()
    {
        if (FWasSet)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    const char* FName;
    bool FWasSet;
    QByteArray FOld;
};

mode_t ModeOf(const QString& file)
{
    struct stat st;
    return stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

TEST(SysError, TextIsPrefixCodeAndMessage)
{
    EXPECT_EQ(SysErrorText(QStringLiteral("GetTmpFileName GetTempPath error "), ENOENT),
              QStringLiteral("GetTmpFileName GetTempPath error 2: No such file or directory"));
    EXPECT_EQ(SysErrorMessage(EACCES), QStringLiteral("Permission denied"));
    try {
        RaiseSysError(QStringLiteral("QVMutex error "), EACCES);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("QVMutex error 13: Permission denied"));
        EXPECT_STREQ(e.what(), "QVMutex error 13: Permission denied");
    }
}

TEST(SysFiles, ExecutablePathAndFolder)
{
    const QString exe = ExecutablePath();
    EXPECT_TRUE(exe.startsWith(QLatin1Char('/')));
    EXPECT_EQ(exe, QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    EXPECT_EQ(ExecutableFolder(), QFileInfo(exe).path() + QLatin1Char('/'));
}

TEST(SysFiles, CreateDirMakesOneLevel)
{
    QTemporaryDir dir;
    const QString one = dir.filePath(QStringLiteral("Outbox"));
    EXPECT_FALSE(DirectoryExists(one));
    EXPECT_EQ(SysCreateDir(one), 0);
    EXPECT_TRUE(DirectoryExists(one));
    EXPECT_EQ(SysCreateDir(one), EEXIST);
    EXPECT_EQ(SysCreateDir(dir.filePath(QStringLiteral("a/b"))), ENOENT);
    EXPECT_FALSE(DirectoryExists(dir.filePath(QStringLiteral("a"))));
    EXPECT_FALSE(DirectoryExists(QString()));
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    EXPECT_FALSE(DirectoryExists(plain.fileName()));
}

TEST(SysFiles, TempFolderFromTmpdir)
{
    const struct {
        const char* tmpdir;
        const char* folder;
    } cases[] = {
        {nullptr, "/tmp/"},        {"", "/tmp/"}, {"/var/tmp", "/var/tmp/"}, {"/var/tmp/", "/var/tmp/"},
        {"relative/dir", "/tmp/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tmpdir ? c.tmpdir : "(unset)");
        TEnv env("TMPDIR", c.tmpdir);
        QString folder;
        EXPECT_EQ(SysTempFolder(folder), 0);
        EXPECT_EQ(folder, QString::fromLatin1(c.folder));
    }
}

TEST(SysFiles, TempFileNameModeAndContent)
{
    QTemporaryDir dir;
    const mode_t old = umask(0);  // the mode must not depend on the umask
    QString name;
    const int error = SysCreateTempFile(dir.path(), QStringLiteral("UPDATE"), name);
    umask(old);
    ASSERT_EQ(error, 0);
    const QFileInfo info(name);
    EXPECT_EQ(info.path(), dir.path());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^UPD[0-9A-F]{1,4}\\.TMP$")).match(info.fileName()).hasMatch())
        << qPrintable(info.fileName());
    EXPECT_TRUE(info.isFile());
    EXPECT_EQ(info.size(), 0);
    EXPECT_EQ(ModeOf(name), mode_t(0600));

    // A folder given with its slash gives the same kind of name.
    QString second;
    ASSERT_EQ(SysCreateTempFile(dir.path() + QLatin1Char('/'), QStringLiteral("x"), second), 0);
    EXPECT_EQ(QFileInfo(second).path(), dir.path());
    EXPECT_TRUE(QFileInfo(second).fileName().startsWith(QLatin1Char('x')));
    EXPECT_FALSE(second.contains(QStringLiteral("//")));

    // An empty or relative folder is the current one; the name is still full.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QString here, sub;
    const int e1 = SysCreateTempFile(QString(), QStringLiteral("h"), here);
    const int e2 = SysCreateTempFile(QStringLiteral("sub"), QStringLiteral("s"), sub);
    QDir::setCurrent(cwd);
    ASSERT_EQ(e1, 0);
    ASSERT_EQ(e2, 0);
    EXPECT_EQ(QFileInfo(here).path(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(QFileInfo(sub).path(), QDir(dir.path()).canonicalPath() + QStringLiteral("/sub"));
}

TEST(SysFiles, TempFileNamesAreUniqueAndNeverReuseAFile)
{
    QTemporaryDir dir;
    QSet<QString> names;
    for (int i = 0; i < 300; ++i) {
        QString name;
        ASSERT_EQ(SysCreateTempFile(dir.path(), QStringLiteral("tmp"), name), 0);
        names.insert(name);
        // Mark the file: a later call that took it over would empty it.
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    EXPECT_EQ(names.size(), 300);
    for (const QString& name : names)
        EXPECT_EQ(QFileInfo(name).size(), 1) << qPrintable(name);
}

TEST(SysFiles, FullFolderLeavesOneFreeNameOrFails)
{
    // Every name but one taken (including a dangling link, which must not
    // be followed): the free one is found; then none is left.
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path()) + "/AB";
    for (unsigned n = 1; n <= 0xFFFF; ++n) {
        if (n == 0x2A2A)
            continue;
        const QByteArray name = base + QByteArray::number(n, 16).toUpper() + ".TMP";
        if (n == 7) {
            ASSERT_EQ(symlink((base + "target").constData(), name.constData()), 0);
            continue;
        }
        const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        close(fd);
    }
    QString name;
    ASSERT_EQ(SysCreateTempFile(dir.path(), QStringLiteral("AB"), name), 0);
    EXPECT_EQ(QFileInfo(name).fileName(), QStringLiteral("AB2A2A.TMP"));
    EXPECT_EQ(SysCreateTempFile(dir.path(), QStringLiteral("AB"), name), EEXIST);
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(base + "target")));
}

TEST(SysFiles, TempFileErrors)
{
    QTemporaryDir dir;
    QString name;
    EXPECT_EQ(SysCreateTempFile(dir.filePath(QStringLiteral("missing")), QStringLiteral("UPD"), name),
              ENOENT);
    // A separator in the prefix would put the file elsewhere.
    EXPECT_EQ(SysCreateTempFile(dir.path(), QStringLiteral("../x"), name), EINVAL);
    EXPECT_EQ(SysCreateTempFile(dir.path(), QStringLiteral("a/"), name), EINVAL);
    if (geteuid() != 0) {
        const QString locked = dir.filePath(QStringLiteral("locked"));
        ASSERT_EQ(mkdir(QFile::encodeName(locked).constData(), 0500), 0);
        EXPECT_EQ(SysCreateTempFile(locked, QStringLiteral("UPD"), name), EACCES);
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}
