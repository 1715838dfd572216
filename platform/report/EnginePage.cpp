#include "platform/report/ComponentLayout.h"
#include "platform/report/EngineRun.h"

#include "platform/report/ReportError.h"
#include "platform/sys/Restore.h"

#include <algorithm>

namespace {

// A layout that makes no progress ends here rather than filling the disk.
constexpr int MaxPages = 100000;

using F = TReportLayoutContext;

}  // namespace

TMicrons TEngineRun::BandLeft(const TppBand& Band) const
{
    TMicrons Left = R.PrinterSetup.MarginLeft;
    if (Band.BandType() == btDetail && R.Columns > 1) {
        const TMicrons Printable = FDoc.PaperWidth - R.PrinterSetup.MarginLeft - R.PrinterSetup.MarginRight;
        const TMicrons Width = R.ColumnWidth > 0 ? R.ColumnWidth : Printable / R.Columns;
        Left += FColumn * Width;
    }
    return Left;
}

void TEngineRun::StartPage()
{
    const TRestore<bool> Furniture(FInPageFurniture, true);
    if (FPageNo >= MaxPages)
        throw EReportError("The report does not fit on its pages: its bands leave no room for its details.");
    TReportPage Page;
    Page.PageNo = ++FPageNo;
    FDoc.Pages.push_back(std::move(Page));
    R.SetPassState(FPass, FPageNo, FPageCount);
    const TppPrinterSetup& P = R.PrinterSetup;
    FY = P.MarginTop;
    FBodyTop = FY;
    FColumn = 0;
    TMicrons FooterHeight = 0;
    if (TppBand* Footer = R.FindBand(btFooter); Footer && Footer->Visible)
        FooterHeight = Footer->Height;
    if (TppBand* ColumnFooter = R.FindBand(btColumnFooter); ColumnFooter && ColumnFooter->Visible)
        FooterHeight += ColumnFooter->Height;
    FBodyBottom = FDoc.PaperHeight - P.MarginBottom - FooterHeight;
    if (FPageNo == 1)
        if (TppBand* Title = R.FindBand(btTitle))
            PrintBand(*Title);
    if (TppBand* Header = R.FindBand(btHeader))
        PrintBand(*Header);
    if (TppBand* ColumnHeader = R.FindBand(btColumnHeader))
        PrintBand(*ColumnHeader);
    // Groups still running show their headers again.
    const auto& Groups = R.Groups();
    for (size_t I = 0; I < Groups.size(); ++I)
        if (FGroups[I].Open && Groups[I]->ReprintOnSubsequentPage)
            PrintBand(Groups[I]->Header());
    FColumnTop = FY;
    FBodyTop = FY;
}

void TEngineRun::FinishPage(bool WithColumnFooter)
{
    const TRestore<bool> Furniture(FInPageFurniture, true);
    if (TppBand* ColumnFooter = R.FindBand(btColumnFooter); ColumnFooter && WithColumnFooter)
        PrintBand(*ColumnFooter);
    if (TppBand* Footer = R.FindBand(btFooter)) {
        FY = FDoc.PaperHeight - R.PrinterSetup.MarginBottom - Footer->Height;
        const TMicrons Bottom = FBodyBottom;
        FBodyBottom = FDoc.PaperHeight;  // the footer never moves on
        PrintBand(*Footer);
        FBodyBottom = Bottom;
    }
}

void TEngineRun::NewPage()
{
    if (FCheckpoint && !FInPageFurniture)
        throw TRollback{*FCheckpoint};
    FinishPage();
    StartPage();
}

void TEngineRun::NextColumnOrPage()
{
    if (FColumn + 1 < std::max(1, R.Columns)) {
        ++FColumn;
        FY = FColumnTop;
        return;
    }
    NewPage();
}

TEngineRun::TLaidBand TEngineRun::LayBand(TppBand& Band)
{
    TLaidBand Laid;
    Laid.Band = &Band;
    FContext.ItemFlags.clear();
    FContext.BandName = Band.Name;
    Laid.Height = LayoutComponents(Band.Components(), FContext, 0, 0, Band.Height,
                                   Band.PrintHeight == phDynamic, Laid.Items);
    Laid.Flags = FContext.ItemFlags;
    Laid.Flags.resize(Laid.Items.size(), F::ifNone);
    for (TDrawItem& Item : Laid.Items)
        Item.BandName = Band.Name;
    Laid.Splittable = Band.PrintHeight == phDynamic
        && std::any_of(Band.Components().begin(), Band.Components().end(),
                       [](const auto& C) { return C->CanStretch(); });
    return Laid;
}

void TEngineRun::PrintBand(TppBand& Band)
{
    if (Band.BeforePrint)
        Band.BeforePrint();
    if (!Band.Visible)
        return;
    TLaidBand Laid = LayBand(Band);
    Place(Laid, Band.BandType() == btDetail);
}

void TEngineRun::Place(TLaidBand& Laid, bool Flowing)
{
    const TMicrons Left = BandLeft(*Laid.Band);
    if (FInPageFurniture || Laid.Height <= FBodyBottom - FY) {
        Emit(Laid, FY, Left);
        FY += Laid.Height;
        return;
    }
    if (Laid.Splittable) {
        // Something of the band must fit here, or it starts on the next page.
        const TMicrons Room = FBodyBottom - FY;
        const bool SomeFits = std::any_of(Laid.Items.begin(), Laid.Items.end(), [&](const TDrawItem& I) {
            return I.Kind == dkText && I.Rect.Bottom() <= Room;
        });
        if (SomeFits || AtBodyTop()) {
            EmitSplit(Laid, Left);
            return;
        }
    }
    if (!AtBodyTop()) {
        if (Flowing)
            NextColumnOrPage();
        else
            NewPage();
        Place(Laid, Flowing);
        return;
    }
    // Taller than a whole page and not to be split: printed as it is.
    Emit(Laid, FY, BandLeft(*Laid.Band));
    FY += Laid.Height;
}

void TEngineRun::Emit(TLaidBand& Laid, TMicrons Top, TMicrons Left)
{
    auto& Items = FDoc.Pages.back().Items;
    for (TDrawItem& Item : Laid.Items) {
        Item.Rect.Left += Left;
        Item.Rect.Top += Top;
        Items.push_back(std::move(Item));
    }
    Laid.Items.clear();
}

void TEngineRun::EmitSplit(TLaidBand& Laid, TMicrons Left)
{
    const TMicrons Cut = std::max<TMicrons>(0, FBodyBottom - FY);
    if (Cut <= 0) {
        // A page without room for its body: print the band as it is.
        Emit(Laid, FY, Left);
        FY += Laid.Height;
        return;
    }
    TLaidBand Here, Rest;
    Here.Band = Rest.Band = Laid.Band;
    TMicrons Shift = Cut;
    for (size_t I = 0; I < Laid.Items.size(); ++I) {
        const TDrawItem& Item = Laid.Items[I];
        if (!(Laid.Flags[I] & F::ifStretchRule) && Item.Rect.Bottom() > Cut)
            Shift = std::min(Shift, Item.Rect.Top);
    }
    // Each split moves on by at least what the page had room for.
    if (Shift <= 0)
        Shift = Cut;
    for (size_t I = 0; I < Laid.Items.size(); ++I) {
        const TDrawItem& Item = Laid.Items[I];
        const unsigned Flags = Laid.Flags[I];
        if (Flags & F::ifStretchRule) {
            // Rules run down to the cut here and go on from the top there.
            if (Item.Rect.Top < Shift) {
                TDrawItem Piece = Item;
                if (Piece.Rect.Bottom() > Shift)
                    Piece.Rect.Height = Shift - Piece.Rect.Top;
                Here.Items.push_back(Piece);
                Here.Flags.push_back(Flags);
            }
            if (Item.Rect.Bottom() > Shift) {
                TDrawItem Piece = Item;
                const TMicrons Top = std::max(Item.Rect.Top, Shift);
                Piece.Rect.Height = Item.Rect.Bottom() - Top;
                Piece.Rect.Top = Top - Shift;
                Rest.Items.push_back(Piece);
                Rest.Flags.push_back(Flags);
            }
            continue;
        }
        if (Item.Rect.Top < Shift) {
            Here.Items.push_back(Item);
            Here.Flags.push_back(Flags);
            if (Flags & F::ifReprint) {
                Rest.Items.push_back(Item);
                Rest.Flags.push_back(Flags);
            }
        } else {
            TDrawItem Moved = Item;
            Moved.Rect.Top -= Shift;
            Rest.Items.push_back(Moved);
            Rest.Flags.push_back(Flags);
        }
    }
    Here.Height = Shift;
    Rest.Height = std::max<TMicrons>(0, Laid.Height - Shift);
    Rest.Splittable = true;
    Emit(Here, FY, Left);
    FY += Here.Height;
    {
        // The band goes on on the next page whatever group it belongs to.
        auto Saved = std::move(FCheckpoint);
        FCheckpoint.reset();
        if (Laid.Band->BandType() == btDetail)
            NextColumnOrPage();
        else
            NewPage();
        FCheckpoint = std::move(Saved);
    }
    Place(Rest, Laid.Band->BandType() == btDetail);
}

void TEngineRun::PrintSummary()
{
    TppBand* Summary = R.FindBand(btSummary);
    if (!Summary)
        return;
    if (Summary->BeforePrint)
        Summary->BeforePrint();
    if (!Summary->Visible)
        return;
    TLaidBand Laid = LayBand(*Summary);
    if (Summary->PrintPosition > 0) {
        const TMicrons Target = Summary->PrintPosition;
        if (FY > Target || Target + Laid.Height > FBodyBottom) {
            NewPage();
            Laid = LayBand(*Summary);
        }
        FY = std::max(FY, Target);
        Emit(Laid, FY, BandLeft(*Summary));
        FY += Laid.Height;
        return;
    }
    Place(Laid, false);
}
