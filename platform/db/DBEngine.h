#pragma once

// The SQLite side of the layer: statements, values, errors, declared types.
// Used by the classes of this folder only.

#include "platform/db/DBTypes.h"

#include <functional>
#include <map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dbengine {

// Raises EDBEngineError for an SQLite result code: a unique or primary key
// failure is the key violation 9729, anything else 10000 + the extended code.
[[noreturn]] void RaiseError(sqlite3* Db, int Rc);
void Check(sqlite3* Db, int Rc);

QString QuoteName(const QString& Name);  // "Name" with doubled quotes
QString QualifiedName(const QString& Schema, const QString& Table);

// A table that a statement writes, as SQLite's authorizer named it while the
// statement was prepared (the schema is the name a database is attached as).
struct TWrite {
    QString Schema;
    QString Table;
    bool operator==(const TWrite&) const = default;
};

// What a connection's owner is told of its statements: BeforeWrite runs
// before a writing statement starts (it may raise to refuse it), AfterError
// after any statement failed.
struct TConnectionHooks {
    std::function<void(const std::vector<TWrite>&)> BeforeWrite;
    std::function<void()> AfterError;
};
void SetConnectionHooks(sqlite3* Db, TConnectionHooks* Hooks);  // nullptr removes them

class TStatement {
public:
    TStatement() = default;
    TStatement(sqlite3* Db, const QString& SQL) { Prepare(Db, SQL); }
    ~TStatement();
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    void Prepare(sqlite3* Db, const QString& SQL);
    void Finalize();
    bool Prepared() const { return FStmt != nullptr; }
    sqlite3_stmt* Handle() const { return FStmt; }
    // Stored-form values: QString, integers, bool, double, QByteArray, Null.
    void Bind(int Index, const QVariant& Value);  // 1-based
    void BindAll(const QVariantList& Values);
    int ParameterIndex(const QString& Name) const;
    int ParameterCount() const;
    QString ParameterName(int Index) const;  // 1-based, with its prefix; empty for a bare "?"
    bool Step();  // true while there is a row
    void Reset();  // keeps the bindings
    int ColumnCount() const;
    QVariant Column(int Index) const;  // by the value's storage class
    // By the field type of the column: the stored form of that type.
    QVariant Column(int Index, TFieldType Type) const;
    qint64 ColumnInt64(int Index) const;
    QString ColumnName(int Index) const;
    QString ColumnDeclType(int Index) const;
    int Changes() const;
    // The tables the statement writes; empty for a reading one.
    const std::vector<TWrite>& Writes() const { return FWrites; }

private:
    sqlite3* FDb = nullptr;
    sqlite3_stmt* FStmt = nullptr;
    std::vector<TWrite> FWrites;
};

// Runs a statement to its end; returns the rows changed.
int Exec(sqlite3* Db, const QString& SQL, const QVariantList& Binds = {});

// Declared column types: "[REQUIRED ]TYPE[(size)]".
QString DeclaredType(TFieldType Type, int Size, bool Required);
TFieldType TypeFromDeclared(const QString& Decl, int* Size = nullptr, bool* Required = nullptr);

// The one conversion of a value as SQLite holds it (any storage class) into
// the stored form of a field type: statements and query results use it alike.
QVariant FromRaw(const QVariant& Raw, TFieldType Type);

// The stored form of a value for a field type (empty strings and empty
// blobs are Null; String n cut to n characters).
QVariant ToStored(TFieldType Type, int Size, const QVariant& Value);

// SQL of local-SQL text for SQLite: ":DB:Table" names, unqualified table
// names of a bound database, CAST(x AS DATE). Hints give the types of result
// columns made of a lone parameter or a date cast, by lower-case column name.
struct TColumnHint {
    QString Param;  // the parameter name, without the colon
    bool Date = false;  // a CAST(... AS DATE)
};

struct TTranslation {
    QString SQL;
    QStringList Databases;  // the ":DB:" names used
    std::map<QString, TColumnHint> Hints;
};

TTranslation Translate(const QString& SQL, const QString& DefaultDatabase);

// The names of the :Name parameters of a text, in order of first use, each
// once (case ignored): the same scanner as Translate's.
QStringList ParameterNames(const QString& SQL);

// The one order of stored values, SQLite's: Null, numbers, text (by its UTF-8
// bytes; NoCase folds A-Z as NOCASE does), blobs. Booleans are numbers.
int CompareStored(const QVariant& A, const QVariant& B, bool NoCase);

// The one rule by which a located or filtered text matches: the whole text or
// (Partial) its leading part, with or without regard to case (Unicode case
// folding). SQL uses the same rule as sl_sametext(stored, wanted, flags),
// flags 1 for case-insensitive and 2 for partial.
bool SameText(const QString& Stored, const QString& Wanted, bool CaseInsensitive, bool Partial);

// Registers the layer's SQL functions on a new connection.
void RegisterFunctions(sqlite3* Db);

}  // namespace dbengine
