#include "platform/sys/NamedMutex.h"

#include "platform/sys/SysFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsPrivateDir(const QByteArray& dir)
{
    struct stat st;
    return lstat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()
        && (st.st_mode & 0077) == 0;
}

QString RuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(QLatin1Char('/')) && IsPrivateDir(QFile::encodeName(runtime)))
        return IncludeTrailingSlash(runtime);
    QString temp;
    SysTempFolder(temp);
    return temp + QStringLiteral("stormledger-%1/").arg(geteuid());
}

// The folder under the temporary folder is shared ground: it must be ours
// and closed to others, or someone could hold our lock or plant a link.
int EnsureRuntimeFolder(const QString& folder)
{
    const QByteArray dir = QFile::encodeName(folder.chopped(1));
    if (mkdir(dir.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    return IsPrivateDir(dir) ? 0 : EACCES;
}

QMutex gLock;
QHash<QString, int> gHeld;  // names held by this process; the descriptors stay open

}  // namespace

QString NamedMutexFile(const QString& name)
{
    // A readable tail for whoever looks into the folder, and a hash that
    // keeps different names apart.
    QString tail = name.right(40);
    for (QChar& c : tail)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    const QByteArray hash
        = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return RuntimeFolder() + QStringLiteral("mutex-") + tail + QLatin1Char('-') + QString::fromLatin1(hash)
        + QStringLiteral(".lock");
}

int SysTakeNamedMutex(const QString& name, bool& owned)
{
    QMutexLocker locker(&gLock);
    owned = false;
    if (gHeld.contains(name)) {
        owned = true;
        return 0;
    }
    const QString file = NamedMutexFile(name);
    if (const int error = EnsureRuntimeFolder(file.left(file.lastIndexOf(QLatin1Char('/')) + 1)))
        return error;
    // Close-on-exec: a program started from here must not keep the lock
    // after we end.
    const int fd = open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errno;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        return error == EWOULDBLOCK ? 0 : error;
    }
    gHeld.insert(name, fd);
    owned = true;
    return 0;
}
