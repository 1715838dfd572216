#include "platform/sys/FailingDevice.h"

#include <algorithm>

TFailingDevice::TFailingDevice(QIODevice* target, qint64 limit, QObject* parent)
    : QIODevice(parent), FTarget(target), FLimit(limit)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 TFailingDevice::readData(char*, qint64)
{
    return -1;
}

qint64 TFailingDevice::writeData(const char* data, qint64 size)
{
    const qint64 room = std::max<qint64>(0, FLimit - FWritten);
    if (room == 0 && size > 0) {
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
    const qint64 n = FTarget->write(data, std::min(size, room));
    if (n < 0) {
        setErrorString(FTarget->errorString());
        return -1;
    }
    FWritten += n;
    return n;
}
