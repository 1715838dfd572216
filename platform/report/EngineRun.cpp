#include "platform/report/EngineRun.h"

#include "platform/db/DBDataSet.h"
#include "platform/sys/Restore.h"

#include <functional>

namespace {

void CollectCalcs(const std::vector<std::unique_ptr<TppComponent>>& List, std::vector<TppDBCalc*>& Out)
{
    for (const auto& C : List) {
        if (auto* Calc = dynamic_cast<TppDBCalc*>(C.get()))
            Out.push_back(Calc);
        if (C->IsRegion())
            CollectCalcs(static_cast<TppRegion&>(*C).Components(), Out);
    }
}

TBookmark BookmarkOf(TppBDEPipeline* Pipeline)
{
    TDataSet* Set = Pipeline ? Pipeline->DataSet() : nullptr;
    if (!Set || !Set->Active() || Set->IsEmpty())
        return {};
    return Set->GetBookmark();
}

void GotoBookmark(TppBDEPipeline* Pipeline, const TBookmark& Mark)
{
    TDataSet* Set = Pipeline ? Pipeline->DataSet() : nullptr;
    if (Set && Mark.IsValid())
        Set->GotoBookmark(Mark);
}

}  // namespace

TEngineRun::TEngineRun(TppReport& Report, const TFormatSettings& Settings, int Pass, int PageCount)
    : R(Report), FSettings(Settings), FPass(Pass), FPageCount(PageCount), FContext(Report, Settings)
{
    const TppPrinterSetup& P = R.PrinterSetup;
    FDoc.DocumentName = P.DocumentName;
    FDoc.Orientation = P.Orientation;
    FDoc.PaperWidth = P.PrintedWidth();
    FDoc.PaperHeight = P.PrintedHeight();
    FDoc.PaperSize = P.PaperSize;
    FMaster = R.DataPipeline;
    if (TppBand* D = R.FindBand(btDetail); D && D->DataPipeline && D->DataPipeline != FMaster)
        FDetail = D->DataPipeline;
    FGroups.resize(R.Groups().size());
    for (TppBandType T : {btTitle, btHeader, btColumnHeader, btDetail, btColumnFooter, btFooter, btSummary})
        if (TppBand* B = R.FindBand(T))
            CollectCalcs(B->Components(), FCalcs);
    for (const auto& G : R.Groups()) {
        CollectCalcs(G->Header().Components(), FCalcs);
        CollectCalcs(G->Footer().Components(), FCalcs);
    }
}

TReportDocument TEngineRun::Run()
{
    R.SetPassState(FPass, 0, FPageCount);
    ResetCalcs(nullptr);
    // The first page's header shows the first record, in both passes.
    bool Any = true;
    if (FMaster) {
        FMaster->First();
        Any = !FMaster->IsEmpty();
    }
    if (Any)
        StartMaster();
    StartPage();
    if (Any) {
        while (true) {
            try {
                ProcessCurrent();
            } catch (const TRollback& Back) {
                Restore(Back.Point);
                continue;
            }
            if (!Advance())
                break;
        }
    }
    CloseGroups(0);
    FCheckpoint.reset();
    // The last column footer comes before the summary, the page footer after it.
    if (TppBand* ColumnFooter = R.FindBand(btColumnFooter)) {
        const TRestore<bool> Furniture(FInPageFurniture, true);
        PrintBand(*ColumnFooter);
    }
    PrintSummary();
    FinishPage(false);
    R.SetPassState(0, 0, 0);
    return std::move(FDoc);
}

void TEngineRun::StartMaster()
{
    if (FDetail) {
        FDetail->First();
        FDetailEmpty = FDetail->IsEmpty();
    }
}

bool TEngineRun::Advance()
{
    if (FDetail && !FDetailEmpty) {
        FDetail->Next();
        if (!FDetail->Eof())
            return true;
    }
    if (!FMaster)
        return false;
    FMaster->Next();
    if (FMaster->Eof())
        return false;
    StartMaster();
    return true;
}

void TEngineRun::ProcessCurrent()
{
    HandleGroups();
    TppBand* Detail = R.FindBand(btDetail);
    if (FDetail && FDetailEmpty)
        return;
    Accumulate(FDetail ? FDetail : FMaster);
    if (!Detail)
        return;
    for (int I = 0; I < std::max(1, Detail->BandsPerRecord); ++I)
        PrintBand(*Detail);
}

TppBDEPipeline* TEngineRun::GroupPipeline(const TppGroup& Group) const
{
    return Group.DataPipeline ? Group.DataPipeline : FMaster;
}

QVariant TEngineRun::GroupValue(const TppGroup& Group) const
{
    TppBDEPipeline* P = GroupPipeline(Group);
    if (!P || Group.BreakName.isEmpty() || P->IsEmpty())
        return QVariant();
    return P->GetFieldValue(Group.BreakName);
}

void TEngineRun::HandleGroups()
{
    const auto& Groups = R.Groups();
    for (size_t I = 0; I < Groups.size(); ++I) {
        const QVariant V = GroupValue(*Groups[I]);
        TGroupState& S = FGroups[I];
        if (!S.Open || S.Value != V || S.Value.isNull() != V.isNull()) {
            CloseGroups(static_cast<int>(I));
            for (size_t K = I; K < Groups.size(); ++K)
                OpenGroup(static_cast<int>(K));
            return;
        }
    }
}

void TEngineRun::OpenGroup(int Index)
{
    TppGroup& G = *R.Groups()[static_cast<size_t>(Index)];
    TGroupState& S = FGroups[static_cast<size_t>(Index)];
    if (G.NewPage && !AtBodyTop())
        NewPage();
    if (G.KeepTogether && !FCheckpoint && !AtBodyTop()) {
        const TBookmark First = BookmarkOf(GroupPipeline(G));
        if (std::find(FMovedGroups.begin(), FMovedGroups.end(), First) == FMovedGroups.end()) {
            TCheckpoint C;
            C.Group = Index;
            C.PageCount = FDoc.Pages.size();
            C.ItemCount = FDoc.Pages.back().Items.size();
            C.Y = FY;
            C.Column = FColumn;
            C.Master = BookmarkOf(FMaster);
            C.Detail = BookmarkOf(FDetail);
            C.Groups = FGroups;
            for (TppDBCalc* Calc : FCalcs)
                C.Calcs.push_back(Calc->State);
            FCheckpoint = std::move(C);
        }
    }
    S.Open = true;
    S.Value = GroupValue(G);
    ResetCalcs(&G);
    PrintBand(G.Header());
}

void TEngineRun::CloseGroups(int From)
{
    const auto& Groups = R.Groups();
    for (int I = static_cast<int>(Groups.size()) - 1; I >= From; --I) {
        TGroupState& S = FGroups[static_cast<size_t>(I)];
        if (!S.Open)
            continue;
        PrintBand(Groups[static_cast<size_t>(I)]->Footer());
        S.Open = false;
        if (FCheckpoint && FCheckpoint->Group == I)
            FCheckpoint.reset();
    }
}

void TEngineRun::Accumulate(TppBDEPipeline* Pipeline)
{
    for (TppDBCalc* Calc : FCalcs)
        if (Calc->DataPipeline == Pipeline)
            Calc->Accumulate();
}

void TEngineRun::ResetCalcs(TppGroup* Group)
{
    for (TppDBCalc* Calc : FCalcs)
        if (Calc->ResetGroup == Group)
            Calc->Reset();
}

void TEngineRun::Restore(const TCheckpoint& Point)
{
    FDoc.Pages.resize(Point.PageCount);
    FDoc.Pages.back().Items.resize(Point.ItemCount);
    FPageNo = FDoc.Pages.back().PageNo;
    R.SetPassState(FPass, FPageNo, FPageCount);
    FY = Point.Y;
    FColumn = Point.Column;
    FGroups = Point.Groups;
    for (size_t I = 0; I < FCalcs.size() && I < Point.Calcs.size(); ++I)
        FCalcs[I]->State = Point.Calcs[I];
    GotoBookmark(FMaster, Point.Master);
    if (FDetail) {
        FDetailEmpty = FDetail->IsEmpty();
        GotoBookmark(FDetail, Point.Detail);
    }
    TppGroup& G = *R.Groups()[static_cast<size_t>(Point.Group)];
    FMovedGroups.push_back(BookmarkOf(GroupPipeline(G)));
    FCheckpoint.reset();
    NewPage();
}
