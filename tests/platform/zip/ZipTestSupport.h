#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// Runs a Python 3 script with arguments; its standard output, or a text
// starting "FAILED" with its errors.
QByteArray RunPython(const QString& script, const QStringList& arguments = {});

// Runs a program; its exit code (-1 when it could not start), output in out.
int RunTool(const QString& program, const QStringList& arguments, QByteArray* out = nullptr);

QByteArray ReadAll(const QString& fileName);
void WriteAll(const QString& fileName, const QByteArray& bytes);

// Bytes that deflate only a little, as photos and documents do.
QByteArray MixedBytes(qsizetype size, quint32 seed = 1);

mode_t ModeOf(const QString& fileName);

// Names in a folder, hidden ones included, sorted.
QStringList FolderEntries(const QString& folder);

// Makes writes of this process fail past a file size, as a full disk does,
// for one scope.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(qint64 bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    qint64 FOldSoft;
    void* FOldHandler;
};
