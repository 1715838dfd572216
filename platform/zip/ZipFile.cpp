#include "platform/zip/ZipFile.h"

#include "platform/zip/ZipArchiveSource.h"
#include "platform/zip/ZipNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <sys/stat.h>

namespace {

struct TZipItem {
    QString Path;
    QString Member;
};

struct TArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// A member name for a path: the file name alone, or the path without its
// root and without any ".." that would climb out of the extraction folder.
QString MemberName(const QString& path, bool noDirectoryNames)
{
    const QFileInfo info(path);
    if (noDirectoryNames) {
        QString name = info.fileName();
        for (QChar& c : name)
            if (c == QLatin1Char('\\') || c.unicode() < 32)
                c = QLatin1Char('_');
        return name;
    }
    QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts.removeAll(QStringLiteral(".."));
    parts.removeAll(QStringLiteral("."));
    return parts.join(QLatin1Char('/'));
}

bool IsPlainFile(const QString& path)
{
    struct stat st;
    return stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The files an item list names, in its order, each once.
int ExpandItems(const QStringList& items, const QStringList& excluded, bool noDirectoryNames, bool literal,
                QList<TZipItem>& files)
{
    QStringList seen;
    auto add = [&](const QString& path) {
        const QString name = QFileInfo(path).fileName();
        if (ZipNameMatchesAny(excluded, name) || ZipNameMatchesAny(excluded, path))
            return;
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (seen.contains(absolute))
            return;
        seen.append(absolute);
        files.append({path, MemberName(path, noDirectoryNames)});
    };
    for (const QString& item : items) {
        const QFileInfo info(item);
        const QString pattern = info.fileName();
        if (literal || !HasZipWildcards(pattern)) {
            if (!IsPlainFile(item))
                return zrOpen;
            add(item);
            continue;
        }
        QDir folder = info.dir();
        QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& name : names)
            if (ZipNameMatches(pattern, name))
                add(folder.filePath(name));
    }
    return files.isEmpty() ? zrNothing : zrOK;
}

int ResultOfZipError(const zip_error_t* error)
{
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_OK: return zrOK;
    case ZIP_ER_MEMORY: return zrMemory;
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC: return zrFormat;
    case ZIP_ER_TMPOPEN: return zrTemp;
    case ZIP_ER_READ:
    case ZIP_ER_OPEN:
    case ZIP_ER_NOENT: return zrRead;
    case ZIP_ER_RENAME:
    case ZIP_ER_REMOVE: return zrCreate;
    case ZIP_ER_EXISTS: return zrDuplicate;
    default: return zrWrite;
    }
}

}  // namespace

bool TZipFile::Execute(int ActionCode)
{
    FErrorCode = ActionCode == ZIP_ADD ? Add() : zrParams;
    return FErrorCode == zrOK;
}

int TZipFile::Add()
{
    if (lpszZipFile.isEmpty())
        return zrName;
    if (CompFactor < 0 || CompFactor > 9)
        return zrParams;
    const QStringList excluded
        = Options.testFlag(ExcludeFollowingFlag) ? SplitZipItems(lpszExcludeFollowing) : QStringList();
    const bool oneFile = Options.testFlag(OneFileFlag);
    QStringList items;
    if (oneFile) {
        QString item = lpszItemList;
        if (item.size() >= 2 && item.startsWith(QLatin1Char('"')) && item.endsWith(QLatin1Char('"')))
            item = item.mid(1, item.size() - 2);
        items = {item};
    } else {
        items = SplitZipItems(lpszItemList);
    }
    QList<TZipItem> files;
    if (const int result
        = ExpandItems(items, excluded, Options.testFlag(NoDirectoryNamesFlag), oneFile, files))
        return result;

    TZipArchiveSource output(QFile::encodeName(QFileInfo(lpszZipFile).absoluteFilePath()));
    int sysError = 0;
    zip_source_t* source = output.Create(sysError);
    if (!source)
        return sysError == 0 ? zrMemory : zrCreate;
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_t, TArchiveCloser> archive(zip_open_from_source(source, ZIP_CREATE, &error));
    if (!archive) {
        zip_source_free(source);
        const int result = ResultOfZipError(&error);
        zip_error_fini(&error);
        return result == zrRead ? zrFormat : result;
    }
    zip_error_fini(&error);

    for (const TZipItem& file : files) {
        zip_source_t* data = zip_source_file(archive.get(), QFile::encodeName(file.Path).constData(), 0, -1);
        if (!data)
            return zrRead;
        const zip_int64_t index
            = zip_file_add(archive.get(), file.Member.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            return ResultOfZipError(zip_get_error(archive.get()));
        }
        const zip_int32_t method = CompFactor == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), method,
                                     static_cast<zip_uint32_t>(CompFactor))
            != 0)
            return zrParams;
    }
    if (zip_close(archive.get()) != 0)
        return ResultOfZipError(zip_get_error(archive.get()));
    archive.release();  // closed and freed
    return zrOK;
}
