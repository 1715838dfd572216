#include "platform/ui/DBRecordReader.h"

#include "platform/db/DBDataSet.h"

#include <algorithm>

namespace {

// Reaches the data set's record operations, which it keeps for its
// subclasses; never instantiated.
struct TRowAccess : TDataSet
{
    static int Count(const TDataSet &D) { return (D.*(&TRowAccess::InternalRecordCount))(); }
    static int Pos(const TDataSet &D) { return (D.*(&TRowAccess::CurrentPos))(); }
    static qint64 Key(const TDataSet &D, int Pos) { return (D.*(&TRowAccess::InternalKey))(Pos); }
    static int Find(const TDataSet &D, qint64 Key) { return (D.*(&TRowAccess::InternalFindKey))(Key); }

    static void Visit(TDataSet &D, int First, int N, const std::function<void(int)> &Fn)
    {
        TRecord &Buf = (D.*(&TRowAccess::Buffer))();
        const TRecord Saved = Buf;
        const int SavedPos = Pos(D);
        struct TRestore
        {
            TDataSet &D;
            TRecord &Buf;
            const TRecord &Saved;
            int Pos;
            ~TRestore()
            {
                (D.*(&TRowAccess::SetCurrentPos))(Pos);
                Buf = Saved;
            }
        } Restore{D, Buf, Saved, SavedPos};
        const int Last = std::min(First + N, Count(D));
        for (int P = std::max(First, 0); P < Last; ++P) {
            (D.*(&TRowAccess::SetCurrentPos))(P);
            (D.*(&TRowAccess::LoadCurrent))();
            Fn(P);
        }
    }
};

} // namespace

int TDataSetRows::Count(const TDataSet &DataSet)
{
    return DataSet.Active() ? TRowAccess::Count(DataSet) : 0;
}

int TDataSetRows::Current(const TDataSet &DataSet)
{
    if (!DataSet.Active())
        return -1;
    const int Pos = TRowAccess::Pos(DataSet);
    return Pos >= 0 && Pos < TRowAccess::Count(DataSet) ? Pos : -1;
}

TBookmark TDataSetRows::BookmarkAt(const TDataSet &DataSet, int Pos)
{
    if (Pos < 0 || Pos >= Count(DataSet))
        return {};
    return {TRowAccess::Key(DataSet, Pos)};
}

int TDataSetRows::PositionOf(const TDataSet &DataSet, const TBookmark &Bookmark)
{
    if (!Bookmark.IsValid() || !DataSet.Active())
        return -1;
    return TRowAccess::Find(DataSet, Bookmark.Key);
}

void TDataSetRows::Visit(TDataSet &DataSet, int First, int Count, const std::function<void(int)> &Fn)
{
    if (!DataSet.Active() || Count <= 0)
        return;
    TRowAccess::Visit(DataSet, First, Count, Fn);
}

void TDataSetRows::MoveTo(TDataSet &DataSet, int Pos)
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
