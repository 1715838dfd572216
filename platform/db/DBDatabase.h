#pragma once

#include "platform/db/DBTypes.h"

#include <functional>
#include <vector>

class TDataSet;
class TSession;

enum class TTransIsolation { tiDirtyRead, tiReadCommitted, tiRepeatableRead };
using enum TTransIsolation;

// A named database: a folder (the "Path" parameter) holding tables.sqlite,
// attached to the session's connection under DatabaseName. Data sets are
// bound to it by name. Registers itself with the session on construction.
class TDatabase {
public:
    explicit TDatabase(const QString& DatabaseName = QString(), TSession* Session = nullptr);
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    TSession& Session() const { return *FSession; }
    QString DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& Value);  // only while closed
    QString DriverName = "STANDARD";
    TTransIsolation TransIsolation = tiDirtyRead;
    bool KeepConnection = true;
    bool LoginPrompt = false;

    // "NAME=value" lines; the name is matched without regard to case.
    QStringList& Params() { return FParams; }
    const QStringList& Params() const { return FParams; }
    QString ParamValue(const QString& Name) const;
    // Replaces the entry of that name (case ignored); an empty value removes it.
    void SetParamValue(const QString& Name, const QString& Value);
    // The folder of the tables: the "Path" parameter, else the current folder.
    QString Directory() const;

    void Open();
    void Close();  // closes the data sets bound to it first
    bool Connected() const { return FConnected; }
    void SetConnected(bool Value) { Value ? Open() : Close(); }
    // The file of the tables inside Directory().
    QString FileName() const;

    // Open data sets bound to this database.
    int DataSetCount() const { return static_cast<int>(FDataSets.size()); }
    TDataSet* DataSets(int Index) const { return FDataSets.at(static_cast<size_t>(Index)); }
    void CloseDataSets();

    // Transactions share the session's one connection (the outermost one a
    // plain transaction, those inside it savepoints): nesting over the
    // databases is last in, first out, and any other order raises. While any
    // runs, only the database of the innermost one may be written (a write to
    // another raises DBIERR_CROSSWRITE); an inner transaction's commit takes
    // effect with the outermost one, and both files commit together.
    // StartTransaction takes the database's write lock (another program's
    // lock makes it fail with the engine's busy error). A transaction that
    // the engine ended after an error raises DBIERR_TRANSLOST on every write
    // and commit until it is rolled back.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return FInTransaction; }

    // Runs Work all or nothing, inside a savepoint of its own (also inside a
    // transaction); Work's error is raised after its changes are undone.
    void RunAtomically(const std::function<void()>& Work);

    // Runs one statement on this database outside any data set; unqualified
    // table names refer to this database. Returns the number of rows changed.
    int Execute(const QString& SQL);

    // The engine's side (not for callers).
    void DataSetOpened(TDataSet* DataSet);
    void DataSetClosed(TDataSet* DataSet);
    QString SchemaName() const { return FDatabaseName; }  // the name it is attached as

private:
    std::vector<TDatabase*>& InnermostTransaction();
    void TakeWriteLock();
    TSession* FSession;
    QString FDatabaseName;
    QStringList FParams;
    bool FConnected = false;
    bool FInTransaction = false;
    std::vector<TDataSet*> FDataSets;
};
