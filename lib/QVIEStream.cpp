#include "lib/QVIEStream.h"

#include "lib/QVIEFile.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

constexpr qint64 WriteBufferSize = 256 * 1024;
constexpr qint64 ReadWindowSize = 64 * 1024;
// Offsets in the file are Int32.
constexpr qint64 MaxFileSize = std::numeric_limits<qint32>::max();

}  // namespace

TQVIEWriteStream::TQVIEWriteStream(const QString& FileName, const TQVIEWriteFilter& Filter)
    : FFileName(FileName), FFile(FileName)
{
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Exception(QStringLiteral("Cannot create file %1").arg(FileName));
    FOut = &FFile;
    if (Filter) {
        FFilter = Filter(FFile);
        FOut = FFilter.get();
    }
    FBuffer.reserve(WriteBufferSize);
}

TQVIEWriteStream::~TQVIEWriteStream()
{
    Discard();
}

void TQVIEWriteStream::Fail(const QString& Reason)
{
    FFailed = true;
    throw EQVIEFile(QStringLiteral("Cannot write file %1: %2").arg(FFileName, Reason));
}

void TQVIEWriteStream::Write(const char* Data, qint64 Size)
{
    if (FFailed)
        Fail(QStringLiteral("an earlier write failed"));
    if (FEnd + Size > MaxFileSize)
        Fail(QStringLiteral("the file would be larger than 2 GB"));
    if (FBuffer.size() + Size > WriteBufferSize)
        Flush();
    if (Size >= WriteBufferSize) {
        if (FOut->write(Data, Size) != Size)
            Fail(FOut->errorString());
        FBufferStart += Size;
    } else {
        FBuffer.append(Data, Size);
    }
    FEnd += Size;
}

void TQVIEWriteStream::Flush()
{
    if (FBuffer.isEmpty())
        return;
    if (FOut->write(FBuffer) != FBuffer.size())
        Fail(FOut->errorString());
    FBufferStart += FBuffer.size();
    FBuffer.clear();
}

void TQVIEWriteStream::PatchInt32(qint64 At, qint32 Value)
{
    if (FFailed)
        Fail(QStringLiteral("an earlier write failed"));
    char Bytes[4];
    qToLittleEndian(Value, Bytes);
    if (At >= FBufferStart) {
        std::memcpy(FBuffer.data() + (At - FBufferStart), Bytes, 4);
        return;
    }
    Flush();
    if (!FOut->seek(At) || FOut->write(Bytes, 4) != 4 || !FOut->seek(FEnd))
        Fail(FOut->errorString());
}

void TQVIEWriteStream::Commit()
{
    if (FDone)
        return;
    if (FFailed)
        Fail(QStringLiteral("an earlier write failed"));
    Flush();
    FFilter.reset();
    FDone = true;
    if (!FFile.commit()) {
        FFailed = true;
        throw EQVIEFile(QStringLiteral("Cannot write file %1: %2").arg(FFileName, FFile.errorString()));
    }
}

void TQVIEWriteStream::Discard()
{
    if (FDone)
        return;
    FDone = true;
    FFilter.reset();
    FFile.cancelWriting();
    FFile.commit();  // after cancelWriting this only removes the temporary file
}

TQVIEReadStream::TQVIEReadStream(const QString& FileName) : FFile(FileName)
{
    if (!FFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Exception(QStringLiteral("Cannot open file %1").arg(FileName));
    FSize = FFile.size();
}

bool TQVIEReadStream::Fill(qint64 Count)
{
    FWindowStart = FPos;
    FWindow.resize(std::min(ReadWindowSize, FSize - FPos));
    if (!FFile.seek(FPos)) {
        FWindow.clear();
        return false;
    }
    const qint64 Got = FFile.read(FWindow.data(), FWindow.size());
    FWindow.resize(Got < 0 ? 0 : Got);
    return FWindow.size() >= Count;
}

bool TQVIEReadStream::Read(char* Data, qint64 Count)
{
    if (Count < 0 || Count > FSize - FPos)
        return false;
    const qint64 Offset = FPos - FWindowStart;
    if (FPos >= FWindowStart && Offset + Count <= FWindow.size()) {
        std::memcpy(Data, FWindow.constData() + Offset, static_cast<size_t>(Count));
    } else if (Count >= ReadWindowSize) {
        if (!FFile.seek(FPos) || FFile.read(Data, Count) != Count)
            return false;
    } else {
        if (!Fill(Count))
            return false;
        std::memcpy(Data, FWindow.constData(), static_cast<size_t>(Count));
    }
    FPos += Count;
    return true;
}

qint64 TQVIEReadStream::ReadUpTo(char* Data, qint64 Count)
{
    const qint64 Available = std::max<qint64>(0, std::min(Count, FSize - FPos));
    return Read(Data, Available) ? Available : 0;
}
