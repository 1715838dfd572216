// Zipping and unzipping a 100 MB attachment the way the claim window stores
// it (one member, no folder names, factor 9) against the zip -9 and unzip
// tools on the same file, measured in the same run. The tools run as child
// processes, so their figures include process start-up (a few ms, against
// seconds of work here).

#include "bench/BenchSupport.h"
#include "platform/zip/UnzipFile.h"
#include "platform/zip/ZipFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

QString GFile;
QString GOurZip;
QString GToolZip;
QString GOut;

// Scanned pages and photos (incompressible) among runs of text, as a claim's
// attachments come: the whole compresses to about 60%.
QByteArray AttachmentBytes(qsizetype size)
{
    QRandomGenerator random(42);
    QByteArray bytes;
    bytes.reserve(size);
    static const char* words[] = {"Roof damage to the north slope; ", "shingles missing, decking wet. ",
                                  "Insured states the leak began ", "after the storm of 05/17. ",
                                  "Contents: sofa, rug, two lamps. "};
    while (bytes.size() < size) {
        if (random.bounded(3) == 0) {
            QByteArray block(4096, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            bytes.append(block);
        } else {
            for (int i = 0; i < 64; ++i)
                bytes.append(words[random.bounded(5)]);
        }
    }
    bytes.truncate(size);
    return bytes;
}

bool Run(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StormledgerZip(benchmark::State& state)
{
    for (auto _ : state) {
        QFile::remove(GOurZip);
        TZipFile zip;
        zip.lpszZipFile = GOurZip;
        zip.lpszItemList = QLatin1Char('"') + GFile + QLatin1Char('"');
        zip.CompFactor = 9;
        zip.Options = NoDirectoryNamesFlag;
        if (!zip.Execute(ZIP_ADD))
            state.SkipWithError("zip failed");
    }
}

void BM_ToolZip(benchmark::State& state)
{
    for (auto _ : state) {
        QFile::remove(GToolZip);
        if (!Run({"zip", "-9", "-j", "-q", GToolZip.toStdString(), GFile.toStdString()}))
            state.SkipWithError("zip did not run");
    }
}

void BM_StormledgerUnzip(benchmark::State& state)
{
    for (auto _ : state) {
        TUnzipFile unzip;
        unzip.lpszZipFile = GOurZip;
        unzip.lpszFileSpec = QStringLiteral("*.*");
        unzip.lpszDestination = GOut;
        unzip.Options = OverWriteFlag;
        if (!unzip.Execute(UNZIP_EXTRACT))
            state.SkipWithError("unzip failed");
    }
}

void BM_ToolUnzip(benchmark::State& state)
{
    for (auto _ : state)
        if (!Run({"unzip", "-o", "-q", GOurZip.toStdString(), "-d", GOut.toStdString()}))
            state.SkipWithError("unzip did not run");
}

BENCHMARK(BM_StormledgerZip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ToolZip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_StormledgerUnzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ToolUnzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

using Bench::TRecorder;

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    GFile = dir.filePath(QStringLiteral("Claim file scan.pdf"));
    GOurZip = dir.filePath(QStringLiteral("ours.zip"));
    GToolZip = dir.filePath(QStringLiteral("tool.zip"));
    GOut = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(GOut);
    const QByteArray bytes = AttachmentBytes(100 * 1000 * 1000);
    {
        QFile f(GFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(GFile));
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    TRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    std::cout.flush();

    std::printf("100 MB attachment; archive: ours %.1f MB, zip -9 %.1f MB\n", QFile(GOurZip).size() / 1e6,
                QFile(GToolZip).size() / 1e6);
    auto ratio = [&](const char* what, const char* ours, const char* tool) {
        const double a = recorder.Seconds[ours];
        const double b = recorder.Seconds[tool];
        if (a > 0 && b > 0)
            std::printf("%s: %.2f (target at most 1.20)\n", what, a / b);
        else
            std::printf("%s: not available\n", what);
    };
    ratio("zip, Stormledger / zip -9", "BM_StormledgerZip", "BM_ToolZip");
    ratio("unzip, Stormledger / unzip", "BM_StormledgerUnzip", "BM_ToolUnzip");
    return 0;
}
