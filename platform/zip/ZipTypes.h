#pragma once

#include <QFlags>
#include <QString>

#include <functional>

// Action codes of a run.
constexpr int ZIP_ADD = 4;
constexpr int UNZIP_EXTRACT = 8;

// Result codes of a run, shown in decimal by the error texts. The numbers
// follow those of the common zip and unzip tools where the cause is the same.
enum TZipResult : int {
    zrOK = 0,
    zrFormat = 3,  // the existing archive is not a zip or is damaged
    zrMemory = 4,
    zrTemp = 10,  // the archive's temporary file could not be made
    zrRead = 11,  // a file to add could not be read
    zrNothing = 12,  // the item list named no file
    zrName = 13,  // no archive name
    zrWrite = 14,  // writing the archive failed (disk full)
    zrCreate = 15,  // the archive could not be put in place
    zrParams = 16,  // an unknown action code or compression factor
    zrOpen = 18,  // a file named in the item list does not exist or is no plain file
    zrDuplicate = 19,  // two items give one member name
};

enum TUnzipResult : int {
    urOK = 0,
    urDamagedMember = 2,  // a member's data does not match its check sum or size
    urDamagedArchive = 3,
    urMemory = 4,
    urNoZip = 9,  // the archive is missing or not a zip
    urParams = 10,  // an unknown action code or no destination
    urNotFound = 11,  // no member matches the names asked for
    urDisk = 50,  // writing a member failed, or it cannot fit on the disk
    urOversize = 51,  // a member unpacks to more than its declared size
    urUnsafeName = 60,  // a member's name holds a folder, "..", or is absolute
    urSeveralMembers = 61,  // OneMemberFlag, and the archive holds more than one
    urUnsupported = 81,  // encrypted, or a compression method not known here
};

enum TZipFlag {
    NoDirectoryNamesFlag = 0x1,  // members are named by the file name alone
    ExcludeFollowingFlag = 0x2,  // lpszExcludeFollowing lists names to leave out
    OneFileFlag = 0x4,  // lpszItemList is one file's name, taken as it stands within its outer quotes
};
Q_DECLARE_FLAGS(TZipFlags, TZipFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZipFlags)

enum TUnzipFlag {
    OverWriteFlag = 0x1,  // a file that exists is replaced; without it, the member is skipped
    OneMemberFlag = 0x2,  // an archive of more than one member is refused as a whole
};
Q_DECLARE_FLAGS(TUnzipFlags, TUnzipFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TUnzipFlags)

// Handed to OnRenameCallback before a member is written: FileName is the
// full name it is about to be written under, and the handler may change it.
struct TUnzipRenameRecord {
    QString FileName;
    QString MemberName;  // as the archive holds it
    qint64 Size = 0;  // declared unpacked size
};
using TUnzipRenameEvent = std::function<void(TUnzipRenameRecord& Rename)>;
