#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <vector>

class TDataSet;
class TTable;
class TQVIEFile;

// Table utilities: existence and restructure, key generation, SQL text and
// operations over lists of tables.

// --- Existence and restructure

// True when the table's database lists a table of its name (case ignored).
bool TableExists(TTable& Table);

// Changes the existing, closed table in place to the fields and indexes
// that Table declares: fields keep their values by name, new ones arrive
// empty, undeclared ones are dropped, every index is built anew.
void RestructureTable(TTable& Table, bool Pack, bool Protect, const QString& Password);

// --- Ids

// The next value of the counter (TableName, FieldName) of the key generator
// table; a new counter starts at 1.
int NextId(const QString& DatabaseName, const QString& GeneratorTableName, const QString& TableName,
           const QString& FieldName);
// The same on an open key generator table in browse state, on its primary index.
int NextIdFromTable(TTable& Table, const QString& TableName, const QString& FieldName);

// Posts the row being inserted with the lowest free value from 0 in the
// integer key field FieldName; returns that value.
int PostWithFreeId(TDataSet& Table, const QString& FieldName);

// --- SQL text

// A tagged value of a list of arguments, with the kind numbers of the class
// library's open arrays.
enum TVarRecKind : int {
    vtInteger = 0,
    vtBoolean = 1,
    vtChar = 2,
    vtExtended = 3,
    vtString = 4,
    vtPointer = 5,
    vtPChar = 6,
    vtObject = 7,
    vtClass = 8,
    vtWideChar = 9,
    vtPWideChar = 10,
    vtAnsiString = 11,
    vtCurrency = 12,
    vtVariant = 13,
    vtInterface = 14,
    vtWideString = 15,
    vtInt64 = 16,
};

struct TVarRec {
    int VType = vtPointer;
    QVariant Value;

    TVarRec(int V) : VType(vtInteger), Value(V) { }
    TVarRec(bool V) : VType(vtBoolean), Value(V) { }
    TVarRec(QChar V) : VType(vtChar), Value(QString(V)) { }
    TVarRec(double V) : VType(vtExtended), Value(V) { }
    TVarRec(const QString& V) : VType(vtAnsiString), Value(V) { }
    TVarRec(const char* V) : VType(vtPChar), Value(QString::fromUtf8(V)) { }
    TVarRec(std::nullptr_t) : VType(vtPointer) { }
    TVarRec(int Kind, const QVariant& V) : VType(Kind), Value(V) { }
};

using TVarRecs = std::vector<TVarRec>;

// The SQL literal of a value: integers, TRUE or FALSE, numbers with a
// decimal point whatever the regional settings, text in single quotes, NULL.
QString SQLValueAsString(const TVarRec& Value);

// "A = 1 AND B = 'x'" for the pairs of names and values, by position; an
// empty name is passed over with its value, a name without a value compares
// with NULL. Empty when there is no term.
QString SQLWhereClause(const QStringList& FieldNames, const TVarRecs& Values);

// --- Operations on the rows of one table

// Inserts every column of the matching rows of the source table into the
// target table (an empty target database or table means the source's).
void CopyRecords(const QString& SourceDatabase, const QString& TargetDatabase, const QString& SourceTable,
                 const QString& TargetTable, const QStringList& FieldNames, const TVarRecs& Values);
void DeleteRecords(const QString& DatabaseName, const QString& TableName, const QStringList& FieldNames,
                   const TVarRecs& Values);
// Writes the matching rows as the table FileTableName (empty: TableName) of
// the file open for writing.
void ExportRecords(const QString& DatabaseName, TQVIEFile& IEFile, const QString& TableName,
                   const QString& FileTableName, const QStringList& FieldNames, const TVarRecs& Values);
// Appends every record of the file table to the table (empty: FileTableName),
// with the fields FieldNames set to Values in every row.
void ImportRecords(const QString& DatabaseName, TQVIEFile& IEFile, const QString& FileTableName,
                   const QString& TableName, const QStringList& FieldNames, const TVarRecs& Values);

// --- The same over lists of tables, in order; the second list is read at
// the positions of the first, an empty entry naming the same table.
void CopyTables(const QString& SourceDatabase, const QString& TargetDatabase, const QStringList& SourceTables,
                const QStringList& TargetTables, const QStringList& FieldNames, const TVarRecs& Values);
void DeleteTables(const QString& DatabaseName, const QStringList& TableNames, const QStringList& FieldNames,
                  const TVarRecs& Values);
void ExportTables(const QString& DatabaseName, TQVIEFile& IEFile, const QStringList& TableNames,
                  const QStringList& FileTableNames, const QStringList& FieldNames, const TVarRecs& Values);
// Tables that the file does not hold are passed over.
void ImportTables(const QString& DatabaseName, TQVIEFile& IEFile, const QStringList& FileTableNames,
                  const QStringList& TableNames, const QStringList& FieldNames, const TVarRecs& Values);
