// Decoding a 12-megapixel photo at 1/8 (the thumbnail path) against
// libjpeg-turbo's own djpeg tool on the same file, measured in the same run.
// djpeg runs as a child process, so its figure includes process start-up;
// a djpeg run on a tiny file shows how much of it that is.

#include "bench/BenchSupport.h"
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

using Bench::Compress;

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

using Bench::TRecorder;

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
