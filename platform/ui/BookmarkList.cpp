#include "platform/ui/BookmarkList.h"

#include "platform/db/DBDataSet.h"
#include "platform/ui/DBRecordReader.h"

#include <algorithm>

TBookmarkList::TBookmarkList(std::function<TDataSet*()> DataSet) : FDataSet(std::move(DataSet))
{ }

std::vector<TBookmark> TBookmarkList::InOrder() const
{
    if (FOrdered)
        return *FOrdered;
    TDataSet* D = FDataSet();
    std::vector<std::pair<int, TBookmark>> Keyed;
    for (const TBookmark& B : FItems)
        Keyed.emplace_back(D ? TDataSetRows::PositionOf(*D, B) : -1, B);
    // Rows no longer in the data set go last, in the order they came.
    std::stable_sort(Keyed.begin(), Keyed.end(), [](const auto& A, const auto& B) {
        if ((A.first < 0) != (B.first < 0))
            return B.first < 0;
        return A.first < B.first;
    });
    std::vector<TBookmark> Out;
    for (const auto& K : Keyed)
        Out.push_back(K.second);
    FOrdered = Out;
    return Out;
}

TBookmark TBookmarkList::Items(int Index) const
{
    InOrder();
    return FOrdered->at(static_cast<size_t>(Index));
}

bool TBookmarkList::Contains(const TBookmark& Bookmark) const
{
    return std::find(FItems.begin(), FItems.end(), Bookmark) != FItems.end();
}

bool TBookmarkList::CurrentRowSelected() const
{
    TDataSet* D = FDataSet();
    return D && D->Active() && Contains(D->GetBookmark());
}

void TBookmarkList::SetCurrentRowSelected(bool Value)
{
    if (TDataSet* D = FDataSet(); D && D->Active())
        Select(D->GetBookmark(), Value);
}

void TBookmarkList::Select(const TBookmark& Bookmark, bool Value)
{
    if (!Bookmark.IsValid() || Contains(Bookmark) == Value)
        return;
    if (Value)
        FItems.push_back(Bookmark);
    else
        std::erase(FItems, Bookmark);
    Changed();
}

void TBookmarkList::Toggle(const TBookmark& Bookmark)
{
    Select(Bookmark, !Contains(Bookmark));
}

void TBookmarkList::Clear()
{
    if (FItems.empty())
        return;
    FItems.clear();
    Changed();
}

void TBookmarkList::Refresh()
{
    TDataSet* D = FDataSet();
    const size_t Before = FItems.size();
    std::erase_if(FItems, [&](const TBookmark& B) { return !D || !D->BookmarkValid(B); });
    if (FItems.size() != Before)
        Changed();
}

void TBookmarkList::Changed()
{
    FOrdered.reset();
    if (OnChange)
        OnChange();
}
