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
TFieldDefs ReadFieldDefs(sqlite3* Db, const QString& Schema, const QString& Table);
// StoredNames receives the SQLite names, in the order of the result.
TIndexDefs ReadIndexDefs(sqlite3* Db, const QString& Schema, const QString& Table,
                         QStringList* StoredNames = nullptr);
QString IndexSQL(const QString& Schema, const QString& Table, const QString& Name, const QString& Fields,
                 TIndexOptions Options, const QString& DescFields);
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
