// Decoding a 12-megapixel photo at 1/8 (the thumbnail path) against
// libjpeg-turbo's own djpeg tool on the same file, measured in the same run.
// djpeg runs as a child process, so its figure includes process start-up;
// a djpeg run on a tiny file shows how much of it that is.

#include "platform/jpeg/JPEGDecoder.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <jpeglib.h>

extern char** environ;

namespace {

QString GPhoto;
QString GTiny;

QByteArray Compress(int width, int height)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    // Smooth shapes with a little sensor-like noise, so the file is about the
    // size a camera writes.
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    unsigned seed = 12345;
    while (c.next_scanline < c.image_height) {
        const int y = static_cast<int>(c.next_scanline);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = static_cast<int>((seed >> 16) & 15) - 8;
            const int ring
                = ((x - width / 2) * (x - width / 2) + (y - height / 3) * (y - height / 3)) / 4000 % 64;
            row[x * 3 + 0] = static_cast<unsigned char>(std::clamp(x * 200 / width + ring + noise, 0, 255));
            row[x * 3 + 1] = static_cast<unsigned char>(std::clamp(y * 200 / height + noise, 0, 255));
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

bool RunDjpeg(const QString& file)
{
    const std::string path = file.toStdString();
    std::vector<std::string> args = {"djpeg", "-scale", "1/8", "-outfile", "/dev/null", path};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StormledgerEighth(benchmark::State& state)
{
    for (auto _ : state) {
        TJPEGDecoded d = DecodeJPEGFile(GPhoto, jsEighth);
        benchmark::DoNotOptimize(d.Image.constBits());
    }
}

void BM_DjpegEighth(benchmark::State& state)
{
    for (auto _ : state)
        if (!RunDjpeg(GPhoto))
            state.SkipWithError("djpeg did not run");
}

void BM_DjpegStartUp(benchmark::State& state)
{
    for (auto _ : state)
        if (!RunDjpeg(GTiny))
            state.SkipWithError("djpeg did not run");
}

BENCHMARK(BM_StormledgerEighth)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_DjpegEighth)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_DjpegStartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Keeps each benchmark's time per run, for the ratios.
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

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    GPhoto = dir.filePath(QStringLiteral("photo-12mp.jpg"));
    GTiny = dir.filePath(QStringLiteral("tiny.jpg"));
    const QByteArray photo = Compress(4000, 3000);
    for (const auto& [name, bytes] : {std::pair{GPhoto, photo}, std::pair{GTiny, Compress(8, 8)}}) {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    std::printf("12 MP photo: 4000 x 3000, %.1f MB\n", photo.size() / 1e6);
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    TRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    std::cout.flush();

    const double ours = recorder.Seconds["BM_StormledgerEighth"];
    const double djpeg = recorder.Seconds["BM_DjpegEighth"];
    const double startUp = recorder.Seconds["BM_DjpegStartUp"];
    if (ours <= 0 || djpeg <= 0) {
        std::printf("ratio not available (djpeg missing?)\n");
        for (const auto& [name, s] : recorder.Seconds)
            std::printf("  %s: %.3f ms\n", name.c_str(), s * 1e3);
        return 0;
    }
    std::printf("decode at 1/8, Stormledger / djpeg: %.2f (target at most 1.20)\n", ours / djpeg);
    std::printf("  djpeg's figure includes process start-up; djpeg on an 8 x 8 file takes %.1f%% of it\n",
                100.0 * startUp / djpeg);
    if (djpeg > startUp)
        std::printf("  Stormledger / (djpeg less its start-up): %.2f\n", ours / (djpeg - startUp));
    return 0;
}
