#include "platform/report/ReportEngine.h"

#include "platform/report/EngineRun.h"

#include "platform/sys/Clock.h"

#include <algorithm>
#include <set>

namespace {

void CollectPipelines(const std::vector<std::unique_ptr<TppComponent>>& List,
                      std::vector<TppBDEPipeline*>& Out)
{
    for (const auto& C : List) {
        TppBDEPipeline* P = nullptr;
        if (auto* T = dynamic_cast<TppDBText*>(C.get()))
            P = T->DataPipeline;
        else if (auto* M = dynamic_cast<TppDBMemo*>(C.get()))
            P = M->DataPipeline;
        if (P)
            Out.push_back(P);
        if (C->IsRegion())
            CollectPipelines(static_cast<TppRegion&>(*C).Components(), Out);
    }
}

// Every pipeline the layout reads, masters before their details.
std::vector<TppBDEPipeline*> ReportPipelines(TppReport& R)
{
    std::vector<TppBDEPipeline*> All;
    if (R.DataPipeline)
        All.push_back(R.DataPipeline);
    for (TppBandType T : {btTitle, btHeader, btColumnHeader, btDetail, btColumnFooter, btFooter, btSummary})
        if (TppBand* B = R.FindBand(T)) {
            if (B->DataPipeline)
                All.push_back(B->DataPipeline);
            CollectPipelines(B->Components(), All);
        }
    for (const auto& G : R.Groups()) {
        if (G->DataPipeline)
            All.push_back(G->DataPipeline);
        CollectPipelines(G->Header().Components(), All);
        CollectPipelines(G->Footer().Components(), All);
    }
    std::vector<TppBDEPipeline*> Ordered;
    std::set<TppBDEPipeline*> Seen;
    std::function<void(TppBDEPipeline*)> AddWithMasters = [&](TppBDEPipeline* P) {
        if (!P || Seen.count(P))
            return;
        Seen.insert(P);
        AddWithMasters(P->MasterDataPipeline);
        Ordered.push_back(P);
    };
    for (TppBDEPipeline* P : All)
        AddWithMasters(P);
    return Ordered;
}

// Opens the pipelines for a run and closes them afterwards, details first,
// on every path.
class TOpenPipelines {
public:
    explicit TOpenPipelines(std::vector<TppBDEPipeline*> Pipelines)
    {
        for (TppBDEPipeline* P : Pipelines) {
            P->Open();
            FOpened.push_back(P);
        }
    }
    ~TOpenPipelines()
    {
        for (auto It = FOpened.rbegin(); It != FOpened.rend(); ++It) {
            try {
                (*It)->Close();
            } catch (...) {
                // a close that fails must not hide the run's own error
            }
        }
    }
    TOpenPipelines(const TOpenPipelines&) = delete;
    TOpenPipelines& operator=(const TOpenPipelines&) = delete;

private:
    std::vector<TppBDEPipeline*> FOpened;
};

class TPassReset {
public:
    explicit TPassReset(TppReport& R) : FR(R) { }
    ~TPassReset() { FR.SetPassState(0, 0, 0); }

private:
    TppReport& FR;
};

}  // namespace

TReportEngine::TReportEngine(TppReport& Report, const TFormatSettings& Settings)
    : FReport(Report), FSettings(Settings)
{ }

TReportDocument TReportEngine::Generate()
{
    TPassReset Reset(FReport);
    FReport.SetPrintDateTime(TClock::Instance().NowValue());
    TOpenPipelines Open(ReportPipelines(FReport));
    const TMeasureCache Measured;
    const int Pages = TEngineRun(FReport, FSettings, 1, 0).Run().PageCount();
    return TEngineRun(FReport, FSettings, 2, Pages).Run();
}
