#pragma once

#include <QString>

// Files and folders as the program sees them. Functions returning int give
// 0 on success, otherwise an errno value for the error texts.

// Full path of the running executable, from /proc/self/exe.
QString ExecutablePath();

// The executable's folder, with a trailing slash ("/opt/stormledger/").
QString ExecutableFolder();

// Adds a slash at the end unless there is one; an empty path stays empty.
QString IncludeTrailingSlash(const QString& path);

bool DirectoryExists(const QString& path);

// Creates one folder level (the parent must exist). 0 or the errno.
int SysCreateDir(const QString& path);

// The system's temporary folder with a trailing slash: $TMPDIR when it is an
// absolute path, otherwise /tmp. Like the original call it does not check
// that the folder exists.
int SysTempFolder(QString& folder);

// Makes a new, empty file named folder + up to three characters of prefix +
// a hexadecimal number + ".TMP", exclusively (O_EXCL) with mode 0600, and
// returns its full name. A missing slash between folder and name is added;
// an empty or relative folder is taken from the current folder.
int SysCreateTempFile(const QString& folder, const QString& prefix, QString& fileName);
