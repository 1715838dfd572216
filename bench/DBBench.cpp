// Speed of the database layer against the raw SQLite C API on the same files
// and the same connection.
// Prints one ratio per pair: (a) opening and scrolling a large table, (b) a
// claim copy between the two databases, (c) appending rows, (d) checking
// bookmarks spread over a large table (a grid's selected rows); and (e)
// reading every photo through a table with the file memory-mapped against
// read calls. Then the growth with the table, at 10,000, 100,000 and
// 1,000,000 rows: opening by the primary and by a secondary index, Last,
// Refresh, a post with and without a filter, and the peak memory of an open,
// with (f) the secondary-index open and (g) the filtered post as ratios.

#include "bench/BenchSupport.h"
#include "platform/db/DBDatabase.h"
#include "platform/db/DBQuery.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int ClaimRows = 100000;
constexpr int ClaimFields = 112;
constexpr int Activities = 2000;
constexpr int Photos = 200;
constexpr int PhotoBytes = 1 << 20;
constexpr int Appends = 10000;
constexpr int Lookups = 10000;

struct TBenchData {
    QTemporaryDir Dir;
    std::unique_ptr<TDatabase> Local, Shared;
    QString LocalFile, SharedFile;
};

TBenchData* Data = nullptr;

void Exec(sqlite3* Db, const char* Sql)
{
    char* Err = nullptr;
    if (sqlite3_exec(Db, Sql, nullptr, nullptr, &Err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", Sql, Err ? Err : "?");
        sqlite3_free(Err);
        std::exit(1);
    }
}

// The raw side runs on the session's own connection, so that both sides
// see the same attached files, page cache and journal settings.
sqlite3* Raw()
{
    return Session.Handle();
}

void Define(TTable& T, const QString& Db, const QString& Name)
{
    T.SetDatabaseName(Db);
    T.SetTableName(Name);
    TFieldDefs& F = T.FieldDefs();
    TIndexDefs& I = T.IndexDefs();
    F.Clear();
    I.Clear();
    if (Name == "Claim") {
        F.Add("ClaimId", ftInteger, 0, true);
        for (int K = 1; K < ClaimFields; ++K) {
            const QString N = "F" + QString::number(K);
            switch (K % 4) {
            case 0: F.Add(N, ftString, 30); break;
            case 1: F.Add(N, ftCurrency); break;
            case 2: F.Add(N, ftDateTime); break;
            default: F.Add(N, ftBoolean); break;
            }
        }
        I.Add("", "ClaimId", ixPrimary);
    } else if (Name == "Activity") {
        F.Add("ClaimId", ftInteger, 0, true);
        F.Add("ActivityId", ftInteger, 0, true);
        F.Add("ActivityDateTime", ftDateTime);
        F.Add("ActivityDescription", ftString, 80);
        F.Add("DirtyActivity", ftBoolean);
        I.Add("", "ClaimId;ActivityId", ixPrimary);
        I.Add("ClaimDateTimeIndex", "ClaimId;ActivityDateTime", 0);
    } else {
        F.Add("ClaimId", ftInteger, 0, true);
        F.Add("PhotoId", ftInteger, 0, true);
        F.Add("Photo", ftGraphic);
        I.Add("", "ClaimId;PhotoId", ixPrimary);
    }
}

void BuildData()
{
    Data = new TBenchData;
    QDir Root(Data->Dir.path());
    Root.mkdir("Local");
    Root.mkdir("Shared");
    Data->Local = std::make_unique<TDatabase>("Local");
    Data->Local->SetParamValue("PATH", Root.filePath("Local"));
    Data->Shared = std::make_unique<TDatabase>("Shared");
    Data->Shared->SetParamValue("PATH", Root.filePath("Shared"));
    Data->LocalFile = Data->Local->FileName();
    Data->SharedFile = Data->Shared->FileName();
    for (const char* Db : {"Local", "Shared"})
        for (const char* Name : {"Claim", "Activity", "Photo"}) {
            TTable T;
            Define(T, Db, Name);
            T.CreateTable();
        }
    // Rows through the raw API: the data build is not what is measured.
    sqlite3* Db = Session.Handle();
    Exec(Db, "BEGIN");
    {
        std::string Sql = "INSERT INTO Shared.Claim VALUES (?";
        for (int K = 1; K < ClaimFields; ++K)
            Sql += ",?";
        Sql += ")";
        sqlite3_stmt* S = nullptr;
        sqlite3_prepare_v2(Db, Sql.c_str(), -1, &S, nullptr);
        for (int R = 1; R <= ClaimRows; ++R) {
            sqlite3_bind_int(S, 1, R);
            for (int K = 1; K < ClaimFields; ++K) {
                switch (K % 4) {
                case 0: sqlite3_bind_text(S, K + 1, "Some text of a claim", -1, SQLITE_STATIC); break;
                case 1: sqlite3_bind_double(S, K + 1, R * 1.25); break;
                case 2: sqlite3_bind_double(S, K + 1, 45000.5 + R); break;
                default: sqlite3_bind_int(S, K + 1, R & 1); break;
                }
            }
            sqlite3_step(S);
            sqlite3_reset(S);
        }
        sqlite3_finalize(S);
        sqlite3_prepare_v2(
            Db, "INSERT INTO Shared.Activity VALUES (1, ?, ?, 'Called the insured about the roof', 0)", -1,
            &S, nullptr);
        for (int R = 1; R <= Activities; ++R) {
            sqlite3_bind_int(S, 1, R);
            sqlite3_bind_double(S, 2, 45000 + R / 24.0);
            sqlite3_step(S);
            sqlite3_reset(S);
        }
        sqlite3_finalize(S);
        std::string Photo(PhotoBytes, '\0');
        for (size_t I = 0; I < Photo.size(); ++I)
            Photo[I] = static_cast<char>(I * 131 + 7);
        sqlite3_prepare_v2(Db, "INSERT INTO Shared.Photo VALUES (1, ?, ?)", -1, &S, nullptr);
        for (int R = 1; R <= Photos; ++R) {
            sqlite3_bind_int(S, 1, R);
            sqlite3_bind_blob(S, 2, Photo.data(), PhotoBytes, SQLITE_STATIC);
            sqlite3_step(S);
            sqlite3_reset(S);
        }
        sqlite3_finalize(S);
    }
    Exec(Db, "COMMIT");
}

// ---- (a) open + Last + 100 x Prior

void LayerScroll(benchmark::State& State)
{
    for (auto _ : State) {
        TTable T;
        T.SetDatabaseName("Shared");
        T.SetTableName("Claim");
        T.Open();
        T.Last();
        for (int I = 0; I < 100; ++I)
            T.Prior();
        benchmark::DoNotOptimize(T.FieldByName("F4").AsString());
    }
}

void RawScroll(benchmark::State& State)
{
    sqlite3* Db = Raw();
    for (auto _ : State) {
        sqlite3_stmt* Keys = nullptr;
        sqlite3_prepare_v2(Db, "SELECT ClaimId FROM Shared.Claim ORDER BY ClaimId", -1, &Keys, nullptr);
        std::vector<int> Ids;
        while (sqlite3_step(Keys) == SQLITE_ROW)
            Ids.push_back(sqlite3_column_int(Keys, 0));
        sqlite3_finalize(Keys);
        sqlite3_stmt* Row = nullptr;
        sqlite3_prepare_v2(Db, "SELECT * FROM Shared.Claim WHERE ClaimId = ?", -1, &Row, nullptr);
        for (size_t I = Ids.size() - 100; I < Ids.size(); ++I) {
            sqlite3_bind_int(Row, 1, Ids[I]);
            if (sqlite3_step(Row) == SQLITE_ROW)
                for (int C = 0; C < ClaimFields; ++C)
                    benchmark::DoNotOptimize(sqlite3_column_text(Row, C));
            sqlite3_reset(Row);
        }
        sqlite3_finalize(Row);
    }
}

// ---- (b) copy of one claim between the databases in a transaction

void ClearLocalClaim(sqlite3* Db)
{
    Exec(Db, "DELETE FROM Local.Activity; DELETE FROM Local.Photo; DELETE FROM Local.Claim;");
}

void LayerCopyOnce()
{
    const char* Tables[] = {"Claim", "Activity", "Photo"};
    Data->Local->StartTransaction();
    for (const char* Name : Tables) {
        TQuery Q;
        Q.SetSQL(QStringList{QString("INSERT INTO \":Local:%1\" SELECT * FROM \":Shared:%1\"").arg(Name),
                             " WHERE ClaimId = 1"});
        Q.ExecSQL();
    }
    Data->Local->Commit();
}

void LayerCopy(benchmark::State& State)
{
    // One copy first, untimed, so that both sides start from a warm file cache.
    LayerCopyOnce();
    ClearLocalClaim(Session.Handle());
    for (auto _ : State) {
        LayerCopyOnce();
        State.PauseTiming();
        ClearLocalClaim(Session.Handle());
        State.ResumeTiming();
    }
}

void RawCopyOnce(sqlite3* Db)
{
    Exec(Db, "BEGIN");
    Exec(Db, "INSERT INTO Local.Claim SELECT * FROM Shared.Claim WHERE ClaimId = 1");
    Exec(Db, "INSERT INTO Local.Activity SELECT * FROM Shared.Activity WHERE ClaimId = 1");
    Exec(Db, "INSERT INTO Local.Photo SELECT * FROM Shared.Photo WHERE ClaimId = 1");
    Exec(Db, "COMMIT");
}

void RawCopy(benchmark::State& State)
{
    sqlite3* Db = Raw();
    RawCopyOnce(Db);
    ClearLocalClaim(Db);
    for (auto _ : State) {
        RawCopyOnce(Db);
        State.PauseTiming();
        ClearLocalClaim(Db);
        State.ResumeTiming();
    }
}

// ---- (c) appending rows

void LayerAppend(benchmark::State& State)
{
    for (auto _ : State) {
        TTable T;
        T.SetDatabaseName("Local");
        T.SetTableName("Activity");
        T.Open();
        TField& Claim = T.FieldByName("ClaimId");
        TField& Id = T.FieldByName("ActivityId");
        TField& When = T.FieldByName("ActivityDateTime");
        TField& Text = T.FieldByName("ActivityDescription");
        TField& Dirty = T.FieldByName("DirtyActivity");
        Data->Local->StartTransaction();
        for (int R = 1; R <= Appends; ++R) {
            T.Append();
            Claim.SetAsInteger(1);
            Id.SetAsInteger(R);
            When.SetAsDateTime(45000 + R / 24.0);
            Text.SetAsString("Called the insured about the roof");
            Dirty.SetAsBoolean(true);
            T.Post();
        }
        Data->Local->Commit();
        T.Close();
        State.PauseTiming();
        ClearLocalClaim(Session.Handle());
        State.ResumeTiming();
    }
}

void RawAppend(benchmark::State& State)
{
    sqlite3* Db = Raw();
    for (auto _ : State) {
        Exec(Db, "BEGIN");
        sqlite3_stmt* S = nullptr;
        sqlite3_prepare_v2(Db, "INSERT INTO Local.Activity VALUES (?, ?, ?, ?, ?)", -1, &S, nullptr);
        for (int R = 1; R <= Appends; ++R) {
            sqlite3_bind_int(S, 1, 1);
            sqlite3_bind_int(S, 2, R);
            sqlite3_bind_double(S, 3, 45000 + R / 24.0);
            sqlite3_bind_text(S, 4, "Called the insured about the roof", -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(S, 5, 1);
            sqlite3_step(S);
            sqlite3_reset(S);
        }
        sqlite3_finalize(S);
        Exec(Db, "COMMIT");
        State.PauseTiming();
        ClearLocalClaim(Db);
        State.ResumeTiming();
    }
}

// ---- (d) open, then BookmarkValid for rows spread over the table

void LayerBookmarks(benchmark::State& State)
{
    for (auto _ : State) {
        State.PauseTiming();
        TTable T;
        T.SetDatabaseName("Shared");
        T.SetTableName("Claim");
        T.Open();
        std::vector<TBookmark> Marks;
        for (int I = 0; I < Lookups; ++I) {
            T.MoveBy(static_cast<int>((I * 7919LL) % ClaimRows) - (T.RecNo() - 1));
            Marks.push_back(T.GetBookmark());
        }
        State.ResumeTiming();
        int Found = 0;
        for (const TBookmark& B : Marks)
            Found += T.BookmarkValid(B) ? 1 : 0;
        benchmark::DoNotOptimize(Found);
    }
}

void RawBookmarks(benchmark::State& State)
{
    sqlite3* Db = Raw();
    for (auto _ : State) {
        sqlite3_stmt* Row = nullptr;
        sqlite3_prepare_v2(Db, "SELECT 1 FROM Shared.Claim WHERE rowid = ?", -1, &Row, nullptr);
        int Found = 0;
        for (int I = 0; I < Lookups; ++I) {
            sqlite3_bind_int64(Row, 1, 1 + (I * 7919LL) % ClaimRows);
            Found += sqlite3_step(Row) == SQLITE_ROW ? 1 : 0;
            sqlite3_reset(Row);
        }
        benchmark::DoNotOptimize(Found);
        sqlite3_finalize(Row);
    }
}

// ---- (e) every photo read through a table, with and without a memory map

void PhotoReads(benchmark::State& State, long long MapBytes)
{
    Data->Shared->Execute("PRAGMA \"Shared\".mmap_size = " + QString::number(MapBytes));
    for (auto _ : State) {
        TTable T;
        T.SetDatabaseName("Shared");
        T.SetTableName("Photo");
        T.Open();
        qint64 Bytes = 0;
        for (; !T.Eof(); T.Next())
            Bytes += T.Fields(2).AsBytes().size();
        benchmark::DoNotOptimize(Bytes);
    }
    Data->Shared->Execute("PRAGMA \"Shared\".mmap_size = 0");
}

void MappedPhotos(benchmark::State& State)
{
    PhotoReads(State, 1LL << 30);
}

void ReadPhotos(benchmark::State& State)
{
    PhotoReads(State, 0);
}

// ---- growth with the table

// The process's peak resident memory since the last reset, in MiB.
double PeakMiB()
{
    return std::max(0L, Bench::StatusKiB("VmHWM")) / 1024.0;
}

void ResetPeak()
{
    QFile F("/proc/self/clear_refs");
    if (F.open(QIODevice::WriteOnly))
        F.write("5");
}

using Bench::MedianMs;

struct TGrowth {
    double OpenPrimary, OpenSecondary, Last, Refresh, Post, PostFiltered, PostHandler, Peak;
};

TGrowth Growth(int Rows)
{
    const QString Name = "Grow" + QString::number(Rows);
    {
        TTable T;
        T.SetDatabaseName("Shared");
        T.SetTableName(Name);
        T.FieldDefs().Add("Id", ftInteger, 0, true);
        T.FieldDefs().Add("Name", ftString, 30);
        T.FieldDefs().Add("Amount", ftCurrency);
        T.FieldDefs().Add("Note", ftString, 60);
        T.FieldDefs().Add("Flag", ftBoolean);
        T.IndexDefs().Add("", "Id", ixPrimary | ixUnique);
        T.IndexDefs().Add("ByName", "Name", 0);
        T.CreateTable();
    }
    sqlite3* Db = Raw();
    Exec(Db, "BEGIN");
    sqlite3_stmt* S = nullptr;
    sqlite3_prepare_v2(Db,
                       ("INSERT INTO Shared.\"" + Name + "\" VALUES (?, ?, ?, ?, ?)").toUtf8().constData(),
                       -1, &S, nullptr);
    for (int R = 1; R <= Rows; ++R) {
        const std::string N = "Name " + std::to_string((R * 7919LL) % Rows);
        sqlite3_bind_int(S, 1, R);
        sqlite3_bind_text(S, 2, N.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(S, 3, R * 1.5);
        sqlite3_bind_text(S, 4, "A note on the row", -1, SQLITE_STATIC);
        sqlite3_bind_int(S, 5, R & 1);
        sqlite3_step(S);
        sqlite3_reset(S);
    }
    sqlite3_finalize(S);
    Exec(Db, "COMMIT");

    TGrowth G{};
    const auto Open = [&](TTable& T, const QString& Index) {
        T.SetDatabaseName("Shared");
        T.SetTableName(Name);
        T.SetIndexName(Index);
        T.Open();
    };
    G.OpenPrimary = MedianMs(5, [&] {
        TTable T;
        Open(T, QString());
    });
    G.OpenSecondary = MedianMs(5, [&] {
        TTable T;
        Open(T, "ByName");
    });
    ResetPeak();
    {
        TTable T;
        Open(T, "ByName");
        G.Peak = PeakMiB();
        G.Last = MedianMs(5, [&] {
            T.First();
            T.Last();
        });
        G.Refresh = MedianMs(5, [&] { T.Refresh(); });
    }
    // Inside a transaction, so that the disk's sync does not hide the cursor's work.
    const auto Posts = [&](int Filter) {
        TTable T;
        Open(T, QString());
        if (Filter == 1)
            T.SetFilter("Flag = TRUE");
        if (Filter == 2)
            T.OnFilterRecord = [](TDataSet& D, bool& Accept) { Accept = D.FieldByName("Flag").AsBoolean(); };
        T.SetFiltered(Filter != 0);
        Data->Shared->StartTransaction();
        int I = 0;
        const double Ms = MedianMs(21, [&] {
            T.Edit();
            T.FieldByName("Amount").SetAsCurrency(++I);
            T.Post();
        });
        Data->Shared->Rollback();
        return Ms;
    };
    G.Post = Posts(0);
    G.PostFiltered = Posts(1);
    G.PostHandler = Posts(2);
    return G;
}

// Keeps the real time of each run by name, besides printing it.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Times;
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        for (const Run& R : Runs)
            if (R.run_type == Run::RT_Aggregate && R.aggregate_name == "median")
                Times[R.run_name.function_name] = R.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(Runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    BuildData();
    benchmark::RegisterBenchmark("a_layer_scroll", LayerScroll)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("a_raw_scroll", RawScroll)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("b_layer_copy", LayerCopy)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("b_raw_copy", RawCopy)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("c_layer_append", LayerAppend)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("c_raw_append", RawAppend)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("d_layer_bookmarks", LayerBookmarks)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("d_raw_bookmarks", RawBookmarks)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("e_mapped_photos", MappedPhotos)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("e_read_photos", ReadPhotos)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    TRatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    auto Ratio = [&](const char* Label, const char* Layer, const char* Raw, double Target) {
        const auto L = Reporter.Times.find(Layer), R = Reporter.Times.find(Raw);
        if (L == Reporter.Times.end() || R == Reporter.Times.end() || R->second <= 0)
            return;
        if (Target > 0)
            std::printf("ratio %s: %.2fx raw (target at most %.1fx)\n", Label, L->second / R->second, Target);
        else
            std::printf("ratio %s: %.2fx raw\n", Label, L->second / R->second);
    };
    // Medians of the repetitions: the copy is dominated by disk writes, and the
    // machine may be shared.
    Ratio("a", "a_layer_scroll", "a_raw_scroll", 2.0);
    Ratio("b", "b_layer_copy", "b_raw_copy", 1.1);
    Ratio("c", "c_layer_append", "c_raw_append", 2.0);
    Ratio("d", "d_layer_bookmarks", "d_raw_bookmarks", 0);
    {
        const auto M = Reporter.Times.find("e_mapped_photos"), R = Reporter.Times.find("e_read_photos");
        if (M != Reporter.Times.end() && R != Reporter.Times.end() && R->second > 0)
            std::printf("ratio e: photos through a memory map take %.2fx the time of read calls\n",
                        M->second / R->second);
    }
    TGrowth At100k{};
    for (const int Rows : {10000, 100000, 1000000}) {
        const TGrowth G = Growth(Rows);
        if (Rows == 100000)
            At100k = G;
        std::printf(
            "growth %7d rows: open %.1f ms, by a secondary index %.1f ms; Last %.2f ms; Refresh %.1f ms; "
            "post %.3f ms, with a filter %.3f ms, with a filter handler %.3f ms; peak of an open %.0f MiB\n",
            Rows, G.OpenPrimary, G.OpenSecondary, G.Last, G.Refresh, G.Post, G.PostFiltered, G.PostHandler,
            G.Peak);
    }
    std::printf(
        "ratio f: open by a secondary index at 100000 rows: %.2fx by the primary (target at most 2.0x)\n",
        At100k.OpenSecondary / At100k.OpenPrimary);
    std::printf("ratio g: post with a filter at 100000 rows: %.2fx without, with a filter handler %.2fx "
                "(target at most 2.0x)\n",
                At100k.PostFiltered / At100k.Post, At100k.PostHandler / At100k.Post);
    Data->Local.reset();
    Data->Shared.reset();
    Session.Reset();
    delete Data;
    return 0;
}
