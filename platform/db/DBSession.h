#pragma once

#include "platform/db/DBEngine.h"
#include "platform/db/DBTypes.h"

#include <functional>
#include <unordered_map>
#include <vector>

struct sqlite3;
class TDatabase;
class TDataSet;

// The engine session: one SQLite connection whose main database is a file of
// its own in the private folder (so that SQLite commits a transaction over
// several attached files atomically); each database of the session is
// attached to it under its own name. The
// session starts when the first database connects and fires OnStartup just
// before; a handler that throws makes that connection fail (and the next
// connection tries again).
class TSession {
public:
    TSession();
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    std::function<void(TSession&)> OnStartup;

    QString NetFileDir() const { return FNetFileDir; }
    void SetNetFileDir(const QString& Value) { FNetFileDir = Value; }
    QString PrivateDir() const { return FPrivateDir; }
    void SetPrivateDir(const QString& Value) { FPrivateDir = Value; }
    bool Active() const { return FConnection != nullptr; }
    static constexpr int BusyTimeout = 5000;  // ms waited for another program's lock

    // The databases of the session in the order in which they were created.
    int DatabaseCount() const { return static_cast<int>(FDatabases.size()); }
    TDatabase* Databases(int Index) const { return FDatabases.at(static_cast<size_t>(Index)); }
    TDatabase* FindDatabase(const QString& DatabaseName) const;  // case ignored; nullptr when none
    // As FindDatabase, but raises "Database " + name + " not found".
    TDatabase& DatabaseByName(const QString& DatabaseName) const;
    // The named database, connected (its connection starts the session).
    TDatabase& OpenDatabase(const QString& DatabaseName);
    void GetDatabaseNames(QStringList& List) const;

    // Names of the tables of a database: without extension, stored case, sorted
    // without regard to case. A non-empty Pattern is matched with '*' and '?'.
    // The extension and system-table flags are accepted for the callers' sake;
    // names never carry an extension and system tables are never listed.
    void GetTableNames(const QString& DatabaseName, const QString& Pattern, bool Extensions,
                       bool SystemTables, QStringList& List);

    // Passwords of protected tables: kept, without effect here.
    void AddPassword(const QString& Password);
    void RemovePassword(const QString& Password);
    void RemoveAllPasswords() { FPasswords.clear(); }
    const QStringList& Passwords() const { return FPasswords; }

    // Closes every database, ends the connection and clears folders, passwords
    // and OnStartup: a fresh session as at program start (tests use it).
    void Reset();

    // The engine's side (not for callers).
    sqlite3* Connection();  // starts the session when needed
    sqlite3* Handle() const { return FConnection; }
    void RegisterDatabase(TDatabase* Database);
    void UnregisterDatabase(TDatabase* Database);
    std::vector<TDatabase*>& TransactionStack() { return FTransactions; }
    // The file of the connection's main database; empty while not started.
    QString MainFileName() const { return FMainFile; }
    // Writes made through this session to one table: cursors compare them to
    // learn that rows changed behind their backs.
    quint64 WriteCount(const QString& Schema, const QString& Table) const;
    // The same count as a lasting reference, for a cursor to watch.
    const quint64& WriteCounter(const QString& Schema, const QString& Table);
    // The engine ended the open transaction by itself (full disk, I/O
    // error): every write and every commit raises until it is rolled back.
    bool TransactionLost() const { return FTransactionLost; }
    // Counts the rollbacks, which take back writes of every table at once.
    const quint64& RollbackCounter() const { return FRollbacks; }
    void RolledBack() { ++FRollbacks; }
    void CheckTransactionUsable();  // raises when lost
    void TransactionsEnded() { FTransactionLost = false; }
    // Open data sets of one table, for exclusive opening.
    void TableOpened(const QString& Key, bool Exclusive);
    void TableClosed(const QString& Key, bool Exclusive);
    bool TableInUse(const QString& Key) const;
    int TableUseCount(const QString& Key) const;
    bool TableHeldExclusive(const QString& Key) const;

private:
    void Start();
    void CloseConnection();
    void BeforeWrite(const std::vector<dbengine::TWrite>& Writes);
    void AfterError();
    [[noreturn]] void RaiseLost() const;

    sqlite3* FConnection = nullptr;
    QString FMainFile;
    dbengine::TConnectionHooks FHooks;
    std::unordered_map<QString, quint64> FWriteCounts;
    bool FTransactionLost = false;
    quint64 FRollbacks = 0;
    bool FStarting = false;
    QString FNetFileDir;
    QString FPrivateDir;
    QStringList FPasswords;
    std::vector<TDatabase*> FDatabases;
    std::vector<TDatabase*> FTransactions;
    struct TTableUse {
        QString Key;
        int Count = 0;
        bool Exclusive = false;
    };
    std::vector<TTableUse> FTableUse;
};

// The program's default session. It lives to the very end of the process, so
// that databases owned by other globals may still leave it on destruction.
extern TSession& Session;
