#include "platform/zip/ZipArchiveSource.h"

#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

TZipArchiveSource::TZipArchiveSource(QByteArray path) : FPath(std::move(path))
{
    zip_error_init(&FError);
}

TZipArchiveSource::~TZipArchiveSource()
{
    if (FReadFd >= 0)
        close(FReadFd);
    DropWrite();
    zip_error_fini(&FError);
}

zip_source_t* TZipArchiveSource::Create(int& error)
{
    error = 0;
    if (stat(FPath.constData(), &FStat) == 0) {
        if (!S_ISREG(FStat.st_mode)) {
            error = EISDIR;
            return nullptr;
        }
        // A file left empty counts as no archive yet.
        FExists = FStat.st_size > 0;
    } else if (errno != ENOENT) {
        error = errno;
        return nullptr;
    }
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* source = zip_source_function_create(&TZipArchiveSource::Callback, this, &e);
    zip_error_fini(&e);
    if (!source)
        error = ENOMEM;
    return source;
}

zip_int64_t TZipArchiveSource::Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    return static_cast<TZipArchiveSource*>(self)->Command(data, length, command);
}

zip_int64_t TZipArchiveSource::Fail(int zipError, int sysError)
{
    zip_error_set(&FError, zipError, sysError);
    return -1;
}

zip_int64_t TZipArchiveSource::Command(void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
            ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_BEGIN_WRITE,
            ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
            ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
    case ZIP_SOURCE_STAT: {
        if (!FExists)
            return Fail(ZIP_ER_READ, ENOENT);  // what libzip takes for "no archive yet"
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = static_cast<zip_uint64_t>(FStat.st_size);
        st->mtime = FStat.st_mtime;
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN:
        FReadFd = open(FPath.constData(), O_RDONLY | O_CLOEXEC);
        if (FReadFd < 0)
            return Fail(ZIP_ER_OPEN, errno);
        FReadPos = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const ssize_t n = pread(FReadFd, data, length, static_cast<off_t>(FReadPos));
        if (n < 0)
            return Fail(ZIP_ER_READ, errno);
        FReadPos += static_cast<zip_uint64_t>(n);
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        if (FReadFd >= 0)
            close(FReadFd);
        FReadFd = -1;
        return 0;
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t pos = zip_source_seek_compute_offset(
            FReadPos, static_cast<zip_uint64_t>(FStat.st_size), data, length, &FError);
        if (pos < 0)
            return -1;
        FReadPos = static_cast<zip_uint64_t>(pos);
        return 0;
    }
    case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(FReadPos);
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&FError, data, length);
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_BEGIN_WRITE: return BeginWrite();
    case ZIP_SOURCE_WRITE: {
        const char* p = static_cast<const char*>(data);
        zip_uint64_t left = length;
        while (left > 0) {
            const ssize_t n = write(FWriteFd, p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return Fail(ZIP_ER_WRITE, n < 0 ? errno : ENOSPC);
            p += n;
            left -= static_cast<zip_uint64_t>(n);
        }
        return static_cast<zip_int64_t>(length);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        const off_t here = lseek(FWriteFd, 0, SEEK_CUR);
        const off_t end = lseek(FWriteFd, 0, SEEK_END);
        if (here < 0 || end < 0)
            return Fail(ZIP_ER_SEEK, errno);
        const zip_int64_t pos = zip_source_seek_compute_offset(
            static_cast<zip_uint64_t>(here), static_cast<zip_uint64_t>(end), data, length, &FError);
        if (pos < 0)
            return -1;
        if (lseek(FWriteFd, static_cast<off_t>(pos), SEEK_SET) < 0)
            return Fail(ZIP_ER_SEEK, errno);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE: {
        const off_t here = lseek(FWriteFd, 0, SEEK_CUR);
        return here < 0 ? Fail(ZIP_ER_TELL, errno) : here;
    }
    case ZIP_SOURCE_COMMIT_WRITE: return CommitWrite();
    case ZIP_SOURCE_ROLLBACK_WRITE: DropWrite(); return 0;
    case ZIP_SOURCE_REMOVE:
        if (unlink(FPath.constData()) != 0 && errno != ENOENT)
            return Fail(ZIP_ER_REMOVE, errno);
        FExists = false;
        return 0;
    default: return Fail(ZIP_ER_OPNOTSUPP, 0);
    }
}

zip_int64_t TZipArchiveSource::BeginWrite()
{
    const int slash = FPath.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? FPath.left(slash + 1) : QByteArray();
    // Part of the name only, so that an archive of the longest name a
    // folder allows still gets its new file.
    const QByteArray base = FPath.mid(slash + 1).left(64);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = folder + '.' + base + '.'
            + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ".part";
        const int fd = open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            FWriteFd = fd;
            FTempPath = name;
            return 0;
        }
        if (errno != EEXIST)
            return Fail(ZIP_ER_TMPOPEN, errno);
    }
    return Fail(ZIP_ER_TMPOPEN, EEXIST);
}

zip_int64_t TZipArchiveSource::CommitWrite()
{
    if (FExists && fchmod(FWriteFd, FStat.st_mode & 07777) != 0)
        return Fail(ZIP_ER_WRITE, errno);
    if (close(FWriteFd) != 0) {
        FWriteFd = -1;
        return Fail(ZIP_ER_WRITE, errno);
    }
    FWriteFd = -1;
    if (rename(FTempPath.constData(), FPath.constData()) != 0)
        return Fail(ZIP_ER_RENAME, errno);
    FTempPath.clear();
    FExists = true;
    return 0;
}

void TZipArchiveSource::DropWrite()
{
    if (FWriteFd >= 0)
        close(FWriteFd);
    FWriteFd = -1;
    if (!FTempPath.isEmpty())
        unlink(FTempPath.constData());
    FTempPath.clear();
}
