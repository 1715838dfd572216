#pragma once
// Helpers the benchmark programs share: the program's surroundings, timing
// medians, resident memory, a camera-sized test photo, the figures a Google
// Benchmark run leaves.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

class QCoreApplication;
class TMainForm;

namespace Bench {

// The surroundings a benchmark runs the program in, made and torn down in
// the order the program needs: the registry folder is named before the
// application object starts, the main form, data module and session close
// before the application object goes, and the temporary folder that holds
// all of their files goes last.
class TProgram {
public:
    enum TKind {
        Windows,  // a QApplication, offscreen unless QT_QPA_PLATFORM says otherwise
        Console  // a QCoreApplication
    };
    enum TRegistry {
        OwnRegistry,  // a registry folder in the temporary folder
        InheritedRegistry  // the one the calling program named (a child run)
    };

    TProgram(int& Argc, char** Argv, TKind Kind = Windows, TRegistry Registry = OwnRegistry);
    ~TProgram();
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

private:
    QTemporaryDir FDir;  // first made, last removed

public:
    // The temporary folder, with its closing slash.
    const QString Base;

    // The vendor key and titles the program runs under.
    void SetNames();
    // Lets the program make the data folder at Folder (the schema), then
    // closes it again, so that rows can be written into it from outside.
    void MakeSchema(const QString& Folder);
    // Opens the session and the data module over the data folder at Folder.
    void Start(const QString& Folder);
    // The main form of Width x Height, made and shown as the program does;
    // AsApplicationMainForm makes it the application's main form first.
    TMainForm& ShowMainForm(int Width, int Height, bool AsApplicationMainForm = false);
    // Closes the main form, the data module and the session, in that order.
    void Stop();

private:
    std::unique_ptr<QCoreApplication> FApp;
    std::unique_ptr<TMainForm> FMainForm;
};

// Stops the program when raw SQLite setup fails: figures from half a fixture mean nothing.
inline void Check(int Rc, sqlite3* Db, const char* What)
{
    if (Rc != SQLITE_OK && Rc != SQLITE_DONE && Rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", What, sqlite3_errmsg(Db));
        std::exit(1);
    }
}

// A prepared statement of plain sqlite3, finalized when it goes; it stands
// for its sqlite3_stmt in the sqlite3_bind_ and sqlite3_column_ calls.
class TRawStatement {
public:
    TRawStatement(sqlite3* Db, const char* Sql) : FDb(Db)
    {
        Check(sqlite3_prepare_v2(Db, Sql, -1, &FStatement, nullptr), Db, "prepare");
    }
    ~TRawStatement() { sqlite3_finalize(FStatement); }
    TRawStatement(const TRawStatement&) = delete;
    TRawStatement& operator=(const TRawStatement&) = delete;
    operator sqlite3_stmt*() const { return FStatement; }
    // Writes one row and makes the statement ready for the next.
    void Step(const char* What)
    {
        Check(sqlite3_step(FStatement), FDb, What);
        sqlite3_reset(FStatement);
    }

private:
    sqlite3* FDb;
    sqlite3_stmt* FStatement = nullptr;
};

// A connection of plain sqlite3 to a database file, for the rows a
// benchmark writes outside the program and for its baselines.
class TRawDatabase {
public:
    explicit TRawDatabase(const QString& File, int Flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
    {
        Check(sqlite3_open_v2(File.toUtf8().constData(), &FDb, Flags, nullptr), FDb, "open");
    }
    ~TRawDatabase() { sqlite3_close(FDb); }
    TRawDatabase(const TRawDatabase&) = delete;
    TRawDatabase& operator=(const TRawDatabase&) = delete;
    operator sqlite3*() const { return FDb; }
    void Exec(const QByteArray& Sql)
    {
        Check(sqlite3_exec(FDb, Sql.constData(), nullptr, nullptr, nullptr), FDb, Sql.constData());
    }

private:
    sqlite3* FDb = nullptr;
};

inline double MedianOf(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
}

// The median time of Runs runs of Work, in milliseconds.
inline double MedianMs(int Runs, const std::function<void()>& Work)
{
    std::vector<double> Ms;
    for (int I = 0; I < Runs; ++I) {
        QElapsedTimer T;
        T.start();
        Work();
        Ms.push_back(double(T.nsecsElapsed()) / 1e6);
    }
    return MedianOf(std::move(Ms));
}

// One figure of /proc/self/status in KiB ("VmHWM" the peak resident set), -1 if unreadable.
inline long StatusKiB(const char* Key)
{
    QFile F(QStringLiteral("/proc/self/status"));
    if (!F.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray Prefix = QByteArray(Key) + ':';
    for (const QByteArray& Line : F.readAll().split('\n'))
        if (Line.startsWith(Prefix))
            return Line.mid(Prefix.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// A JPEG of smooth shapes with a little sensor-like noise, about the size a camera writes.
inline QByteArray Compress(int Width, int Height, unsigned Seed = 12345)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = static_cast<JDIMENSION>(Width);
    c.image_height = static_cast<JDIMENSION>(Height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(Width) * 3);
    while (c.next_scanline < c.image_height) {
        const int y = static_cast<int>(c.next_scanline);
        for (int x = 0; x < Width; ++x) {
            Seed = Seed * 1103515245u + 12345u;
            const int noise = static_cast<int>((Seed >> 16) & 15) - 8;
            const int ring
                = ((x - Width / 2) * (x - Width / 2) + (y - Height / 3) * (y - Height / 3)) / 4000 % 64;
            row[x * 3 + 0] = static_cast<unsigned char>(std::clamp(x * 200 / Width + ring + noise, 0, 255));
            row[x * 3 + 1] = static_cast<unsigned char>(std::clamp(y * 200 / Height + noise, 0, 255));
            row[x * 3 + 2] = static_cast<unsigned char>(std::clamp(128 + ring - noise, 0, 255));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(outSize));
    jpeg_destroy_compress(&c);
    std::free(out);
    return bytes;
}

// Keeps each benchmark's time per run, in seconds, for the ratios.
class TRecorder : public benchmark::ConsoleReporter {
public:
    TRecorder() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) { }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0)
                Seconds[r.run_name.function_name]
                    = r.real_accumulated_time / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Seconds;
};

}  // namespace Bench
