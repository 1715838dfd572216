#pragma once

#include "platform/zip/ZipTypes.h"

#include <QString>

// Extracts members of a zip archive. Made for one run: set the properties,
// then Execute(UNZIP_EXTRACT).
//
// Archives come from outside (claim files), so the whole archive is looked
// at before anything is written: a member whose name holds a folder, is
// absolute or is "." or "..", an encrypted member, or (with OneMemberFlag)
// a second member refuses the run. A member is written to a new file
// beside its target and put in place by rename only once all of it has
// been read and checked; it stops as soon as the data passes the member's
// declared size, and a member that cannot fit on the disk is not started.
// So a failed member leaves its target as it was.
class TUnzipFile {
public:
    QString lpszZipFile;
    QString lpszFileSpec = QStringLiteral("*.*");  // members to extract, blanks between patterns
    QString lpszDestination;  // folder the members are written into
    TUnzipFlags Options;
    TUnzipRenameEvent OnRenameCallback;

    // True when the run succeeded; ErrorCode holds its TUnzipResult either way.
    bool Execute(int ActionCode);
    int ErrorCode() const { return FErrorCode; }

private:
    int Extract();
    int FErrorCode = urOK;
};
