#pragma once

// Raw SQLite access for the table utility tests: build a database file,
// read it back, and damage its pages.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

struct sqlite3;

class TRawDb {
public:
    explicit TRawDb(const QString& FileName);
    ~TRawDb();
    TRawDb(const TRawDb&) = delete;
    TRawDb& operator=(const TRawDb&) = delete;

    // Runs statements; fails the test on an error.
    void Exec(const QString& SQL);
    // The first column of every row, as text ("NULL" for Null); on an error
    // the list holds "ERROR: " and the message.
    QStringList Column(const QString& SQL);
    QString Value(const QString& SQL) { return Column(SQL).value(0); }

private:
    sqlite3* FDb = nullptr;
};

// Overwrites one page of the file (1-based number) with garbage.
void DamagePage(const QString& FileName, int PageNo, int PageSize = 4096);

// The names of the files of a folder, sorted.
QStringList FilesIn(const QString& Folder);

inline void PrintTo(const QString& Value, std::ostream* Out)
{
    *Out << '"' << Value.toStdString() << '"';
}
inline void PrintTo(const QStringList& Value, std::ostream* Out)
{
    *Out << '{' << Value.join("\", \"").prepend('"').append('"').toStdString() << '}';
}
