#pragma once

#include "platform/zip/ZipTypes.h"

#include <QString>

// Writes a standard zip archive (deflate, any unzip tool reads it). Made for
// one run: set the properties, then Execute(ZIP_ADD).
//
// lpszItemList names the files to add, separated by blanks; an item between
// double quotes may hold blanks. The file-name part of an item may hold the
// wildcards * and ? ("*.*" is every file); only plain files are added,
// folders are not descended into. Names compare without regard to case.
// An item without wildcards must name an existing plain file. With
// OneFileFlag the list is the name of one file, between double quotes or
// not: quotes, blanks, * and ? inside it are part of the name.
//
// With NoDirectoryNamesFlag a backslash or control character in a file's
// name becomes "_" in its member name, which unzip tools would otherwise
// take for a folder or refuse.
//
// A missing archive is made new, mode 0600 (the program's archives are
// temporary files holding claim data); an existing one is added to and
// keeps its mode. The archive is written beside itself and put in place
// by rename, so a failed run leaves the old file (or none) as it was.
class TZipFile {
public:
    QString lpszZipFile;
    QString lpszItemList;
    QString lpszExcludeFollowing;  // used with ExcludeFollowingFlag; same form as the item list
    int CompFactor = 5;  // 0 stores, 1 to 9 deflate at that level
    TZipFlags Options;

    // True when the run succeeded; ErrorCode holds its TZipResult either way.
    bool Execute(int ActionCode);
    int ErrorCode() const { return FErrorCode; }

private:
    int Add();
    int FErrorCode = zrOK;
};
