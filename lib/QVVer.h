#pragma once

#include <QString>

// The text Key ("FileVersion", "ProductName" ...) of the version resource of
// FileName, in its first translation; empty when the resource lacks it.
// Raises "GetFileVersionInfoSize error <code>: <message>" for a file without
// version information or one that cannot be read, "GetFileVersionInfo error
// <code>: <message>" when the information is found but cannot be read.
QString GetVersionInfoString(const QString& FileName, const QString& Key);
