#include "exchange/BCSInterface.h"

#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int NameLength = 8;  // a named folder's name, prefix included
constexpr int KeyLength = 15;

// The runtime's text for a failed folder operation.
[[noreturn]] void RaiseIOError(int Code)
{
    throw Exception(QStringLiteral("I/O error %1").arg(Code));
}

QString WithSlash(const QString& Dir)
{
    return Dir.isEmpty() || Dir.endsWith(QLatin1Char('/')) ? Dir : Dir + QLatin1Char('/');
}

// The first Count characters of a random number in 0..2147483646, written
// with at least Count digits.
QString RandomDigits(int Count)
{
    const quint32 R = QRandomGenerator::global()->bounded(2147483647u);
    return QStringLiteral("%1").arg(R, Count, 10, QLatin1Char('0')).left(Count);
}

bool ContainsNoCase(const QStringList& List, const QString& Text)
{
    return List.contains(Text, Qt::CaseInsensitive);
}

// Draws names until one is free; every name taken ends with an error
// instead of drawing for ever.
QString DrawFree(const QString& Prefix, int Digits, const QStringList& Taken, const QString& What)
{
    qint64 Possible = 1;
    for (int I = 0; I < Digits; ++I)
        Possible *= 10;
    // The first digit of the draw is never above 2 for ten digits, so not
    // every combination can come up; a generous bound on the draws keeps
    // the search finite whatever the count.
    if (Taken.size() < Possible) {
        for (int Draw = 0; Draw < 1000000; ++Draw) {
            const QString Candidate = Prefix + RandomDigits(Digits);
            if (!ContainsNoCase(Taken, Candidate))
                return Candidate;
        }
    }
    throw Exception(QStringLiteral("No free %1 is left for %2").arg(What, Prefix));
}

// Opens the entry Name of the folder Parent as a folder, never through a
// link; a folder that denies reading is opened after giving it back to its
// owner, since it is removed anyway.
int OpenSubFolder(int Parent, const char* Name)
{
    constexpr int Flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int Fd = openat(Parent, Name, Flags);
    if (Fd >= 0 || errno != EACCES)
        return Fd;
    const int Path = openat(Parent, Name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (Path < 0)
        return -1;
    // The descriptor's own entry names exactly the folder opened, not a
    // link that may have taken its name since.
    const QByteArray Self = "/proc/self/fd/" + QByteArray::number(Path);
    if (chmod(Self.constData(), S_IRWXU) == 0)
        Fd = open(Self.constData(), Flags & ~O_NOFOLLOW);
    close(Path);
    return Fd;
}

// Removes every entry of the folder open as Fd but Keep, depth first. Links
// are removed as links, never followed; nothing on another file system is
// entered. What cannot be removed stays, and the folder's own removal then
// reports it.
void EmptyFolder(int Fd, dev_t Device, const char* Keep = nullptr)
{
    const int ListFd = dup(Fd);
    if (ListFd < 0)
        return;
    DIR* List = fdopendir(ListFd);
    if (!List) {
        close(ListFd);
        return;
    }
    // Writable for its owner, so that its entries can go.
    struct stat Self;
    if (fstat(Fd, &Self) == 0 && (Self.st_mode & S_IRWXU) != S_IRWXU)
        fchmod(Fd, (Self.st_mode & 07777) | S_IRWXU);
    QList<QByteArray> Names;
    while (const dirent* Entry = readdir(List)) {
        const QByteArray Name(Entry->d_name);
        if (Name != "." && Name != ".." && (!Keep || Name != Keep))
            Names.append(Name);
    }
    closedir(List);
    for (const QByteArray& Name : Names) {
        if (unlinkat(Fd, Name.constData(), 0) == 0)
            continue;
        const int Sub = OpenSubFolder(Fd, Name.constData());
        if (Sub < 0)
            continue;
        struct stat Info;
        if (fstat(Sub, &Info) == 0 && Info.st_dev == Device)
            EmptyFolder(Sub, Device);
        close(Sub);
        unlinkat(Fd, Name.constData(), AT_REMOVEDIR);
    }
}

}  // namespace

QString ReadNameFile(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file %1").arg(FileName));
    QByteArray Bytes = File.read(KeyLength);
    const qsizetype Zero = Bytes.indexOf('\0');
    if (Zero >= 0)
        Bytes.truncate(Zero);
    return QString::fromLatin1(Bytes);
}

void WriteNameFile(const QString& FileName, const QString& Key)
{
    QFile File(FileName);
    const QByteArray Bytes = Key.toLatin1();
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Bytes) != Bytes.size()
        || !File.flush())
        throw Exception(QStringLiteral("Cannot create file %1").arg(FileName));
}

void ListNamedDirs(const QString& Base, const QString& Prefix, QStringList& Keys, QStringList& Names)
{
    // Names are matched without regard to case, as the Windows file system does.
    const QDir Dir(Base.isEmpty() ? QStringLiteral(".") : Base);
    const QFileInfoList Entries
        = Dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& Entry : Entries) {
        const QString Name = Entry.fileName();
        if (Name.size() > NameLength || !Name.startsWith(Prefix, Qt::CaseInsensitive) || Entry.isSymLink())
            continue;
        Keys.append(ReadNameFile(WithSlash(Base) + Name + QStringLiteral("/NAME.TXT")));
        Names.append(Name);
    }
}

void FindOrCreateNamedDir(const QString& Base, const QString& Prefix, const QString& KeyPrefix, QString& Dir,
                          QString& Key)
{
    const QString Folder = WithSlash(Base);
    QFile::remove(Folder + Prefix + QStringLiteral(".LIS"));
    QStringList Keys;
    QStringList Names;
    ListNamedDirs(Folder, Prefix, Keys, Names);

    Dir.clear();
    if (!Key.isEmpty()) {
        for (qsizetype I = 0; I < Keys.size(); ++I)
            if (Keys[I].compare(Key, Qt::CaseInsensitive) == 0) {
                Dir = Names[I];
                break;
            }
    } else {
        Key = DrawFree(KeyPrefix, KeyLength - int(KeyPrefix.size()), Keys, QStringLiteral("key"));
    }
    if (!Dir.isEmpty()) {
        Dir = Folder + Dir + QLatin1Char('/');
        return;
    }
    // A name may also be taken by a file or a link, which the list leaves
    // out: such a name is drawn again.
    QStringList Taken = Names;
    for (;;) {
        const QString Name
            = DrawFree(Prefix, NameLength - int(Prefix.size()), Taken, QStringLiteral("folder name"));
        Dir = Folder + Name + QLatin1Char('/');
        if (mkdir(QFile::encodeName(Dir).constData(), 0777) == 0)
            break;
        if (errno != EEXIST)
            RaiseIOError(errno);
        Taken.append(Name);
    }
    try {
        WriteNameFile(Dir + QStringLiteral("NAME.TXT"), Key);
    } catch (...) {
        // A folder without its key would stop every later look-up.
        QFile::remove(Dir + QStringLiteral("NAME.TXT"));
        rmdir(QFile::encodeName(Dir).constData());
        throw;
    }
}

void RemoveClaimDir(const QString& Dir)
{
    const QString Clean = QDir::cleanPath(WithSlash(Dir));
    const QFileInfo Info(Clean);
    QFile::remove(WithSlash(Info.path()) + QStringLiteral("CLAIM.LIS"));
    // Without the trailing slash: with it, open would follow a link put in
    // the folder's place. Everything below goes through this descriptor.
    const int Fd
        = open(QFile::encodeName(Clean).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (Fd < 0)
        RaiseIOError(errno);
    struct Closer {
        int Fd;
        ~Closer() { close(Fd); }
    } CloseFd{Fd};
    // Everything the estimating program left goes, hidden files and
    // sub-folders included, or the same leftovers come back with the
    // estimate and stop every later run. The key file goes last and comes
    // back when the folder stays: a named folder without its key would stop
    // every later look-up.
    struct stat Root;
    if (fstat(Fd, &Root) == 0)
        EmptyFolder(Fd, Root.st_dev, "NAME.TXT");
    QByteArray Key;
    bool HadKey = false;
    if (const int KeyFd = openat(Fd, "NAME.TXT", O_RDONLY | O_NOFOLLOW | O_CLOEXEC); KeyFd >= 0) {
        QFile File;
        if (File.open(KeyFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            Key = File.readAll();
            HadKey = true;
        } else {
            close(KeyFd);
        }
    }
    unlinkat(Fd, "NAME.TXT", 0);
    if (rmdir(QFile::encodeName(Clean).constData()) != 0) {
        const int Error = errno;
        if (HadKey) {
            QFile File;
            const int KeyFd
                = openat(Fd, "NAME.TXT", O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (KeyFd >= 0 && File.open(KeyFd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
                File.write(Key);
            else if (KeyFd >= 0)
                close(KeyFd);
        }
        RaiseIOError(Error);
    }
}
