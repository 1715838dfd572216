#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportLayoutContext.h"

#include "platform/db/DBTypes.h"

#include <optional>
#include <vector>

// One pass of a report's generation: walks the pipelines, prints the bands
// in their order and records the pages.
class TEngineRun {
public:
    TEngineRun(TppReport& Report, const TFormatSettings& Settings, int Pass, int PageCount);
    TReportDocument Run();

private:
    // A band laid out once, in band coordinates, waiting to be placed.
    struct TLaidBand {
        const TppBand* Band = nullptr;
        std::vector<TDrawItem> Items;
        std::vector<unsigned> Flags;
        TMicrons Height = 0;
        bool Splittable = false;
    };
    struct TGroupState {
        bool Open = false;
        QVariant Value;
    };
    // Where a keep-together group began, to print it again from the next page.
    struct TCheckpoint {
        int Group = -1;
        size_t PageCount = 0;
        size_t ItemCount = 0;
        TMicrons Y = 0;
        int Column = 0;
        TBookmark Master, Detail;
        std::vector<TGroupState> Groups;
        std::vector<TppDBCalc::TState> Calcs;
    };
    struct TRollback {
        TCheckpoint Point;
    };

    // Traversal.
    void ProcessCurrent();
    bool Advance();
    void StartMaster();
    void HandleGroups();
    void OpenGroup(int Index);
    void CloseGroups(int From);
    TppBDEPipeline* GroupPipeline(const TppGroup& Group) const;
    QVariant GroupValue(const TppGroup& Group) const;
    void Accumulate(TppBDEPipeline* Pipeline);
    void ResetCalcs(TppGroup* Group);
    void Restore(const TCheckpoint& Point);

    // Pages and bands.
    void StartPage();
    void FinishPage(bool WithColumnFooter = true);
    void NewPage();  // inside a keep-together group this may roll back instead
    void NextColumnOrPage();
    TLaidBand LayBand(TppBand& Band);
    void PrintBand(TppBand& Band);
    void Place(TLaidBand& Laid, bool Flowing);
    void Emit(TLaidBand& Laid, TMicrons Top, TMicrons Left);  // moves the items onto the page
    void EmitSplit(TLaidBand& Laid, TMicrons Left);
    void PrintSummary();
    TMicrons BandLeft(const TppBand& Band) const;
    bool AtBodyTop() const { return FY == FBodyTop; }

    TppReport& R;
    const TFormatSettings& FSettings;
    int FPass;
    int FPageCount;
    TReportLayoutContext FContext;
    TReportDocument FDoc;
    TppBDEPipeline* FMaster = nullptr;
    TppBDEPipeline* FDetail = nullptr;  // the detail band's own pipeline, if any
    bool FDetailEmpty = false;
    std::vector<TGroupState> FGroups;
    std::vector<TppDBCalc*> FCalcs;
    std::optional<TCheckpoint> FCheckpoint;
    std::vector<TBookmark> FMovedGroups;  // first records of groups moved once
    int FPageNo = 0;
    TMicrons FY = 0;
    TMicrons FBodyTop = 0;
    TMicrons FBodyBottom = 0;
    TMicrons FColumnTop = 0;
    int FColumn = 0;
    bool FInPageFurniture = false;
};
