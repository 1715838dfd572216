#include "platform/tableutil/TableUtil.h"

#include "platform/tableutil/TableUtilStmt.h"

#include <QFile>

#include <memory>
#include <set>
#include <vector>

using tableutil::IsDamage;
using tableutil::QuoteName;
using tableutil::RaiseFor;
using tableutil::TStmt;

namespace {

// Adds the row ids a scan reaches; false when the scan stopped on damage
// before its end.
bool CollectRowIds(sqlite3* Db, const QString& SQL, std::set<qint64>& RowIds)
{
    TStmt S(Db, SQL);
    if (!S.Ok())
        return false;
    int Rc;
    while ((Rc = S.Step()) == SQLITE_ROW)
        RowIds.insert(S.Int(0));
    return Rc == SQLITE_DONE;
}

}  // namespace

int TTableUtil::SalvageRows(const QString& TableName, bool& Damaged)
{
    // The rows are read over a connection of their own: a damaged page met
    // inside the rebuild's transaction would spoil every later write of it.
    sqlite3* Reader = nullptr;
    const int OpenRc = sqlite3_open_v2(QFile::encodeName(FDatabaseFile).constData(), &Reader,
                                       SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> ReaderOwner(Reader, sqlite3_close_v2);
    if (OpenRc != SQLITE_OK)
        RaiseFor(Reader, FDatabaseFile);
    sqlite3_extended_result_codes(Reader, 1);
    sqlite3_busy_timeout(Reader, 5000);

    const QString Table = "main." + QuoteName(TableName);
    Damaged = false;
    {
        TStmt Check(Reader, "PRAGMA main.integrity_check(" + QuoteName(TableName) + ")");
        if (!Check.Ok())
            RaiseFor(Reader, FDatabaseFile);
        int Rc;
        while ((Rc = Check.Step()) == SQLITE_ROW)
            Damaged = Damaged || Check.Text(0) != "ok";
        Damaged = Damaged || Rc != SQLITE_DONE;
    }

    // When a scan of the table stops on damage, the rows left are found from
    // both ends of the table and through each of its indexes.
    std::set<qint64> RowIds;
    if (!CollectRowIds(Reader, "SELECT rowid FROM " + Table + " NOT INDEXED", RowIds)) {
        Damaged = true;
        CollectRowIds(Reader, "SELECT rowid FROM " + Table + " NOT INDEXED ORDER BY rowid DESC", RowIds);
        QStringList Indexes;
        {
            TStmt I(Reader, "SELECT name FROM main.sqlite_schema WHERE type = 'index' AND tbl_name = ?1");
            I.Bind(1, TableName);
            while (I.Step() == SQLITE_ROW)
                Indexes << I.Text(0);
        }
        for (const QString& Index : Indexes)
            CollectRowIds(Reader, "SELECT rowid FROM " + Table + " INDEXED BY " + QuoteName(Index), RowIds);
    }

    TStmt Read(Reader, "SELECT * FROM " + Table + " WHERE rowid = ?1");
    if (!Read.Ok())
        RaiseFor(Reader, FDatabaseFile);
    const int Columns = sqlite3_column_count(Read.Handle());
    QStringList Slots;
    for (int I = 1; I <= Columns; ++I)
        Slots << QString("?%1").arg(I);
    TStmt Copy(FDb, "INSERT INTO rebuild_work.\"Rebuild\" VALUES (" + Slots.join(", ") + ")");
    TStmt Note(FDb, "INSERT INTO rebuild_work.\"Problem\" VALUES (?1, ?2)");
    if (!Copy.Ok())
        Raise(Copy.Rc());
    if (!Note.Ok())
        Raise(Note.Rc());

    int Problems = 0;
    for (const qint64 RowId : RowIds) {
        Read.Reset();
        Read.Bind(1, RowId);
        const int Rc = Read.Step();
        if (Rc == SQLITE_DONE)
            continue;  // an index entry of a row that is gone
        if (Rc == SQLITE_ROW) {
            Copy.Reset();
            for (int I = 0; I < Columns; ++I)
                sqlite3_bind_value(Copy.Handle(), I + 1, sqlite3_column_value(Read.Handle(), I));
            if (Copy.Step() != SQLITE_DONE)
                Raise(Copy.Rc());
            continue;
        }
        if (!IsDamage(Rc))
            RaiseFor(Reader, FDatabaseFile);
        Damaged = true;
        Note.Reset();
        Note.Bind(1, RowId);
        Note.Bind(2, QString::fromUtf8(sqlite3_errmsg(Reader)));
        if (Note.Step() != SQLITE_DONE)
            Raise(Note.Rc());
        ++Problems;
    }
    return Problems;
}

void TTableUtil::CopyBack(const QString& TableName, TRebuildResult& Result)
{
    const QString Table = "main." + QuoteName(TableName);
    std::vector<qint64> RowIds;
    {
        TStmt S(FDb, "SELECT rowid FROM rebuild_work.\"Rebuild\" ORDER BY rowid");
        int Rc;
        while ((Rc = S.Step()) == SQLITE_ROW)
            RowIds.push_back(S.Int(0));
        if (Rc != SQLITE_DONE)
            Raise(Rc);
    }
    TStmt Put(FDb, "INSERT INTO " + Table + " SELECT * FROM rebuild_work.\"Rebuild\" WHERE rowid = ?1");
    TStmt Aside(
        FDb, "INSERT INTO rebuild_work.\"KeyViol\" SELECT * FROM rebuild_work.\"Rebuild\" WHERE rowid = ?1");
    if (!Put.Ok())
        Raise(Put.Rc());
    if (!Aside.Ok())
        Raise(Aside.Rc());
    for (const qint64 RowId : RowIds) {
        Put.Reset();
        Put.Bind(1, RowId);
        const int Rc = Put.Step();
        if (Rc == SQLITE_DONE) {
            ++Result.RowsKept;
            continue;
        }
        if ((Rc & 0xff) != SQLITE_CONSTRAINT || sqlite3_get_autocommit(FDb))
            Raise(Rc);
        Put.Reset();
        Aside.Reset();
        Aside.Bind(1, RowId);
        if (Aside.Step() != SQLITE_DONE)
            Raise(Aside.Rc());
        ++Result.KeyViolations;
    }
}
