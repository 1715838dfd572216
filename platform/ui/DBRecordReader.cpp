#include "platform/ui/DBRecordReader.h"

#include "platform/db/DBDataSet.h"

#include <algorithm>

int TDataSetRows::Count(const TDataSet& DataSet)
{
    return DataSet.Active() ? DataSet.RecordCount() : 0;
}

int TDataSetRows::Current(const TDataSet& DataSet)
{
    if (!DataSet.Active())
        return -1;
    // RecNo is 0 while inserting and when there is no record.
    const int Pos = DataSet.RecNo() - 1;
    return Pos < DataSet.RecordCount() ? Pos : -1;
}

TBookmark TDataSetRows::BookmarkAt(const TDataSet& DataSet, int Pos)
{
    return DataSet.BookmarkAt(Pos + 1);
}

int TDataSetRows::PositionOf(const TDataSet& DataSet, const TBookmark& Bookmark)
{
    return DataSet.RecNoOf(Bookmark) - 1;
}

void TDataSetRows::Visit(TDataSet& DataSet, int First, int Count, const std::function<void(int)>& Fn)
{
    if (!DataSet.Active() || Count <= 0)
        return;
    const int Last = static_cast<int>(
        std::min<long long>(static_cast<long long>(First) + Count, TDataSetRows::Count(DataSet)));
    for (int P = std::max(First, 0); P < Last; ++P)
        DataSet.ReadRecord(P + 1, [&] { Fn(P); });
}

void TDataSetRows::MoveTo(TDataSet& DataSet, int Pos)
{
    if (!DataSet.Active() || Pos < 0 || Pos >= Count(DataSet))
        return;
    if (DataSet.State() == dsEdit || DataSet.State() == dsInsert) {
        const TBookmark Target = BookmarkAt(DataSet, Pos);
        DataSet.CheckBrowseMode();
        Pos = PositionOf(DataSet, Target);
        if (Pos < 0)
            return;
    }
    const int Now = Current(DataSet);
    if (Now >= 0 && Pos != Now)
        DataSet.MoveBy(Pos - Now);
}
