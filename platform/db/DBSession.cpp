#include "platform/db/DBSession.h"

#include "platform/db/DBDatabase.h"
#include "platform/db/DBEngine.h"
#include "platform/db/DBError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <sqlite3.h>
#include <unistd.h>

TSession& Session = *new TSession;  // never destroyed: see the header

TSession::TSession() = default;

TSession::~TSession()
{
    // Databases may outlive the session object at program end; they only
    // unregister then.
    for (TDatabase* Db : FDatabases)
        Db->CloseDataSets();
    CloseConnection();
}

namespace {

QString WriteKey(const QString& Schema, const QString& Table)
{
    return Schema.toLower() + QChar(0x1f) + Table.toLower();
}

bool OwnSchema(const QString& Schema)
{
    return Schema.compare("main", Qt::CaseInsensitive) == 0
        || Schema.compare("temp", Qt::CaseInsensitive) == 0;
}

// Main files of sessions whose process is gone (a crash): their names carry
// the process id. Their super-journals stay: a hot journal may still need one.
void RemoveStaleMainFiles(const QString& Folder)
{
    static const QRegularExpression Name("^stormledger-session-(\\d+)-\\d+\\.sqlite$");
    QDir Dir(Folder);
    for (const QString& File : Dir.entryList({"stormledger-session-*.sqlite"}, QDir::Files)) {
        const auto M = Name.match(File);
        if (!M.hasMatch())
            continue;
        const pid_t Pid = static_cast<pid_t>(M.captured(1).toLongLong());
        if (Pid != getpid() && kill(Pid, 0) != 0 && errno == ESRCH)
            Dir.remove(File);
    }
}

}  // namespace

void TSession::CloseConnection()
{
    if (FConnection) {
        dbengine::SetConnectionHooks(FConnection, nullptr);
        sqlite3_close_v2(FConnection);
    }
    FConnection = nullptr;
    if (!FMainFile.isEmpty())
        QFile::remove(FMainFile);
    FMainFile.clear();
    FTransactionLost = false;
}

quint64 TSession::WriteCount(const QString& Schema, const QString& Table) const
{
    const auto It = FWriteCounts.find(WriteKey(Schema, Table));
    return It == FWriteCounts.end() ? 0 : It->second;
}

const quint64& TSession::WriteCounter(const QString& Schema, const QString& Table)
{
    // Elements of the map keep their place when it grows.
    return FWriteCounts[WriteKey(Schema, Table)];
}

void TSession::RaiseLost() const
{
    const QString Name = FTransactions.empty() ? QString() : FTransactions.front()->DatabaseName();
    throw EDBEngineError("The engine has ended the transaction of database " + Name
                             + " after an error; it must be rolled back",
                         DBIERR_TRANSLOST);
}

void TSession::CheckTransactionUsable()
{
    if (FTransactions.empty())
        return;
    if (FTransactionLost || (FConnection && sqlite3_get_autocommit(FConnection))) {
        FTransactionLost = true;
        RaiseLost();
    }
}

// One connection holds the transactions of every database, one inside the
// other: a write to any database but that of the innermost transaction would
// be committed or undone with the wrong one, so it is refused.
void TSession::BeforeWrite(const std::vector<dbengine::TWrite>& Writes)
{
    if (!FTransactions.empty()) {
        CheckTransactionUsable();
        const TDatabase* Inner = FTransactions.back();
        for (const dbengine::TWrite& W : Writes)
            if (!OwnSchema(W.Schema) && W.Schema.compare(Inner->SchemaName(), Qt::CaseInsensitive) != 0)
                throw EDBEngineError("Table " + W.Table + " of database " + W.Schema
                                         + " cannot be written while a transaction of database "
                                         + Inner->DatabaseName() + " is active",
                                     DBIERR_CROSSWRITE);
    }
    for (const dbengine::TWrite& W : Writes)
        ++FWriteCounts[WriteKey(W.Schema, W.Table)];
}

void TSession::AfterError()
{
    if (!FTransactions.empty() && FConnection && sqlite3_get_autocommit(FConnection))
        FTransactionLost = true;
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
    CloseConnection();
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
    // The main database holds nothing; its file only lets SQLite write the
    // super-journal that commits Local and Shared together.
    static std::atomic<int> Serial{0};
    // A folder of its own inside the private folder, beside the work files
    // of other parts that look at that folder's files.
    QString Folder = QDir::tempPath();
    if (!FPrivateDir.isEmpty() && QDir(FPrivateDir).exists()) {
        const QString Own = QDir(FPrivateDir).filePath("Session");
        if (QDir(Own).exists() || QDir().mkdir(Own))
            Folder = Own;
    }
    RemoveStaleMainFiles(Folder);
    const QString Main = QDir(Folder).filePath(
        QString("stormledger-session-%1-%2.sqlite").arg(static_cast<qlonglong>(getpid())).arg(++Serial));
    QFile::remove(Main);
    sqlite3* Db = nullptr;
    const int Rc = sqlite3_open_v2(QFile::encodeName(Main).constData(), &Db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (Rc != SQLITE_OK) {
        sqlite3_close_v2(Db);
        QFile::remove(Main);
        throw EDBEngineError("Cannot start the database engine in " + Folder, DBIERR_ENGINE + Rc);
    }
    sqlite3_extended_result_codes(Db, 1);
    // A double-quoted name is a name: a misspelt column must fail, not compare
    // against its own text. Local SQL's quoted values are made string literals
    // by the translation before SQLite sees them.
    sqlite3_db_config(Db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(Db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(Db, BusyTimeout);
    try {
        dbengine::RegisterFunctions(Db);
    } catch (...) {
        sqlite3_close_v2(Db);
        QFile::remove(Main);
        throw;
    }
    FConnection = Db;
    FMainFile = Main;
    FHooks.BeforeWrite = [this](const std::vector<dbengine::TWrite>& W) { BeforeWrite(W); };
    FHooks.AfterError = [this] { AfterError(); };
    dbengine::SetConnectionHooks(Db, &FHooks);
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
