#include "platform/db/DBSession.h"

#include "platform/db/DBDatabase.h"
#include "platform/db/DBEngine.h"
#include "platform/db/DBError.h"

#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

TSession& Session = *new TSession;  // never destroyed: see the header

TSession::TSession() = default;

TSession::~TSession()
{
    // Databases may outlive the session object at program end; they only
    // unregister then.
    for (TDatabase* Db : FDatabases)
        Db->CloseDataSets();
    if (FConnection)
        sqlite3_close_v2(FConnection);
}

TDatabase* TSession::FindDatabase(const QString& DatabaseName) const
{
    for (TDatabase* Db : FDatabases)
        if (Db->DatabaseName().compare(DatabaseName, Qt::CaseInsensitive) == 0)
            return Db;
    return nullptr;
}

TDatabase& TSession::DatabaseByName(const QString& DatabaseName) const
{
    TDatabase* Db = FindDatabase(DatabaseName);
    if (!Db)
        throw EDatabaseError("Database " + DatabaseName + " not found");
    return *Db;
}

TDatabase& TSession::OpenDatabase(const QString& DatabaseName)
{
    TDatabase& Db = DatabaseByName(DatabaseName);
    Db.Open();
    return Db;
}

void TSession::GetDatabaseNames(QStringList& List) const
{
    List.clear();
    for (TDatabase* Db : FDatabases)
        List << Db->DatabaseName();
}

void TSession::GetTableNames(const QString& DatabaseName, const QString& Pattern, bool, bool,
                             QStringList& List)
{
    List.clear();
    TDatabase& Db = OpenDatabase(DatabaseName);
    dbengine::TStatement S(FConnection,
                           "SELECT name FROM " + dbengine::QualifiedName(Db.SchemaName(), "sqlite_master")
                               + " WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
                                 " ORDER BY name COLLATE NOCASE");
    QRegularExpression Match;
    if (!Pattern.isEmpty())
        Match = QRegularExpression(QRegularExpression::wildcardToRegularExpression(Pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    while (S.Step()) {
        const QString Name = S.Column(0).toString();
        if (Pattern.isEmpty() || Match.match(Name).hasMatch())
            List << Name;
    }
}

void TSession::AddPassword(const QString& Password)
{
    if (!FPasswords.contains(Password))
        FPasswords << Password;
}

void TSession::RemovePassword(const QString& Password)
{
    FPasswords.removeAll(Password);
}

void TSession::Reset()
{
    // Transactions end from the innermost out, then the databases close.
    while (!FTransactions.empty()) {
        TDatabase* Db = FTransactions.back();
        try {
            Db->Rollback();
        } catch (...) {
            std::erase(FTransactions, Db);
        }
    }
    for (TDatabase* Db : FDatabases)
        Db->Close();
    FTransactions.clear();
    FTableUse.clear();
    if (FConnection)
        sqlite3_close_v2(FConnection);
    FConnection = nullptr;
    FNetFileDir.clear();
    FPrivateDir.clear();
    FPasswords.clear();
    OnStartup = nullptr;
}

sqlite3* TSession::Connection()
{
    if (!FConnection)
        Start();
    return FConnection;
}

void TSession::Start()
{
    // The handler runs before the connection exists: it may still change
    // folders and database parameters, but not connect. When it fails,
    // nothing is started.
    if (FStarting)
        throw EDatabaseError("A database cannot be opened while the session starts");
    if (OnStartup) {
        FStarting = true;
        try {
            OnStartup(*this);
        } catch (...) {
            FStarting = false;
            throw;
        }
        FStarting = false;
    }
    sqlite3* Db = nullptr;
    const int Rc = sqlite3_open_v2(":memory:", &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (Rc != SQLITE_OK) {
        sqlite3_close_v2(Db);
        throw EDBEngineError("Cannot start the database engine", DBIERR_ENGINE + Rc);
    }
    sqlite3_extended_result_codes(Db, 1);
    // A double-quoted name is a name: a misspelt column must fail, not compare
    // against its own text. Local SQL's quoted values are made string literals
    // by the translation before SQLite sees them.
    sqlite3_db_config(Db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(Db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(Db, 5000);
    try {
        dbengine::RegisterFunctions(Db);
    } catch (...) {
        sqlite3_close_v2(Db);
        throw;
    }
    FConnection = Db;
}

void TSession::RegisterDatabase(TDatabase* Database)
{
    FDatabases.push_back(Database);
}

void TSession::UnregisterDatabase(TDatabase* Database)
{
    std::erase(FDatabases, Database);
    std::erase(FTransactions, Database);
}

void TSession::TableOpened(const QString& Key, bool Exclusive)
{
    for (TTableUse& U : FTableUse)
        if (U.Key == Key) {
            ++U.Count;
            U.Exclusive = U.Exclusive || Exclusive;
            return;
        }
    FTableUse.push_back({Key, 1, Exclusive});
}

void TSession::TableClosed(const QString& Key, bool Exclusive)
{
    for (auto It = FTableUse.begin(); It != FTableUse.end(); ++It)
        if (It->Key == Key) {
            if (Exclusive)
                It->Exclusive = false;
            if (--It->Count <= 0)
                FTableUse.erase(It);
            return;
        }
}

bool TSession::TableInUse(const QString& Key) const
{
    return std::any_of(FTableUse.begin(), FTableUse.end(), [&](const TTableUse& U) { return U.Key == Key; });
}

bool TSession::TableHeldExclusive(const QString& Key) const
{
    return std::any_of(FTableUse.begin(), FTableUse.end(),
                       [&](const TTableUse& U) { return U.Key == Key && U.Exclusive; });
}

int TSession::TableUseCount(const QString& Key) const
{
    for (const TTableUse& U : FTableUse)
        if (U.Key == Key)
            return U.Count;
    return 0;
}
