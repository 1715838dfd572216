// The organizer's list without its window: a grid over a 100,000-row claim
// table opening and painting its first screen, against raw sqlite3
// reading the first 50 rows of the same file in key order, in one run.

#include "bench/BenchSupport.h"
#include "platform/db/DBDatabase.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Rows = 100000;
constexpr int Runs = 15;

void MakeClaims(TDatabase& Db, const QString& Name, int Count)
{
    TTable T;
    T.SetDatabaseName("Shared");
    T.SetTableName(Name);
    TFieldDefs& F = T.FieldDefs();
    F.Add("ClaimId", ftInteger, 0, true);
    F.Add("FileNumber", ftString, 10);
    F.Add("ClaimNumber", ftString, 15);
    F.Add("LastName", ftString, 20);
    F.Add("FirstName", ftString, 20);
    F.Add("DateTimeAssigned", ftDateTime);
    F.Add("DateTimeContacted", ftDateTime);
    F.Add("DateClosed", ftDate);
    T.IndexDefs().Add("", "ClaimId", ixPrimary | ixUnique);
    T.CreateTable();
    Db.StartTransaction();
    for (int From = 1; From <= Count; From += 1000) {
        QStringList Values;
        for (int Id = From; Id < From + 1000 && Id <= Count; ++Id)
            Values << QString("(%1,'F%1','C%1','Last%1','First%1',%2,%3,NULL)")
                          .arg(Id)
                          .arg(40000 + Id % 900)
                          .arg(40001 + Id % 900);
        Db.Execute("INSERT INTO " + Name + " VALUES " + Values.join(','));
    }
    Db.Commit();
}

double Median(const std::function<void()>& Run)
{
    return Bench::MedianMs(Runs, Run);
}

}  // namespace

int main(int argc, char** argv)
{
    Bench::TProgram Program(argc, argv);
    QDir(Program.Base).mkdir("Shared");
    TDatabase Shared("Shared");
    Shared.SetParamValue("PATH", Program.Base + "Shared");
    MakeClaims(Shared, "Claim", Rows);
    MakeClaims(Shared, "Few", 50);
    const QByteArray File = Shared.FileName().toUtf8();

    const double Raw = Median([&] {
        sqlite3* Db = nullptr;
        sqlite3_open_v2(File.constData(), &Db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* S = nullptr;
        sqlite3_prepare_v2(Db, "SELECT * FROM Claim ORDER BY ClaimId LIMIT 50", -1, &S, nullptr);
        long long Sum = 0;
        while (sqlite3_step(S) == SQLITE_ROW)
            for (int C = 0; C < sqlite3_column_count(S); ++C)
                Sum += sqlite3_column_bytes(S, C);
        sqlite3_finalize(S);
        sqlite3_close(Db);
        if (Sum == 0)
            std::puts("nothing read");
    });

    auto GridOver = [&](const QString& Name) {
        TTable Table;
        Table.SetDatabaseName("Shared");
        Table.SetTableName(Name);
        Table.Open();
        TDataSource Source(&Table);
        TDBGrid G;
        G.resize(900, 50 * (G.fontMetrics().height() + 4) + 40);
        G.SetDataSource(&Source);
        G.show();
        (void)G.grab();  // paints the first screen
        G.SetDataSource(nullptr);
    };
    const double Grid = Median([&] { GridOver("Claim"); });
    const double Few = Median([&] { GridOver("Few"); });

    const double Open = Median([&] {
        TTable Table;
        Table.SetDatabaseName("Shared");
        Table.SetTableName("Claim");
        Table.Open();
    });

    std::printf("table open alone (the ordered key set): %.2f ms, %.1fx raw\n", Open, Open / Raw);
    std::printf("grid over %d rows, first screen: %.2f ms\n", Rows, Grid);
    std::printf("the same grid over a 50-row table (window cost alone): %.2f ms, %.1fx raw\n", Few,
                Few / Raw);
    std::printf("raw sqlite3, first 50 rows in key order: %.2f ms\n", Raw);
    std::printf("ratio grid / raw: %.1fx (the organizer's target is at most 3x)\n", Grid / Raw);
    return 0;
}
