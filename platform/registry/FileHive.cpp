#include "platform/registry/FileHive.h"

#include "platform/registry/RegFile.h"
#include "platform/registry/RegistryError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

bool TFileHive::TStamp::operator==(const TStamp& O) const
{
    return Exists == O.Exists && Device == O.Device && Inode == O.Inode && Size == O.Size
        && Modified.tv_sec == O.Modified.tv_sec && Modified.tv_nsec == O.Modified.tv_nsec;
}

TFileHive::TFileHive(QString FileName, QString RootName, bool Writable)
    : FFileName(std::move(FileName)), FRootName(std::move(RootName)), FWritable(Writable)
{ }

bool TFileHive::CanWrite() const
{
    if (!FWritable)
        return false;
    const QByteArray File = QFile::encodeName(FFileName);
    if (::access(File.constData(), F_OK) == 0)
        return ::access(File.constData(), W_OK) == 0;
    // No file yet: the nearest folder that exists must take a new one.
    QDir Dir = QFileInfo(FFileName).absoluteDir();
    while (!Dir.exists() && !Dir.isRoot())
        Dir.setPath(QFileInfo(Dir.absolutePath()).absolutePath());
    return ::access(QFile::encodeName(Dir.absolutePath()).constData(), W_OK) == 0;
}

TFileHive::TStamp TFileHive::ReadStamp() const
{
    TStamp Stamp;
    struct stat St { };
    if (::stat(QFile::encodeName(FFileName).constData(), &St) == 0) {
        Stamp.Exists = true;
        Stamp.Device = St.st_dev;
        Stamp.Inode = St.st_ino;
        Stamp.Size = St.st_size;
        Stamp.Modified = St.st_mtim;
    }
    return Stamp;
}

void TFileHive::Refresh()
{
    const TStamp Now = ReadStamp();
    if (FLoaded && Now == FStamp)
        return;
    if (!Now.Exists) {
        FRoot = std::make_unique<TRegKeyNode>(FRootName);
    } else {
        QFile File(FFileName);
        if (!File.open(QIODevice::ReadOnly))
            throw ERegistryException(
                QStringLiteral("Cannot read the registry file '%1': %2").arg(FFileName, File.errorString()));
        FRoot = ParseRegFile(File.readAll(), FRootName, FFileName);
    }
    FStamp = Now;
    FLoaded = true;
}

bool TFileHive::Readable() const
{
    const QByteArray File = QFile::encodeName(FFileName);
    struct stat St { };
    if (::stat(File.constData(), &St) != 0)
        return true;  // no file yet: an empty hive
    return S_ISREG(St.st_mode) && ::access(File.constData(), R_OK) == 0;
}

const TRegKeyNode* TFileHive::Find(const QStringList& Path)
{
    // A hive this user may not read holds no key that can be opened; a
    // change still goes through Refresh, which refuses, so it is never replaced.
    if (!Readable())
        return nullptr;
    Refresh();
    return FRoot->Find(Path);
}

void TFileHive::Store(const TRegKeyNode& Root)
{
    const QString Folder = QFileInfo(FFileName).absolutePath();
    if (!QDir().mkpath(Folder))
        throw ERegistryException(QStringLiteral("Cannot create the registry folder '%1'").arg(Folder));
    QSaveFile File(FFileName);
    if (!File.open(QIODevice::WriteOnly))
        throw ERegistryException(
            QStringLiteral("Cannot write the registry file '%1': %2").arg(FFileName, File.errorString()));
    const QByteArray Bytes = FormatRegFile(Root, FRootName);
    if (File.write(Bytes) != Bytes.size() || !File.flush() || !File.commit())
        throw ERegistryException(
            QStringLiteral("Cannot write the registry file '%1': %2").arg(FFileName, File.errorString()));
}

void TFileHive::Modify(const std::function<void(TRegKeyNode& Root)>& Change)
{
    if (!FWritable)
        throw ERegistryException(QStringLiteral("The registry hive %1 is read-only").arg(FRootName));
    Refresh();
    auto Copy = std::make_unique<TRegKeyNode>(*FRoot);
    Change(*Copy);
    Store(*Copy);
    FRoot = std::move(Copy);
    FStamp = ReadStamp();
}
