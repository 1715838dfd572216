#pragma once

#include <QByteArray>
#include <QString>

// The version resource. Every executable that links this unit carries one in
// its ELF section ".stormledger.version", made from the CMake project version:
//
//   "SLVI1" NUL, then pairs of NUL-terminated key and value:
//   "\VarFileInfo\Translation" -> "040904E4" (language, code page; first is used)
//   "\StringFileInfo\040904E4\FileVersion" -> "1.0.0.0" ...
//
// so GetVersionInfoString reads it back from the file like any other.

// The project version compiled in ("1.0.0") and its four-part form ("1.0.0.0").
QString CompiledVersion();
QString CompiledFileVersion();

// The raw resource of an executable: 0 and the bytes, or an errno: the
// error of opening the file (ENOENT, EACCES, EISDIR ...), ENOEXEC for a file
// that is not a 64-bit ELF file, ENODATA for one without the section.
// located tells whether the section was found before the error: finding it
// and reading it are the two steps the error texts tell apart.
int SysReadVersionResource(const QString& fileName, QByteArray& resource, bool& located);

// The value of a path such as "\VarFileInfo\Translation" in a resource read
// above; false when the resource lacks it.
bool VersionResourceValue(const QByteArray& resource, const QString& path, QString& value);
