#pragma once

#include <QByteArray>

#include <sys/stat.h>
#include <zip.h>

// The archive file as libzip reads and writes it: the old archive (when
// there is one) is read in place; the new one is written to a file of
// our own beside it, created exclusively with mode 0600 (the old file's
// mode, when there was one, is put on it at the end) and renamed over
// the archive's name on commit. A rollback removes it.
class TZipArchiveSource {
public:
    explicit TZipArchiveSource(QByteArray path);
    ~TZipArchiveSource();
    TZipArchiveSource(const TZipArchiveSource&) = delete;
    TZipArchiveSource& operator=(const TZipArchiveSource&) = delete;

    // A source for zip_open_from_source; it calls back into this object,
    // which must outlive it. Null and the errno when the archive's state
    // cannot be read.
    zip_source_t* Create(int& error);

private:
    static zip_int64_t Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t Command(void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t Fail(int zipError, int sysError);
    zip_int64_t BeginWrite();
    zip_int64_t CommitWrite();
    void DropWrite();

    QByteArray FPath;
    bool FExists = false;
    struct stat FStat { };
    int FReadFd = -1;
    zip_uint64_t FReadPos = 0;
    int FWriteFd = -1;
    QByteArray FTempPath;
    zip_error_t FError;
};
