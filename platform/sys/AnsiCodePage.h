#pragma once

#include <QByteArray>
#include <QString>

// The Windows "ANSI" code page 1252. Claim files and the estimating
// program's files are written in it, whatever the locale of this machine.

// Every byte maps to a character; the five bytes Windows 1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same
// value, as Windows itself does, so no byte is ever lost on the way in.
QString AnsiToString(const QByteArray& bytes);

// Characters outside the code page become '?'. A character outside the
// basic plane (a surrogate pair) becomes a single '?'.
QByteArray StringToAnsi(const QString& text);
