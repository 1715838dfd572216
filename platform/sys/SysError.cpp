#include "platform/sys/SysError.h"

#include "platform/sys/Exception.h"

#include <cerrno>
#include <cstring>

namespace {

// strerror_r comes in two flavours; these overloads take whichever the
// C library declares.
[[maybe_unused]] const char* Pick(int result, const char* buffer)
{
    return result == 0 ? buffer : nullptr;
}

[[maybe_unused]] const char* Pick(const char* result, const char*)
{
    return result;
}

}  // namespace

int SysLastError()
{
    return errno;
}

QString SysErrorMessage(int code)
{
    char buffer[256] = {};
    const char* text = Pick(strerror_r(code, buffer, sizeof buffer), buffer);
    if (!text || !*text)
        return QStringLiteral("Unknown error %1").arg(code);
    return QString::fromLocal8Bit(text);
}

QString SysErrorText(const QString& prefix, int code)
{
    return prefix + QString::number(code) + QStringLiteral(": ") + SysErrorMessage(code);
}

void RaiseSysError(const QString& prefix, int code)
{
    throw Exception(SysErrorText(prefix, code));
}
