#pragma once

#include <QString>
#include <QStringList>

// The item-list form: items separated by blanks, double quotes around an
// item that holds blanks. The quotes are dropped.
QStringList SplitZipItems(const QString& list);

// A file-name pattern with * and ?, compared without regard to case, as
// the zip tools on the original system did; "*.*" matches every name.
bool ZipNameMatches(const QString& pattern, const QString& name);
bool ZipNameMatchesAny(const QStringList& patterns, const QString& name);

bool HasZipWildcards(const QString& name);

// A member name that can be written into a folder without leaving it:
// not empty, no slash or backslash (so neither a folder nor absolute), not
// "." or "..", no control characters.
bool IsPlainMemberName(const QString& name);
