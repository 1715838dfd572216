#pragma once

#include "platform/report/ReportComponents.h"

enum TppBandType {
    btTitle,
    btHeader,  // the page header
    btColumnHeader,
    btGroupHeader,
    btDetail,
    btGroupFooter,
    btColumnFooter,
    btFooter,  // the page footer, pinned to the bottom margin
    btSummary,
};

enum TppPrintHeight { phStatic, phDynamic };

class TppGroup;

// A band of the layout; it owns its components.
class TppBand : public TComponentOwner<TppBand> {
public:
    TppBand(TppReport* Report, TppBandType BandType, const QString& Name);
    ~TppBand();
    TppBand(const TppBand&) = delete;
    TppBand& operator=(const TppBand&) = delete;

    QString Name;
    TppBandType BandType() const { return FBandType; }
    TppReport* Report() const { return FReport; }
    TppGroup* Group() const { return FGroup; }
    void SetGroup(TppGroup* Group) { FGroup = Group; }

    TMicrons Height = 0;
    TppPrintHeight PrintHeight = phStatic;  // dynamic: grows and shrinks with its content
    bool Visible = true;
    // Run before each printing of the band; may hide it or change its components.
    std::function<void()> BeforePrint;
    // Detail band: the pipeline it runs over (a detail pipeline of the
    // report's pipeline prints once per detail row); nullptr: the report's.
    TppBDEPipeline* DataPipeline = nullptr;
    int BandsPerRecord = 1;  // detail band
    // Summary band: printed with its top this far below the paper's top edge
    // (0: where the report's body has got to). A summary that does not fit
    // there on the current page goes to a new one.
    TMicrons PrintPosition = 0;

    void AddComponent(std::unique_ptr<TppComponent> Component);
    // The band's own components (a region's components are listed by the region).
    const std::vector<std::unique_ptr<TppComponent>>& Components() const { return FComponents; }
    // By name, also inside regions; nullptr when none.
    TppComponent* FindComponent(const QString& ComponentName) const;

private:
    TppReport* FReport;
    TppBandType FBandType;
    TppGroup* FGroup = nullptr;
    std::vector<std::unique_ptr<TppComponent>> FComponents;
};

// A group breaks when the value of its break field changes from one
// record to the next. KeepTogether: a group that does not fit in the rest
// of the page starts on the next one; a group taller than a page is split
// there and never moved again. ReprintOnSubsequentPage: the header prints
// again at the top of each page the group goes on to.
class TppGroup {
public:
    TppGroup(TppReport* Report, const QString& Name);
    ~TppGroup();
    TppGroup(const TppGroup&) = delete;
    TppGroup& operator=(const TppGroup&) = delete;

    QString Name;
    TppBDEPipeline* DataPipeline = nullptr;  // nullptr: the report's pipeline
    QString BreakName;  // the break field
    bool KeepTogether = false;
    bool ReprintOnSubsequentPage = true;
    bool NewPage = false;  // each group starts on a new page
    TppBand& Header() { return *FHeader; }
    TppBand& Footer() { return *FFooter; }

private:
    std::unique_ptr<TppBand> FHeader;
    std::unique_ptr<TppBand> FFooter;
};
