#pragma once

#include "platform/db/DBTypes.h"

#include <functional>

class TDataSet;

// What a grid needs beyond the data set's public cursor: the records by
// position, read without moving the cursor and without any event, so that
// painting the rows that are not current neither posts an edit nor runs
// scroll handlers. Positions are 0-based in the data set's order; the
// record being inserted is not among them.
class TDataSetRows {
public:
    static int Count(const TDataSet& DataSet);
    // The current record's position; -1 when there is none and while
    // inserting.
    static int Current(const TDataSet& DataSet);
    static TBookmark BookmarkAt(const TDataSet& DataSet, int Pos);
    // -1 when the record is not (or no longer) in the data set.
    static int PositionOf(const TDataSet& DataSet, const TBookmark& Bookmark);
    // Shows the records First .. First + Count - 1 in turn in the data
    // set's fields (calculated and look-up fields included) and calls Visit
    // for each; afterwards the fields show what they showed before, edits
    // in progress included, also when Visit or a read throws. Visit only
    // reads fields.
    static void Visit(TDataSet& DataSet, int First, int Count, const std::function<void(int Pos)>& Visit);
    // Makes record Pos current, as a click on its row does: a record being
    // edited or inserted is posted first (the target found again by its
    // bookmark), then the cursor moves.
    static void MoveTo(TDataSet& DataSet, int Pos);
};
