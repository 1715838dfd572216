#include "platform/tableutil/TableUtil.h"

#include "platform/db/DBError.h"
#include "platform/tableutil/TableUtilStmt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <sqlite3.h>

using tableutil::IsDamage;
using tableutil::QuoteName;
using tableutil::TStmt;

namespace {

// The work database of one rebuild; it is attached under this name.
const QString WorkSchema = QStringLiteral("rebuild_work");

// Removes the work file (and a journal SQLite may have left) unless kept.
class TWorkFile {
public:
    explicit TWorkFile(QString Name) : FName(std::move(Name)) { }
    ~TWorkFile()
    {
        if (FKeep)
            return;
        QFile::remove(FName);
        QFile::remove(FName + "-journal");
    }
    TWorkFile(const TWorkFile&) = delete;
    TWorkFile& operator=(const TWorkFile&) = delete;
    const QString& Name() const { return FName; }
    void Keep(const QString& NewName)
    {
        FName = NewName;
        FKeep = true;
    }

private:
    QString FName;
    bool FKeep = false;
};

// Ends what a failed rebuild leaves open: the transaction, then the work database.
class TRebuildScope {
public:
    explicit TRebuildScope(sqlite3* Db) : FDb(Db) { }
    ~TRebuildScope()
    {
        if (!sqlite3_get_autocommit(FDb))
            sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
        if (FAttached)
            sqlite3_exec(FDb, ("DETACH DATABASE " + WorkSchema).toUtf8().constData(), nullptr, nullptr,
                         nullptr);
    }
    TRebuildScope(const TRebuildScope&) = delete;
    TRebuildScope& operator=(const TRebuildScope&) = delete;
    bool FAttached = false;

private:
    sqlite3* FDb;
};

QString SafeFilePart(const QString& Name)
{
    QString Part;
    for (const QChar C : Name)
        Part += (C.isLetterOrNumber() && C.unicode() < 128) || C == '_' ? C : QChar('_');
    return Part;
}

}  // namespace

TTableUtil::TTableUtil(const QString& DatabaseFile, const QString& WorkDir)
    : FDatabaseFile(DatabaseFile), FWorkDir(WorkDir)
{
    const int Rc
        = sqlite3_open_v2(QFile::encodeName(DatabaseFile).constData(), &FDb, SQLITE_OPEN_READWRITE, nullptr);
    if (Rc != SQLITE_OK) {
        const QString Msg
            = FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QString::fromUtf8(sqlite3_errstr(Rc));
        const int Ext = FDb ? sqlite3_extended_errcode(FDb) : Rc;
        sqlite3_close(FDb);
        FDb = nullptr;
        throw EDBEngineError(Msg + "\nFile: " + DatabaseFile, DBIERR_ENGINE + Ext);
    }
    sqlite3_extended_result_codes(FDb, 1);
    sqlite3_busy_timeout(FDb, 5000);
    // Removing a table whose pages are damaged needs a write to the schema table.
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    Exec("PRAGMA synchronous=FULL");
}

TTableUtil::~TTableUtil()
{
    sqlite3_close_v2(FDb);
}

void tableutil::RaiseFor(sqlite3* Db, const QString& FileName)
{
    const int Ext = Db ? sqlite3_extended_errcode(Db) : SQLITE_CANTOPEN;
    if (Ext == SQLITE_CONSTRAINT_UNIQUE || Ext == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw EDBEngineError("Key violation.", DBIERR_KEYVIOL);
    const QString Msg = Db ? QString::fromUtf8(sqlite3_errmsg(Db)) : QString::fromUtf8(sqlite3_errstr(Ext));
    throw EDBEngineError(Msg + "\nFile: " + FileName, DBIERR_ENGINE + Ext);
}

void TTableUtil::Raise(int) const
{
    tableutil::RaiseFor(FDb, FDatabaseFile);
}

void TTableUtil::Exec(const QString& SQL)
{
    const int Rc = sqlite3_exec(FDb, SQL.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (Rc != SQLITE_OK)
        Raise(Rc);
}

QStringList TTableUtil::TableNames()
{
    TStmt S(FDb,
            "SELECT name FROM main.sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE "
            "'\\'");
    if (!S.Ok())
        Raise(S.Rc());
    QStringList Names;
    int Rc;
    while ((Rc = S.Step()) == SQLITE_ROW)
        Names << S.Text(0);
    if (Rc != SQLITE_DONE)
        Raise(Rc);
    std::sort(Names.begin(), Names.end(),
              [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    return Names;
}

QStringList TTableUtil::VerifyTable(const QString& TableName)
{
    TStmt S(FDb, "PRAGMA main.integrity_check(" + QuoteName(TableName) + ")");
    if (!S.Ok())
        Raise(S.Rc());
    QStringList Findings;
    int Rc;
    while ((Rc = S.Step()) == SQLITE_ROW)
        Findings << S.Text(0);
    // The check itself may stop on a damaged page: that is one more finding.
    if (Rc != SQLITE_DONE && IsDamage(Rc))
        Findings << QString::fromUtf8(sqlite3_errmsg(FDb));
    else if (Rc != SQLITE_DONE)
        Raise(Rc);
    if (Findings == QStringList{"ok"})
        Findings.clear();
    return Findings;
}

bool TTableUtil::GetDescriptor(const QString& TableName, TTableDescriptor& Descriptor)
{
    Descriptor = TTableDescriptor();
    TStmt T(FDb,
            "SELECT name, sql FROM main.sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    T.Bind(1, TableName);
    if (!T.Ok() || T.Step() != SQLITE_ROW || T.IsNull(1))
        return false;
    Descriptor.TableName = T.Text(0);
    Descriptor.TableSQL = T.Text(1);
    TStmt I(FDb,
            "SELECT sql FROM main.sqlite_schema WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL "
            "ORDER BY rowid");
    I.Bind(1, Descriptor.TableName);
    if (!I.Ok())
        return false;
    int Rc;
    while ((Rc = I.Step()) == SQLITE_ROW)
        Descriptor.IndexSQL << I.Text(0);
    return Rc == SQLITE_DONE;
}

TRebuildResult TTableUtil::RebuildTable(const TTableDescriptor& Descriptor)
{
    const QString Table = "main." + QuoteName(Descriptor.TableName);
    const QString Work = WorkSchema + '.';

    QTemporaryFile Temp(QDir(FWorkDir).filePath("Rebuild-XXXXXX.sqlite"));
    Temp.setAutoRemove(false);
    if (FWorkDir.isEmpty() || !Temp.open())
        throw EDBEngineError("Cannot create a work file in " + FWorkDir + ": " + Temp.errorString(),
                             DBIERR_ENGINE + SQLITE_CANTOPEN);
    TWorkFile WorkFile(Temp.fileName());
    Temp.close();

    TRebuildScope Scope(FDb);
    {
        TStmt A(FDb, "ATTACH DATABASE ?1 AS " + WorkSchema);
        A.Bind(1, WorkFile.Name());
        if (!A.Ok() || A.Step() != SQLITE_DONE)
            Raise(A.Rc());
        Scope.FAttached = true;
    }
    Exec("BEGIN IMMEDIATE");
    Exec("CREATE TABLE " + Work + "\"Rebuild\" AS SELECT * FROM " + Table + " WHERE 0");
    Exec("CREATE TABLE " + Work + "\"KeyViol\" AS SELECT * FROM " + Table + " WHERE 0");
    Exec("CREATE TABLE " + Work + "\"Problem\"(\"RowId\" INTEGER, \"Error\" TEXT)");

    TRebuildResult Result;
    bool Damaged = false;
    Result.Problems = SalvageRows(Descriptor.TableName, Damaged);

    // Dropping a damaged table walks its pages and fails on them; its schema
    // entries are removed instead, and the VACUUM after the commit reclaims
    // the pages it leaves behind.
    if (!Damaged) {
        Exec("DROP TABLE " + Table);
    } else {
        Exec("PRAGMA writable_schema=ON");
        TStmt Forget(FDb,
                     "DELETE FROM main.sqlite_schema WHERE tbl_name = ?1 AND type IN ('table', 'index')");
        Forget.Bind(1, Descriptor.TableName);
        if (!Forget.Ok() || Forget.Step() != SQLITE_DONE)
            Raise(Forget.Rc());
        Exec("PRAGMA writable_schema=RESET");
        Exec("PRAGMA writable_schema=OFF");
    }
    Exec(Descriptor.TableSQL);
    for (const QString& Index : Descriptor.IndexSQL)
        Exec(Index);

    CopyBack(Descriptor.TableName, Result);
    Exec("COMMIT");

    if (Result.KeyViolations > 0 || Result.Problems > 0) {
        // The rows set aside are kept whatever follows; the copy of the whole
        // table is no longer needed.
        WorkFile.Keep(WorkFile.Name());
        sqlite3_exec(FDb, ("DROP TABLE " + Work + "\"Rebuild\"").toUtf8().constData(), nullptr, nullptr,
                     nullptr);
        sqlite3_exec(FDb, ("VACUUM " + WorkSchema).toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(FDb, ("DETACH DATABASE " + WorkSchema).toUtf8().constData(), nullptr, nullptr, nullptr);
        Scope.FAttached = false;
        const QString Kept = QDir(FWorkDir).filePath("SetAside-" + SafeFilePart(Descriptor.TableName) + "-"
                                                     + QFileInfo(WorkFile.Name()).fileName().mid(8));
        if (QFile::rename(WorkFile.Name(), Kept))
            WorkFile.Keep(Kept);
        Result.SetAsideFile = WorkFile.Name();
    }
    // The pages a damaged table left behind are given back; until then the
    // file does not pass a check, so a failure here is the rebuild's. But
    // VACUUM reads every table: one that is still damaged stops it, and would
    // stop it again on every later run before that table's turn came. The
    // rebuild of that table gives the pages back.
    if (Damaged) {
        const int Rc = sqlite3_exec(FDb, "VACUUM main", nullptr, nullptr, nullptr);
        if (Rc != SQLITE_OK && !IsDamage(sqlite3_extended_errcode(FDb)))
            Raise(Rc);
    }
    return Result;
}
