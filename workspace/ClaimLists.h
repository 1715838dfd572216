#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>

class QIODevice;
class TDatabase;
class TTable;

// The ordered detail lists of the claim window (photos, attachments): their
// rows are numbered 1..n in OrderField by the same rules.
struct TClaimListRules {
    QString TableName;  // "Photo"
    QString KeyField;  // "PhotoId"
    QString OrderField;  // "PhotoOrder"
    QString RegistryKey;  // "Photo": holds "LastDir"
};

const TClaimListRules& PhotoListRules();
const TClaimListRules& AttachmentListRules();

// Runs Body in a transaction on Database, started only when none runs; a
// transaction started here is committed, or rolled back on an error.
void ClaimListTransaction(TDatabase& Database, const std::function<void()>& Body);

// Before a row is deleted: every row of the claim behind it moves down by
// one. Runs on the list table's database.
void ClaimListRenumber(TTable& Table, const TClaimListRules& Rules, int ClaimId, int Order);

// Deletes the current row of a list. A row still being inserted is only
// cancelled; otherwise the renumbering (the table's before-delete handler)
// and the delete run in one transaction, so an order never goes missing.
void ClaimListDelete(TTable& Table);

// Move Up (Up) or Move Down of the current row: the two statements that
// swap its order with its neighbour's run in one transaction, so two rows
// never share an order. True when the rows moved; the table is then
// refreshed and on the moved row.
bool ClaimListMove(TTable& Table, const TClaimListRules& Rules, int ClaimId, bool Up);

// Sets Dir to "LastDir" of the list's registry key when the key opens
// without being created (a missing value reads as empty); false, Dir left
// as it is, otherwise.
bool ClaimListLastDir(const TClaimListRules& Rules, QString& Dir);
// Stores the folder of FileName (without trailing slash) as "LastDir".
void ClaimListSetLastDir(const TClaimListRules& Rules, const QString& FileName);

// Writes all of Bytes, going on after a short write so that a full disk
// shows as the system's reason in the device's errorString; false then.
bool WriteAllBytes(QIODevice& Device, const QByteArray& Bytes);

// A file's last write as a local date-and-time value; Null when the file is
// not found.
QVariant FileLastWriteValue(const QString& FileName);
// Writes Bytes as the file, replacing an existing one only once all of it
// is written, so a full disk leaves the old file as it was. Raises
// "Cannot create file ..." or "Error writing file ...".
void WriteFileReplacing(const QString& FileName, const QByteArray& Bytes);
// Sets the file's last-write time from a local date-and-time value; Null,
// a value out of range or a failure leave the file's time as it is.
void SetFileLastWrite(const QString& FileName, const QVariant& Value);
