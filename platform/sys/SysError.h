#pragma once

#include <QString>

// Error numbers are errno values; the text is the C library's message.

// The error of the last failed system call of this thread.
int SysLastError();

QString SysErrorMessage(int code);

// "<prefix><code>: <message>", the form every routine uses after a failed
// system call, e.g. "GetTmpFileName GetTempPath error 2: No such file or directory".
QString SysErrorText(const QString& prefix, int code);

// Raises Exception with SysErrorText(prefix, code).
[[noreturn]] void RaiseSysError(const QString& prefix, int code);
