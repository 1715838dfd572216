#include "workspace/OrganizeList.h"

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
