#include "lib/QVDB.h"

#include "lib/QVDBIEDataSet.h"
#include "lib/QVDBStatement.h"
#include "lib/QVIEFile.h"
#include "platform/db/DBQuery.h"
#include "platform/db/DBTable.h"

namespace {

// The override values as the file sets them into fields.
QVariantList OverrideValues(const TVarRecs& Values)
{
    QVariantList List;
    for (const TVarRec& V : Values) {
        // The same kinds as in a WHERE clause; the others raise its error.
        SQLValueAsString(V);
        List << (V.VType == vtPointer || V.VType == vtObject || V.VType == vtClass ? QVariant() : V.Value);
    }
    return List;
}

// The file's error for a table it does not hold.
bool IsMissingTable(const EQVIEFile& E)
{
    return E.Message() == "TQVIEFile.SeekTableByName: Invalid table name";
}

}  // namespace

void ExportRecords(const QString& DatabaseName, TQVIEFile& IEFile, const QString& TableName,
                   const QString& FileTableName, const QStringList& FieldNames, const TVarRecs& Values)
{
    TQuery Query;
    Query.AddSQL("SELECT * FROM " + TableReference(DatabaseName, TableName));
    AddWhere(Query, FieldNames, Values);
    Query.Open();
    TQVDBIEDataSet Rows(Query);
    IEFile.WriteTableFromQuery(FileTableName.isEmpty() ? TableName : FileTableName, Rows);
}

void ImportRecords(const QString& DatabaseName, TQVIEFile& IEFile, const QString& FileTableName,
                   const QString& TableName, const QStringList& FieldNames, const TVarRecs& Values)
{
    const QVariantList Overrides = OverrideValues(Values);
    TTable Work;
    Work.SetDatabaseName(DatabaseName);
    Work.SetTableName(TableName.isEmpty() ? FileTableName : TableName);
    Work.Open();
    TQVDBIEDataSet Rows(Work);
    IEFile.ReadTableToTable(FileTableName, Rows, FieldNames, Overrides);
}

void ExportTables(const QString& DatabaseName, TQVIEFile& IEFile, const QStringList& TableNames,
                  const QStringList& FileTableNames, const QStringList& FieldNames, const TVarRecs& Values)
{
    for (qsizetype I = 0; I < TableNames.size(); ++I)
        ExportRecords(DatabaseName, IEFile, TableNames[I], FileTableNames.value(I), FieldNames, Values);
}

void ImportTables(const QString& DatabaseName, TQVIEFile& IEFile, const QStringList& FileTableNames,
                  const QStringList& TableNames, const QStringList& FieldNames, const TVarRecs& Values)
{
    for (qsizetype I = 0; I < FileTableNames.size(); ++I) {
        try {
            IEFile.SeekTableByName(FileTableNames[I]);
        } catch (const EQVIEFile& E) {
            // Only a table the file does not hold is passed over; a file cut
            // short or damaged is an error like any other.
            if (IsMissingTable(E))
                continue;
            throw;
        }
        ImportRecords(DatabaseName, IEFile, FileTableNames[I], TableNames.value(I), FieldNames, Values);
    }
}
