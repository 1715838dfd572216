#include "platform/zip/UnzipFile.h"

#include "platform/zip/ZipNames.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

namespace {

struct TArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

struct TMemberCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

struct TMember {
    zip_uint64_t Index = 0;
    QString Name;
    zip_uint64_t Size = 0;
    time_t MTime = 0;
};

// A new file beside the target, removed again unless Commit puts it in
// its place.
class TPartFile {
public:
    ~TPartFile()
    {
        if (FFd >= 0)
            close(FFd);
        if (!FPath.isEmpty())
            unlink(FPath.constData());
    }

    // A target that exists passes its mode on at the end and the new file
    // starts private; a new target gets the usual mode for new files.
    int Create(const QByteArray& target, bool targetExists)
    {
        const int slash = target.lastIndexOf('/');
        const QByteArray folder = target.left(slash + 1);
        // Part of the name only: a target of the longest name a folder
        // allows must still leave room for the marks around it.
        const QByteArray base = target.mid(slash + 1).left(64);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = folder + '.' + base + '.'
                + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ".part";
            FFd = open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                       targetExists ? 0600 : 0666);
            if (FFd >= 0) {
                FPath = name;
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    int Write(const char* p, size_t length)
    {
        while (length > 0) {
            const ssize_t n = write(FFd, p, length);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : ENOSPC;
            p += n;
            length -= static_cast<size_t>(n);
        }
        return 0;
    }

    int Commit(const QByteArray& target, const struct stat* old, time_t mtime)
    {
        if (old && fchmod(FFd, old->st_mode & 07777) != 0)
            return errno;
        const struct timespec times[2] = {{0, UTIME_NOW}, {mtime, 0}};
        futimens(FFd, times);  // the member's time is kept where the file system allows it
        const int fd = FFd;
        FFd = -1;
        if (close(fd) != 0)
            return errno;
        if (rename(FPath.constData(), target.constData()) != 0)
            return errno;
        FPath.clear();
        return 0;
    }

private:
    int FFd = -1;
    QByteArray FPath;
};

int ResultOfOpenError(int zipError)
{
    switch (zipError) {
    case ZIP_ER_MEMORY: return urMemory;
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC: return urDamagedArchive;
    default: return urNoZip;
    }
}

// Whether a member of this size fits on the disk that holds the folder.
bool Fits(const QByteArray& target, zip_uint64_t size)
{
    const int slash = target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? target.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    struct statvfs vfs;
    if (statvfs(folder.constData(), &vfs) != 0)
        return true;  // the write itself will tell
    return size <= static_cast<zip_uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

int ExtractMember(zip_t* archive, const TMember& member, const QByteArray& target, const struct stat* old)
{
    if (!Fits(target, member.Size))
        return urDisk;
    std::unique_ptr<zip_file_t, TMemberCloser> in(zip_fopen_index(archive, member.Index, 0));
    if (!in) {
        const int e = zip_error_code_zip(zip_get_error(archive));
        return e == ZIP_ER_COMPNOTSUPP || e == ZIP_ER_ENCRNOTSUPP || e == ZIP_ER_NOPASSWD ? urUnsupported
                                                                                          : urDamagedMember;
    }
    TPartFile out;
    if (out.Create(target, old != nullptr) != 0)
        return urDisk;
    constexpr zip_uint64_t chunk = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[chunk + 1]);
    zip_uint64_t written = 0;
    for (;;) {
        // Ask for one byte more than is left, so that data running past
        // the declared size shows at once and is never written.
        const zip_uint64_t want = std::min(chunk, member.Size - written) + 1;
        const zip_int64_t n = zip_fread(in.get(), buffer.get(), want);
        if (n < 0)
            return urDamagedMember;
        if (n == 0)
            break;
        if (written + static_cast<zip_uint64_t>(n) > member.Size)
            return urOversize;
        if (out.Write(buffer.get(), static_cast<size_t>(n)) != 0)
            return urDisk;
        written += static_cast<zip_uint64_t>(n);
    }
    if (written != member.Size)
        return urDamagedMember;
    if (zip_fclose(in.release()) != 0)
        return urDamagedMember;
    return out.Commit(target, old, member.MTime) == 0 ? urOK : urDisk;
}

}  // namespace

bool TUnzipFile::Execute(int ActionCode)
{
    FErrorCode = ActionCode == UNZIP_EXTRACT ? Extract() : urParams;
    return FErrorCode == urOK;
}

int TUnzipFile::Extract()
{
    if (lpszZipFile.isEmpty())
        return urNoZip;
    if (lpszDestination.isEmpty() && !OnRenameCallback)
        return urParams;
    int openError = 0;
    std::unique_ptr<zip_t, TArchiveCloser> archive(
        zip_open(QFile::encodeName(lpszZipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive)
        return ResultOfOpenError(openError);

    // Look at every member before writing any.
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0)
        return urDamagedArchive;
    if (Options.testFlag(OneMemberFlag) && count > 1)
        return urSeveralMembers;
    const QStringList specs = SplitZipItems(lpszFileSpec);
    QList<TMember> members;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0)
            return urDamagedArchive;
        const zip_uint64_t need = ZIP_STAT_NAME | ZIP_STAT_SIZE;
        if ((st.valid & need) != need)
            return urDamagedArchive;
        const QString name = QString::fromUtf8(st.name);
        if (!IsPlainMemberName(name))
            return urUnsafeName;
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return urUnsupported;
        if ((st.valid & ZIP_STAT_COMP_METHOD)
            && !zip_compression_method_supported(static_cast<zip_int32_t>(st.comp_method), 0))
            return urUnsupported;
        if (!specs.isEmpty() && !ZipNameMatchesAny(specs, name))
            continue;
        members.append({static_cast<zip_uint64_t>(i), name, st.size,
                        (st.valid & ZIP_STAT_MTIME) ? st.mtime : time(nullptr)});
    }
    if (members.isEmpty())
        return urNotFound;

    QString destination = lpszDestination;
    if (!destination.isEmpty() && !destination.endsWith(QLatin1Char('/')))
        destination.append(QLatin1Char('/'));
    for (const TMember& member : members) {
        TUnzipRenameRecord rename{destination + member.Name, member.Name, static_cast<qint64>(member.Size)};
        if (OnRenameCallback)
            OnRenameCallback(rename);
        if (rename.FileName.isEmpty())
            return urParams;
        const QByteArray target = QFile::encodeName(QFileInfo(rename.FileName).absoluteFilePath());
        struct stat old;
        const bool exists = lstat(target.constData(), &old) == 0;
        if (exists && !Options.testFlag(OverWriteFlag))
            continue;
        if (exists && !S_ISREG(old.st_mode))
            return urDisk;  // a folder, link or device is never written through
        if (const int result = ExtractMember(archive.get(), member, target, exists ? &old : nullptr))
            return result;
    }
    return urOK;
}
