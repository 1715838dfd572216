#include "platform/db/DBTable.h"

#include "platform/db/DBDatabase.h"
#include "platform/db/DBEngine.h"
#include "platform/db/DBError.h"
#include "platform/db/DBSchema.h"
#include "platform/db/DBSession.h"

#include <algorithm>
#include <sqlite3.h>

using dbengine::QuoteName;
using dbengine::TStatement;
using namespace dbschema;

// ---------------------------------------------------------------- definitions

namespace {

[[noreturn]] void ThrowBusy(const QString& TableName)
{
    throw EDBEngineError("Table is busy. Table: " + TableName, DBIERR_LOCKED);
}

void CreateIndex(sqlite3* Conn, const QString& Schema, const QString& Table, const TIndexDef& I,
                 const QStringList& Key, TIndexOptions KeyOptions)
{
    dbengine::Exec(Conn, IndexSQL(Schema, Table, I.Name, I.Fields, I.Options, I.DescFields, Key, KeyOptions));
}

}  // namespace

TDatabase& TTable::StructureDatabase()
{
    CheckClosed("the structure");
    TDatabase& Db = Database();
    Db.Open();
    if (Db.Session().TableInUse(TableKey()))
        ThrowBusy(FTableName);
    return Db;
}

TDatabase& TTable::IndexDatabase()
{
    TDatabase& Db = Database();
    Db.Open();
    // This cursor's own hold on the table does not count.
    if (Db.Session().TableUseCount(TableKey()) - (FHoldsTable ? 1 : 0) > 0)
        ThrowBusy(FTableName);
    return Db;
}

void TTable::UpdateFieldDefs()
{
    TDatabase& Db = Database();
    Db.Open();
    FieldDefs() = ReadFieldDefs(Db.Session().Connection(), Db.SchemaName(), FTableName);
}

void TTable::UpdateIndexDefs()
{
    TDatabase& Db = Database();
    Db.Open();
    FIndexDefs = ReadIndexDefs(Db.Session().Connection(), Db.SchemaName(), FTableName);
}

bool TTable::Exists()
{
    TDatabase& Db = Database();
    QStringList Names;
    Db.Session().GetTableNames(FDatabaseName, QString(), false, false, Names);
    return Names.contains(FTableName, Qt::CaseInsensitive);
}

void TTable::CreateTable()
{
    TDatabase& Db = StructureDatabase();
    TSession& S = Db.Session();
    if (FieldDefs().Count() == 0)
        throw EDatabaseError("No fields defined for table " + FTableName);
    QStringList Cols;
    for (const TFieldDef& D : FieldDefs())
        Cols << QuoteName(D.Name) + " " + dbengine::DeclaredType(D.DataType, D.Size, D.Required);
    sqlite3* Conn = S.Connection();
    const QString Schema = Db.SchemaName();
    Atomically(Conn, "create_table", [&] {
        dbengine::Exec(Conn, "DROP TABLE IF EXISTS " + dbengine::QualifiedName(Schema, FTableName));
        dbengine::Exec(Conn,
                       "CREATE TABLE " + dbengine::QualifiedName(Schema, FTableName) + " (" + Cols.join(", ")
                           + ")");
        TIndexOptions KeyOptions = 0;
        const QStringList Key = PrimaryFields(FIndexDefs, &KeyOptions);
        for (const TIndexDef& I : FIndexDefs)
            CreateIndex(Conn, Schema, FTableName, I, Key, KeyOptions);
    });
}

void TTable::DeleteTable()
{
    TDatabase& Db = StructureDatabase();
    dbengine::Exec(Db.Session().Connection(),
                   "DROP TABLE " + dbengine::QualifiedName(Db.SchemaName(), FTableName));
}

void TTable::EmptyTable()
{
    TDatabase& Db = Database();
    Db.Open();
    if (Active())
        CheckBrowseMode();
    dbengine::Exec(Db.Session().Connection(),
                   "DELETE FROM " + dbengine::QualifiedName(Db.SchemaName(), FTableName));
    if (Active())
        Refresh();
}

void TTable::AddIndex(const QString& Name, const QString& Fields, TIndexOptions Options,
                      const QString& DescFields)
{
    TDatabase& Db = IndexDatabase();
    TSession& S = Db.Session();
    TIndexOptions KeyOptions = 0;
    const QStringList Key
        = PrimaryFields(ReadIndexDefs(S.Connection(), Db.SchemaName(), FTableName), &KeyOptions);
    dbengine::Exec(S.Connection(),
                   IndexSQL(Db.SchemaName(), FTableName, Name, Fields, Options, DescFields, Key, KeyOptions));
    FIndexDefs = ReadIndexDefs(S.Connection(), Db.SchemaName(), FTableName);
}

void TTable::AddSearchIndex(const QString& Name, const QString& Fields)
{
    TDatabase& Db = Database();
    Db.Open();
    QStringList Cols;
    for (const QString& F : SplitFieldNames(Fields))
        Cols << QuoteName(F);
    if (Cols.isEmpty())
        throw EDatabaseError("Index " + Name + " has no fields");
    TSession& S = Db.Session();
    // Made only outside transactions: a write that fails for a full disk
    // would end the transaction it ran in.
    if (!S.TransactionStack().empty())
        return;
    sqlite3* Conn = S.Connection();
    // Another program's write lock is not waited for: the next start makes it.
    struct TNoWait {
        sqlite3* Conn;
        explicit TNoWait(sqlite3* C) : Conn(C) { sqlite3_busy_timeout(Conn, 0); }
        ~TNoWait() { sqlite3_busy_timeout(Conn, TSession::BusyTimeout); }
    } NoWait(Conn);
    dbengine::Exec(Conn,
                   "CREATE INDEX IF NOT EXISTS "
                       + dbengine::QualifiedName(Db.SchemaName(), SearchIndexName(FTableName, Name)) + " ON "
                       + QuoteName(FTableName) + " (" + Cols.join(", ") + ")");
}

void TTable::DeleteIndex(const QString& Name)
{
    TDatabase& Db = IndexDatabase();
    TSession& S = Db.Session();
    QStringList Stored;
    const TIndexDefs Defs = ReadIndexDefs(S.Connection(), Db.SchemaName(), FTableName, &Stored);
    const int I = Defs.IndexOf(Name);
    if (I < 0)
        throw EDatabaseError("Index '" + Name + "' not found");
    dbengine::Exec(S.Connection(), "DROP INDEX " + dbengine::QualifiedName(Db.SchemaName(), Stored[I]));
    FIndexDefs = ReadIndexDefs(S.Connection(), Db.SchemaName(), FTableName);
}

void TTable::RestructureFields(const TFieldDefs& NewFields, const QStringList& DropIndexes)
{
    TDatabase& Db = StructureDatabase();
    TSession& S = Db.Session();
    sqlite3* Conn = S.Connection();
    const QString Schema = Db.SchemaName();
    const TFieldDefs Old = ReadFieldDefs(Conn, Schema, FTableName);
    if (Old.Count() == 0)
        throw EDBEngineError("Table does not exist. Table: " + FTableName, DBIERR_NOSUCHTABLE);
    if (NewFields.Count() == 0)
        return;  // nothing to change in the fields
    const TIndexDefs OldIndexes = ReadIndexDefs(Conn, Schema, FTableName);
    // The table's own stored name keeps its case.
    QString Stored = FTableName;
    {
        TStatement N(Conn,
                     "SELECT name FROM " + dbengine::QualifiedName(Schema, "sqlite_master")
                         + " WHERE type = 'table' AND name = ? COLLATE NOCASE");
        N.Bind(1, FTableName);
        if (N.Step())
            Stored = N.Column(0).toString();
    }
    QStringList Decls, NewCols, Sources;
    for (const TFieldDef& D : NewFields) {
        Decls << QuoteName(D.Name) + " " + dbengine::DeclaredType(D.DataType, D.Size, D.Required);
        if (const TFieldDef* O = Old.Find(D.Name)) {
            NewCols << QuoteName(D.Name);
            Sources << Converted(QuoteName(O->Name), O->DataType, D);
        }
    }
    const QString Temp = Stored + "$restructure";
    Atomically(Conn, "restructure", [&] {
        dbengine::Exec(Conn, "DROP TABLE IF EXISTS " + dbengine::QualifiedName(Schema, Temp));
        dbengine::Exec(
            Conn, "CREATE TABLE " + dbengine::QualifiedName(Schema, Temp) + " (" + Decls.join(", ") + ")");
        if (!NewCols.isEmpty())
            dbengine::Exec(Conn,
                           "INSERT INTO " + dbengine::QualifiedName(Schema, Temp) + " (" + NewCols.join(", ")
                               + ") SELECT " + Sources.join(", ") + " FROM "
                               + dbengine::QualifiedName(Schema, Stored) + " ORDER BY rowid");
        dbengine::Exec(Conn, "DROP TABLE " + dbengine::QualifiedName(Schema, Stored));
        dbengine::Exec(
            Conn, "ALTER TABLE " + dbengine::QualifiedName(Schema, Temp) + " RENAME TO " + QuoteName(Stored));
        // Indexes that were not dropped come back where their fields remain.
        const auto Remains = [&](const TIndexDef& I) {
            if (DropIndexes.contains(I.Name, Qt::CaseInsensitive))
                return false;
            const QStringList Fs = SplitFieldNames(I.Fields);
            return std::all_of(Fs.begin(), Fs.end(),
                               [&](const QString& F) { return NewFields.IndexOf(F) >= 0; });
        };
        const TIndexDef* Primary = OldIndexes.FindPrimary();
        const QStringList Key
            = Primary && Remains(*Primary) ? SplitFieldNames(Primary->Fields) : QStringList();
        const TIndexOptions KeyOptions = Primary ? Primary->Options : 0;
        for (const TIndexDef& I : OldIndexes)
            if (Remains(I))
                CreateIndex(Conn, Schema, Stored, I, Key, KeyOptions);
    });
}

void TTable::Restructure()
{
    CheckClosed("the structure");
    TDatabase& Db = Database();
    Db.Open();
    const TIndexDefs Current = ReadIndexDefs(Db.Session().Connection(), Db.SchemaName(), FTableName);
    QStringList Drop;
    for (const TIndexDef& I : Current)
        Drop << I.Name;
    const TIndexDefs Wanted = FIndexDefs;
    // Without field definitions the fields and indexes stay; the index
    // definitions are only added.
    if (FieldDefs().Count() > 0)
        RestructureFields(FieldDefs(), Drop);
    for (const TIndexDef& I : Wanted)
        AddIndex(I.Name, I.Fields, I.Options, I.DescFields);
    FIndexDefs = Wanted;
}
