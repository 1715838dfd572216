#pragma once

// Tables as SQLite stores them: declared fields, indexes under names of the
// form "Table#PK" (the primary index) and "Table$Name", and the SQL that
// builds them. Used by the classes of this folder only.

#include "platform/db/DBEngine.h"
#include "platform/db/DBFieldDefs.h"

#include <sqlite3.h>

namespace dbschema {

QString PrimaryIndexName(const QString& Table);
QString StoredIndexName(const QString& Table, const QString& Name);
// A search index ("Table~Name"): kept for the engine's own queries, it is
// none of the table's indexes, so index lists and restructures pass it by.
QString SearchIndexName(const QString& Table, const QString& Name);
bool IsSearchIndexName(const QString& Table, const QString& Stored);
TFieldDefs ReadFieldDefs(sqlite3* Db, const QString& Schema, const QString& Table);
// StoredNames receives the SQLite names, in the order of the result.
TIndexDefs ReadIndexDefs(sqlite3* Db, const QString& Schema, const QString& Table,
                         QStringList* StoredNames = nullptr);
// A secondary index that is not unique carries the primary key's fields
// after its own (KeyFields, with the primary index's options), so that the
// cursor's order (ties by primary key) reads straight from it; its stored
// name then ends in "@" and the number of its own fields.
QString IndexSQL(const QString& Schema, const QString& Table, const QString& Name, const QString& Fields,
                 TIndexOptions Options, const QString& DescFields, const QStringList& KeyFields = {},
                 TIndexOptions KeyOptions = 0);
// The fields and options of a table's primary index among Defs.
QStringList PrimaryFields(const TIndexDefs& Defs, TIndexOptions* Options = nullptr);
// The value of an old column in a restructured field's type and size.
QString Converted(const QString& Col, TFieldType From, const TFieldDef& To);

// Runs Work inside a savepoint of its own: all or nothing.
template <class F> void Atomically(sqlite3* Db, const QString& Name, F Work)
{
    const QString Sp = dbengine::QuoteName(Name);
    dbengine::Exec(Db, "SAVEPOINT " + Sp);
    try {
        Work();
    } catch (...) {
        sqlite3_exec(Db, ("ROLLBACK TO " + Sp).toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(Db, ("RELEASE " + Sp).toUtf8().constData(), nullptr, nullptr, nullptr);
        throw;
    }
    dbengine::Exec(Db, "RELEASE " + Sp);
}

}  // namespace dbschema
