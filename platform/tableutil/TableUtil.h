#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// What a rebuild needs to make a table again: its CREATE statement and
// those of its own indexes, as the database file stores them.
struct TTableDescriptor {
    QString TableName;
    QString TableSQL;
    QStringList IndexSQL;
};

struct TRebuildResult {
    int RowsKept = 0;
    int KeyViolations = 0;  // rows set aside because their key clashed with a kept row
    int Problems = 0;  // rows that could not be read at all
    // The file that holds the set-aside rows (tables "KeyViol" and "Problem");
    // empty when nothing was set aside.
    QString SetAsideFile;
};

// Verify and rebuild of the tables of one database file, over a connection
// of its own. The database must not be in use: its tables closed, no
// transaction running. Work files go into WorkDir only, never into the
// current folder. Failures raise EDBEngineError with SQLite's message.
class TTableUtil {
public:
    // Opens an existing database file; it is never created.
    TTableUtil(const QString& DatabaseFile, const QString& WorkDir);
    ~TTableUtil();
    TTableUtil(const TTableUtil&) = delete;
    TTableUtil& operator=(const TTableUtil&) = delete;

    QString DatabaseFile() const { return FDatabaseFile; }
    QString WorkDir() const { return FWorkDir; }

    // The tables of the file (SQLite's own left out), sorted without regard to case.
    QStringList TableNames();

    // The findings of an integrity check of the table and its indexes; empty
    // when it is sound. Raises when the check cannot run at all.
    QStringList VerifyTable(const QString& TableName);

    // False when the file holds no readable definition of the table.
    bool GetDescriptor(const QString& TableName, TTableDescriptor& Descriptor);

    // Makes the table again from its descriptor with every row that can be
    // read. Rows whose key clashes with a row already placed, and rows that
    // cannot be read, are set aside in a file of WorkDir. All or nothing: on
    // failure the table stays as it was and the error is raised.
    TRebuildResult RebuildTable(const TTableDescriptor& Descriptor);

private:
    [[noreturn]] void Raise(int Rc) const;
    void Exec(const QString& SQL);
    // Copies every readable row into the work table "Rebuild"; returns the
    // number of rows that could not be read (noted in "Problem"). Damaged
    // tells whether any page of the table or of its indexes is damaged.
    int SalvageRows(const QString& TableName, bool& Damaged);
    // Puts the rows of "Rebuild" into the new table; clashing ones go to "KeyViol".
    void CopyBack(const QString& TableName, TRebuildResult& Result);

    QString FDatabaseFile;
    QString FWorkDir;
    sqlite3* FDb = nullptr;
};
