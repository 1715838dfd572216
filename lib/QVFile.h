#pragma once

#include <QString>

// A new, empty file in the system's temporary folder with the prefix "tmp";
// the caller deletes it.
QString GetTmpFileName();

// A new, empty file in the folder Path, named by the first three characters
// of Prefix, a hexadecimal number and ".TMP".
QString GetTmpFileNamePath(const QString& Path, const QString& Prefix);

// Text without the characters a file name cannot hold: the codes 0 to 31
// and " . / : < > \ |. Everything else stays, '*' and '?' included.
QString StripFileNameChars(const QString& Text);
