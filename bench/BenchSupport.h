#pragma once
// Helpers the benchmark programs share: timing medians, resident memory, a
// camera-sized test photo, the figures a Google Benchmark run leaves.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

namespace Bench {

// Stops the program when raw SQLite setup fails: figures from half a fixture mean nothing.
inline void Check(int Rc, sqlite3* Db, const char* What)
{
    if (Rc != SQLITE_OK && Rc != SQLITE_DONE && Rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", What, sqlite3_errmsg(Db));
        std::exit(1);
    }
}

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
