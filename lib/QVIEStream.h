#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <functional>
#include <memory>

// The buffered file underneath TQVIEFile: one big write or read per buffer
// instead of one system call per field.

// Lets a test put a device between the writer and the file, e.g. one that
// fails after some bytes as a full disk does. Returns an open device that
// forwards writes and seeks to File.
using TQVIEWriteFilter = std::function<std::unique_ptr<QIODevice>(QIODevice& File)>;

// Writes into a temporary file beside FileName; Commit renames it over
// FileName. Until then an earlier file of that name is left alone, and a
// stream that is not committed leaves nothing behind.
class TQVIEWriteStream {
public:
    TQVIEWriteStream(const QString& FileName, const TQVIEWriteFilter& Filter);
    ~TQVIEWriteStream();
    TQVIEWriteStream(const TQVIEWriteStream&) = delete;
    TQVIEWriteStream& operator=(const TQVIEWriteStream&) = delete;

    qint64 Position() const { return FEnd; }
    void Write(const char* Data, qint64 Size);
    void Write(const QByteArray& Data) { Write(Data.constData(), Data.size()); }
    // Overwrites 4 bytes already written at At.
    void PatchInt32(qint64 At, qint32 Value);
    void Commit();
    void Discard();
    bool Failed() const { return FFailed; }

private:
    void Flush();
    [[noreturn]] void Fail(const QString& Reason);

    QString FFileName;
    QSaveFile FFile;
    std::unique_ptr<QIODevice> FFilter;
    QIODevice* FOut = nullptr;
    QByteArray FBuffer;
    qint64 FBufferStart = 0;
    qint64 FEnd = 0;
    bool FFailed = false;
    bool FDone = false;
};

// Reads through a window of the file; every read is checked against the
// size the file had when it was opened.
class TQVIEReadStream {
public:
    explicit TQVIEReadStream(const QString& FileName);

    qint64 Size() const { return FSize; }
    qint64 Position() const { return FPos; }
    void Seek(qint64 Pos) { FPos = Pos; }
    // Reads exactly Count bytes and moves on; false, without moving, when
    // the file ends first.
    bool Read(char* Data, qint64 Count);
    // Reads up to Count bytes; returns how many there were.
    qint64 ReadUpTo(char* Data, qint64 Count);

private:
    bool Fill(qint64 Count);

    QFile FFile;
    qint64 FSize = 0;
    qint64 FPos = 0;
    QByteArray FWindow;
    qint64 FWindowStart = 0;
};
