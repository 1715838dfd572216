#include "workspace/OrganizeList.h"

#include <algorithm>

TListWalk::TListWalk(TDataSet& DataSet) : FDetached(DataSet)
{
    if (!DataSet.IsEmpty())
        FBookmark = DataSet.GetBookmark();
    FCursor.emplace();
    FDataSet = &DataSet;
}

TListWalk::~TListWalk()
{
    FCursor.reset();
    if (FBookmark.IsValid() && FDataSet->BookmarkValid(FBookmark)) {
        try {
            FDataSet->GotoBookmark(FBookmark);
        } catch (...) {
            // The row went meanwhile: the list stays where the walk ended.
        }
    }
    FDataSet->FreeBookmark(FBookmark);
}

bool ListRowGone(TDataSet& DataSet)
{
    return DataSet.FieldByName(QStringLiteral("ClaimId")).IsNull();
}

std::optional<int> ShownClaimId(TDataSet& DataSet)
{
    if (!DataSet.Active() || DataSet.RecNo() < 1 || ListRowGone(DataSet))
        return std::nullopt;
    return DataSet.FieldByName(QStringLiteral("ClaimId")).AsInteger();
}

bool GotoClaim(TDataSet& DataSet, int ClaimId)
{
    // Counting takes in the writes of this and of other programs.
    if (DataSet.RecordCount() == 0)
        return false;
    if (ShownClaimId(DataSet) == ClaimId)
        return true;
    return DataSet.Locate(QStringLiteral("ClaimId"), ClaimId);
}

bool GotoSelectedClaim(TDataSet& DataSet, const TBookmark& Bookmark)
{
    if (DataSet.BookmarkValid(Bookmark)) {
        DataSet.GotoBookmark(Bookmark);
        return !ListRowGone(DataSet);
    }
    // The bookmark names the claim by its key as well.
    return Bookmark.Ident.size() == 1 && GotoClaim(DataSet, Bookmark.Ident.front().toInt());
}

std::vector<TBookmark> SelectedClaims(TDataSet& DataSet, const TBookmarkList& Selected)
{
    std::vector<TBookmark> Claims;
    for (const TBookmark& B : Selected.InOrder())
        if (GotoSelectedClaim(DataSet, B))
            Claims.push_back(DataSet.GetBookmark());
    std::stable_sort(Claims.begin(), Claims.end(), [&](const TBookmark& A, const TBookmark& B) {
        return DataSet.RecNoOf(A) < DataSet.RecNoOf(B);
    });
    return Claims;
}
