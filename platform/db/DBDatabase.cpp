#include "platform/db/DBDatabase.h"

#include "platform/db/DBDataSet.h"
#include "platform/db/DBEngine.h"
#include "platform/db/DBError.h"
#include "platform/db/DBSchema.h"
#include "platform/db/DBSession.h"

#include <QDir>
#include <algorithm>
#include <sqlite3.h>

TDatabase::TDatabase(const QString& DatabaseName, TSession* Owner)
    : FSession(Owner ? Owner : &::Session), FDatabaseName(DatabaseName)
{
    FSession->RegisterDatabase(this);
}

TDatabase::~TDatabase()
{
    try {
        Close();
    } catch (...) {
        // Leaving is not refused: the connection goes with the session.
    }
    FSession->UnregisterDatabase(this);
}

void TDatabase::SetDatabaseName(const QString& Value)
{
    if (FConnected)
        throw EDatabaseError("Cannot perform this operation on an open database");
    FDatabaseName = Value;
}

QString TDatabase::ParamValue(const QString& Name) const
{
    for (const QString& Line : FParams) {
        const int Eq = static_cast<int>(Line.indexOf('='));
        if (Eq >= 0 && Line.left(Eq).trimmed().compare(Name, Qt::CaseInsensitive) == 0)
            return Line.mid(Eq + 1);
    }
    return QString();
}

void TDatabase::SetParamValue(const QString& Name, const QString& Value)
{
    for (int I = 0; I < FParams.size(); ++I) {
        const int Eq = static_cast<int>(FParams[I].indexOf('='));
        if (Eq >= 0 && FParams[I].left(Eq).trimmed().compare(Name, Qt::CaseInsensitive) == 0) {
            if (Value.isEmpty())
                FParams.removeAt(I);
            else
                FParams[I] = FParams[I].left(Eq) + "=" + Value;
            return;
        }
    }
    if (!Value.isEmpty())
        FParams << Name.toUpper() + "=" + Value;
}

QString TDatabase::Directory() const
{
    const QString Path = ParamValue("PATH");
    return Path.isEmpty() ? QDir::currentPath() : Path;
}

QString TDatabase::FileName() const
{
    return QDir(Directory()).filePath("tables.sqlite");
}

void TDatabase::Open()
{
    if (FConnected)
        return;
    if (FDatabaseName.isEmpty())
        throw EDatabaseError("Missing DatabaseName property");
    sqlite3* Db = FSession->Connection();  // the session's start-up runs here
    const QString Dir = Directory();
    if (!QDir(Dir).exists())
        throw EDBEngineError("Directory is busy or does not exist: " + Dir, DBIERR_ENGINE + SQLITE_CANTOPEN);
    dbengine::Exec(Db, "ATTACH DATABASE ? AS " + dbengine::QuoteName(FDatabaseName), {FileName()});
    try {
        const QString Schema = dbengine::QuoteName(FDatabaseName);
        dbengine::Exec(Db, "PRAGMA " + Schema + ".journal_mode = DELETE");
        dbengine::Exec(Db, "PRAGMA " + Schema + ".synchronous = FULL");
        // Reading the schema now makes a damaged or foreign file fail here.
        dbengine::Exec(Db, "SELECT count(*) FROM " + dbengine::QualifiedName(FDatabaseName, "sqlite_master"));
    } catch (...) {
        sqlite3_exec(Db, ("DETACH DATABASE " + dbengine::QuoteName(FDatabaseName)).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
        throw;
    }
    FConnected = true;
}

void TDatabase::Close()
{
    if (!FConnected)
        return;
    CloseDataSets();
    if (FInTransaction)
        Rollback();
    sqlite3* Db = FSession->Handle();
    if (Db)
        dbengine::Exec(Db, "DETACH DATABASE " + dbengine::QuoteName(FDatabaseName));
    FConnected = false;
}

void TDatabase::CloseDataSets()
{
    while (!FDataSets.empty())
        FDataSets.back()->Close();
}

namespace {

QString SavepointName(const QString& DatabaseName)
{
    return dbengine::QuoteName("tx_" + DatabaseName);
}

void ExecQuietly(sqlite3* Db, const QString& SQL)
{
    sqlite3_exec(Db, SQL.toUtf8().constData(), nullptr, nullptr, nullptr);
}

}  // namespace

// The write lock of this database, taken now, so that another program's lock
// fails the start and not a write half-way: an empty delete asks for it.
void TDatabase::TakeWriteLock()
{
    sqlite3* Db = FSession->Connection();
    QString Table;
    {
        dbengine::TStatement S(Db,
                               "SELECT name FROM " + dbengine::QualifiedName(SchemaName(), "sqlite_master")
                                   + " WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
                                     " LIMIT 1");
        if (S.Step())
            Table = S.Column(0).toString();
    }
    if (Table.isEmpty())
        return;  // nothing to lock yet: the first table's creation takes it
    const QString SQL = "DELETE FROM " + dbengine::QualifiedName(SchemaName(), Table) + " WHERE 0";
    const int Rc = sqlite3_exec(Db, SQL.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (Rc != SQLITE_OK)
        dbengine::RaiseError(Db, Rc);
}

void TDatabase::StartTransaction()
{
    Open();
    if (FInTransaction)
        throw EDBEngineError("A transaction is already active for database " + FDatabaseName, DBIERR_ENGINE);
    FSession->CheckTransactionUsable();
    // The outermost transaction is a plain one; those inside it are savepoints.
    auto& Stack = FSession->TransactionStack();
    sqlite3* Db = FSession->Connection();
    const bool Outermost = Stack.empty();
    dbengine::Exec(Db, Outermost ? QString("BEGIN") : "SAVEPOINT " + SavepointName(FDatabaseName));
    try {
        TakeWriteLock();
    } catch (...) {
        if (Outermost) {
            ExecQuietly(Db, "ROLLBACK");
        } else {
            ExecQuietly(Db, "ROLLBACK TO " + SavepointName(FDatabaseName));
            ExecQuietly(Db, "RELEASE " + SavepointName(FDatabaseName));
        }
        throw;
    }
    Stack.push_back(this);
    FInTransaction = true;
}

// Transactions end last-in first-out: only the innermost may end.
std::vector<TDatabase*>& TDatabase::InnermostTransaction()
{
    auto& Stack = FSession->TransactionStack();
    if (!FInTransaction)
        throw EDBEngineError("No transaction is active for database " + FDatabaseName, DBIERR_ENGINE);
    if (Stack.empty() || Stack.back() != this)
        throw EDBEngineError("The transaction of database " + Stack.back()->DatabaseName()
                                 + " must end before that of " + FDatabaseName,
                             DBIERR_ENGINE);
    return Stack;
}

void TDatabase::Commit()
{
    auto& Stack = InnermostTransaction();
    // A transaction the engine gave up commits nothing: the caller rolls back.
    FSession->CheckTransactionUsable();
    dbengine::Exec(FSession->Connection(),
                   Stack.size() == 1 ? QString("COMMIT") : "RELEASE " + SavepointName(FDatabaseName));
    Stack.pop_back();
    FInTransaction = false;
}

void TDatabase::Rollback()
{
    auto& Stack = InnermostTransaction();
    sqlite3* Db = FSession->Connection();
    const bool Lost = FSession->TransactionLost() || sqlite3_get_autocommit(Db);
    // The level ends also when the engine refuses to undo it.
    const auto End = [&] {
        FSession->RolledBack();
        Stack.pop_back();
        FInTransaction = false;
        if (Stack.empty())
            FSession->TransactionsEnded();
    };
    try {
        if (Lost) {
            // The engine has already rolled everything back (a full disk, an
            // I/O error): there is nothing left to undo, only this level to end.
        } else if (Stack.size() == 1) {
            dbengine::Exec(Db, "ROLLBACK");
        } else {
            dbengine::Exec(Db, "ROLLBACK TO " + SavepointName(FDatabaseName));
            dbengine::Exec(Db, "RELEASE " + SavepointName(FDatabaseName));
        }
    } catch (...) {
        End();
        throw;
    }
    End();
}

void TDatabase::RunAtomically(const std::function<void()>& Work)
{
    Open();
    dbschema::Atomically(FSession->Connection(), "atomic_" + FDatabaseName, Work);
}

int TDatabase::Execute(const QString& SQL)
{
    Open();
    const dbengine::TTranslation T = dbengine::Translate(SQL, FDatabaseName);
    return dbengine::Exec(FSession->Connection(), T.SQL);
}

void TDatabase::DataSetOpened(TDataSet* DataSet)
{
    if (std::find(FDataSets.begin(), FDataSets.end(), DataSet) == FDataSets.end())
        FDataSets.push_back(DataSet);
}

void TDatabase::DataSetClosed(TDataSet* DataSet)
{
    std::erase(FDataSets, DataSet);
}
