#include "platform/sys/SysFiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Encode(const QString& path)
{
    return QFile::encodeName(path);
}

}  // namespace

QString ExecutablePath()
{
    char buffer[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0)
        return {};
    return QFile::decodeName(QByteArray(buffer, n));
}

QString ExecutableFolder()
{
    const QString path = ExecutablePath();
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString IncludeTrailingSlash(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

bool DirectoryExists(const QString& path)
{
    struct stat st;
    return !path.isEmpty() && stat(Encode(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

int SysCreateDir(const QString& path)
{
    if (path.isEmpty())
        return ENOENT;
    return mkdir(Encode(path).constData(), 0777) == 0 ? 0 : errno;
}

int SysTempFolder(QString& folder)
{
    const QString dir = qEnvironmentVariable("TMPDIR");
    folder = IncludeTrailingSlash(dir.startsWith(QLatin1Char('/')) ? dir : QStringLiteral("/tmp"));
    if (Encode(folder).size() >= PATH_MAX)
        return ENAMETOOLONG;
    return 0;
}

int SysCreateTempFile(const QString& folder, const QString& prefix, QString& fileName)
{
    // Only the name part comes from the prefix: a separator in it would
    // place the file in another folder.
    const QString pre = prefix.left(3);
    if (pre.contains(QLatin1Char('/')) || pre.contains(QChar(0)))
        return EINVAL;
    // The name handed back is a full one, also for a folder given relative
    // to (or empty for) the current folder.
    const QString dir = folder.isEmpty() ? QDir::currentPath() : QDir(folder).absolutePath();
    const QString base = IncludeTrailingSlash(dir) + pre;

    // Start at a random number and count up, wrapping, until a free name is
    // found, as the original call does with its counter.
    static std::mt19937 random{std::random_device{}()};
    const unsigned start = std::uniform_int_distribution<unsigned>(1, 0xFFFF)(random);
    for (unsigned i = 0; i < 0xFFFF; ++i) {
        const unsigned number = (start - 1 + i) % 0xFFFF + 1;
        const QString name = base + QString::number(number, 16).toUpper() + QStringLiteral(".TMP");
        const int fd
            = open(Encode(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            close(fd);
            fileName = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}
