// A photo mounting form of 200 photos of 12 megapixels written to a PDF,
// against decoding the same 200 photos alone at the scale the sheet draws
// them, measured in the same run; with the process's peak resident memory,
// which stays far below 200 decoded photos.

#include "bench/BenchSupport.h"
#include "data/AppData.h"
#include "lib/QVAppSes.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "platform/jpeg/JPEGDecoder.h"
#include "platform/report/ReportPainter.h"
#include "reports/PhotoRpt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <sys/resource.h>

namespace {

constexpr int PhotoCount = 200;
constexpr int PhotoWidth = 4000, PhotoHeight = 3000;

using Bench::Compress;

// One line of /proc/self/status in megabytes ("RssAnon:", "RssFile:").
double StatusMegabytes(const char* Key)
{
    QFile F("/proc/self/status");
    if (!F.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& L : F.readAll().split('\n'))
        if (L.startsWith(Key))
            return L.mid(static_cast<int>(std::strlen(Key))).trimmed().split(' ').value(0).toDouble()
                / 1024.0;
    return 0;
}

// The highest private (anonymous) resident memory while it runs: the
// database file, which the data module maps into memory, is counted apart.
class TAnonSampler {
public:
    TAnonSampler()
        : FThread([this] {
              while (!FStop) {
                  FPeak = std::max(FPeak.load(), StatusMegabytes("RssAnon:"));
                  FPeakFile = std::max(FPeakFile.load(), StatusMegabytes("RssFile:"));
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          })
    { }
    ~TAnonSampler() { Stop(); }
    void Stop()
    {
        FStop = true;
        if (FThread.joinable())
            FThread.join();
    }
    double Peak() const { return FPeak; }
    double PeakFile() const { return FPeakFile; }

private:
    std::atomic<bool> FStop{false};
    std::atomic<double> FPeak{0}, FPeakFile{0};
    std::thread FThread;
};

double PeakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv)
{
    Bench::TProgram Program(argc, argv);
    Program.Start(Program.Base);

    // Four different photos, stored 50 times each; each is decoded afresh.
    std::vector<QByteArray> Photos;
    for (unsigned S = 1; S <= 4; ++S)
        Photos.push_back(Compress(PhotoWidth, PhotoHeight, S * 7919));
    {
        TTable Claim;
        Claim.SetDatabaseName("Local");
        Claim.SetTableName("Claim");
        Claim.Open();
        Claim.AppendRecord({1});
        Claim.Edit();
        Claim.FieldByName("LastName").SetAsString("Okafor");
        Claim.Post();
        TTable Photo;
        Photo.SetDatabaseName("Local");
        Photo.SetTableName("Photo");
        Photo.Open();
        for (int I = 1; I <= PhotoCount; ++I) {
            Photo.Append();
            Photo.FieldByName("ClaimId").SetAsInteger(1);
            Photo.FieldByName("PhotoId").SetAsInteger(I);
            Photo.FieldByName("PhotoOrder").SetAsInteger(I);
            Photo.FieldByName("Photo").SetAsBytes(Photos[static_cast<size_t>(I % 4)]);
            Photo.FieldByName("PhotoTakenBy").SetAsString("Dana Reyes");
            Photo.Post();
        }
    }
    const double MemBefore = PeakMegabytes();

    // The scale the sheet draws at: the 125.7 x 88.1 mm box at the PDF's picture resolution.
    const QSize Box(qCeil(125.7 / 25.4 * 200), qCeil(88.1 / 25.4 * 200));
    const TJPEGScale Scale = ChooseJPEGScale(QSize(PhotoWidth, PhotoHeight), Box);
    QElapsedTimer T;
    T.start();
    for (int I = 1; I <= PhotoCount; ++I) {
        const TJPEGDecoded D = DecodeJPEG(Photos[static_cast<size_t>(I % 4)], Scale);
        if (D.Image.isNull())
            return 1;
    }
    const double DecodeMs = T.nsecsElapsed() / 1e6;
    const double MemDecode = PeakMegabytes();
    Photos.clear();

    const QString Pdf = Program.Base + "photos.pdf";
    TAnonSampler Sampler;
    T.restart();
    {
        auto Form = TReportForm::Create<TPhotoReportForm>(nullptr);
        Form->PhotoReport.DeviceType = dtPDF;
        Form->PhotoReport.PDFFileName = Pdf;
        Form->PhotoReport.Print();
    }
    const double SheetMs = T.nsecsElapsed() / 1e6;
    Sampler.Stop();
    const double Peak = PeakMegabytes();

    std::printf("photos: %d of %d x %d, decoded at 1/%d\n", PhotoCount, PhotoWidth, PhotoHeight,
                JPEGScaleDenominator(Scale));
    std::printf("decode alone (baseline): %.0f ms\n", DecodeMs);
    std::printf("photo sheet to PDF:      %.0f ms  (%.2fx the baseline; target at most 1.5x)\n", SheetMs,
                SheetMs / DecodeMs);
    std::printf("PDF size: %.1f MB\n", QFile(Pdf).size() / 1048576.0);
    std::printf(
        "peak resident memory: %.0f MB in all (%.0f MB before the sheet, %.0f MB after decoding alone)\n",
        Peak, MemBefore, MemDecode);
    std::printf("  of it private memory while the sheet ran: %.0f MB at most (target under 300 MB)\n",
                Sampler.Peak());
    std::printf(
        "  and pages of the memory-mapped database file: %.0f MB at most (clean, shared, reclaimable)\n",
        Sampler.PeakFile());
    return 0;
}
