#pragma once

#include <QString>
#include <sqlite3.h>

// A prepared statement of the table utility's own connection.
namespace tableutil {

class TStmt {
public:
    TStmt(sqlite3* Db, const QString& SQL)
    {
        const QByteArray Text = SQL.toUtf8();
        FRc = sqlite3_prepare_v2(Db, Text.constData(), static_cast<int>(Text.size()), &FStmt, nullptr);
    }
    ~TStmt() { sqlite3_finalize(FStmt); }
    TStmt(const TStmt&) = delete;
    TStmt& operator=(const TStmt&) = delete;

    bool Ok() const { return FRc == SQLITE_OK || FRc == SQLITE_ROW || FRc == SQLITE_DONE; }
    int Rc() const { return FRc; }
    void Bind(int Index, const QString& Value)
    {
        if (FStmt)
            sqlite3_bind_text16(FStmt, Index, Value.utf16(), static_cast<int>(Value.size() * 2),
                                SQLITE_TRANSIENT);
    }
    void Bind(int Index, qint64 Value)
    {
        if (FStmt)
            sqlite3_bind_int64(FStmt, Index, Value);
    }
    // SQLITE_ROW, SQLITE_DONE or the error; a statement that did not prepare
    // keeps its preparation error.
    int Step()
    {
        if (FStmt)
            FRc = sqlite3_step(FStmt);
        return FRc;
    }
    void Reset()
    {
        if (FStmt) {
            sqlite3_reset(FStmt);
            sqlite3_clear_bindings(FStmt);
        }
    }
    sqlite3_stmt* Handle() const { return FStmt; }
    bool IsNull(int Column) const { return sqlite3_column_type(FStmt, Column) == SQLITE_NULL; }
    qint64 Int(int Column) const { return sqlite3_column_int64(FStmt, Column); }
    QString Text(int Column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(FStmt, Column)));
    }

private:
    sqlite3_stmt* FStmt = nullptr;
    int FRc = SQLITE_OK;
};

// Raises EDBEngineError for the last error of a connection.
[[noreturn]] void RaiseFor(sqlite3* Db, const QString& FileName);

inline QString QuoteName(const QString& Name)
{
    QString Q = Name;
    Q.replace('"', "\"\"");
    return '"' + Q + '"';
}

// Results that tell of damaged pages rather than of a refused operation.
inline bool IsDamage(int Rc)
{
    const int Primary = Rc & 0xff;
    return Primary == SQLITE_CORRUPT || Primary == SQLITE_NOTADB || Primary == SQLITE_FORMAT;
}

}  // namespace tableutil
