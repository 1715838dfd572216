#include "platform/report/ComponentLayout.h"

#include <algorithm>
#include <map>

namespace {

struct TPlaced {
    bool Done = false;
    bool Shown = false;
    TMicrons Top = 0;
    TMicrons Height = 0;
};

class TListLayout {
public:
    TListLayout(const std::vector<std::unique_ptr<TppComponent>>& Components, TReportLayoutContext& Context,
                TMicrons Offset, std::vector<TDrawItem>& Items)
        : FComponents(Components), FContext(Context), FOffset(Offset), FItems(Items)
    { }

    // Components that follow the parent's final height wait for it.
    static bool FollowsParent(const TppComponent& C) { return C.ShiftWithParent || C.StretchWithParent; }

    void Place(TppComponent& C)
    {
        TPlaced& P = FPlaced[&C];
        if (P.Done)
            return;
        P.Done = true;  // a cycle of references ends here
        TMicrons Top = C.Top + FOffset;
        if (TppComponent* Ref = C.ShiftRelativeTo; Ref && Owns(*Ref) && !FollowsParent(*Ref)) {
            Place(*Ref);
            const TPlaced& R = FPlaced[Ref];
            if (R.Shown)
                Top = R.Top + R.Height + (C.Top - (Ref->Top + Ref->Height));
            else
                Top = R.Top;
        }
        Print(C, Top, C.Height, P);
    }

    void Print(TppComponent& C, TMicrons Top, TMicrons Height, TPlaced& P)
    {
        P.Top = Top;
        if (C.OnPrint)
            C.OnPrint();
        if (!C.Visible) {
            P.Shown = false;
            P.Height = 0;
            return;
        }
        P.Shown = true;
        const size_t First = FItems.size();
        const TMicrons Saved = C.Height;
        C.Height = Height;
        P.Height = C.Layout(FContext, Top, FItems);
        C.Height = Saved;
        unsigned Flags = 0;
        if (C.ReprintOnOverFlow)
            Flags |= TReportLayoutContext::ifReprint;
        if (C.StretchWithParent)
            Flags |= TReportLayoutContext::ifStretchRule;
        FContext.MarkItems(First, FItems.size(), Flags);
        if (FContext.ItemFlags.size() < FItems.size())
            FContext.ItemFlags.resize(FItems.size(), TReportLayoutContext::ifNone);
    }

    TMicrons Run(TMicrons DesignTop, TMicrons DesignHeight, bool Dynamic)
    {
        TMicrons DesignBottom = 0, Bottom = 0;
        bool Any = false;
        for (const auto& C : FComponents) {
            if (FollowsParent(*C))
                continue;
            Place(*C);
            DesignBottom = std::max(DesignBottom, C->Top + C->Height - DesignTop);
            const TPlaced& P = FPlaced[C.get()];
            if (P.Shown) {
                Bottom = std::max(Bottom, P.Top + P.Height - FOffset - DesignTop);
                Any = true;
            }
        }
        TMicrons Final = DesignHeight;
        if (Dynamic && (Any || DesignBottom > 0)) {
            const TMicrons Padding = std::max<TMicrons>(0, DesignHeight - DesignBottom);
            Final = Bottom + Padding;
        }
        const TMicrons Growth = Final - DesignHeight;
        for (const auto& C : FComponents) {
            if (!FollowsParent(*C))
                continue;
            TPlaced& P = FPlaced[C.get()];
            P.Done = true;
            if (C->StretchWithParent)
                Print(*C, C->Top + FOffset, std::max<TMicrons>(0, C->Height + Growth), P);
            else
                Print(*C, C->Top + FOffset + Growth, C->Height, P);
        }
        return Final;
    }

private:
    bool Owns(const TppComponent& C) const
    {
        return std::any_of(FComponents.begin(), FComponents.end(),
                           [&](const auto& X) { return X.get() == &C; });
    }

    const std::vector<std::unique_ptr<TppComponent>>& FComponents;
    TReportLayoutContext& FContext;
    TMicrons FOffset;
    std::vector<TDrawItem>& FItems;
    std::map<const TppComponent*, TPlaced> FPlaced;
};

}  // namespace

TMicrons LayoutComponents(const std::vector<std::unique_ptr<TppComponent>>& Components,
                          TReportLayoutContext& Context, TMicrons Offset, TMicrons DesignTop,
                          TMicrons DesignHeight, bool Dynamic, std::vector<TDrawItem>& Items)
{
    TListLayout Layout(Components, Context, Offset, Items);
    return Layout.Run(DesignTop, DesignHeight, Dynamic);
}
