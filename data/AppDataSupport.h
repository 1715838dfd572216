#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class TDatabase;
class TQVIEFile;

// Helpers shared by the files of the data module.
namespace appdata {

// The text of any exception the layers below raise.
QString ErrorText(const std::exception& E);

// A table reference of local SQL: "\":DB:Table\"".
QString TableRef(const QString& DatabaseName, const QString& TableName);

// The claim transaction rule: Work runs inside a transaction on the named
// database; one is started (and committed or rolled back) only when none
// runs. Raises "Database X not found" before anything else.
void InClaimTransaction(const QString& DatabaseName, const std::function<void()>& Work);

// After a failure, rolls back the transaction that runs on Db, if one does;
// an error of the rollback itself is dropped, as the failure's own error is
// the one the caller must see.
void RollbackAfterFailure(TDatabase& Db) noexcept;

// A column name as a quoted identifier.
QString QuoteName(const QString& Name);

// The stored columns of a table, in table order.
QStringList TableColumns(const QString& DatabaseName, const QString& TableName);

// Runs one statement through a query bound to no database.
void ExecSQL(const QStringList& Lines);

// Whether a file system type (statfs's f_type) is one reached over a
// network or through a user-space driver, where a mapped file's I/O error
// would crash the process.
bool IsNetworkFileSystem(long long Type);

// The "QVE" table of a claim file: the version it was written for and the file's type.
void WriteHeader(TQVIEFile& File, int Type, int Version);

}  // namespace appdata
