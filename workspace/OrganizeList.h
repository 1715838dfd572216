#pragma once

#include "platform/db/DBDataSet.h"
#include "platform/ui/Cursor.h"

#include <optional>

// The organizer's commands that walk rows of the list: the list's controls
// detached meanwhile, so the grid is not repainted for each row.
class TControlsDetached {
public:
    explicit TControlsDetached(TDataSet& DataSet) : FDataSet(DataSet) { FDataSet.DisableControls(); }
    ~TControlsDetached() { FDataSet.EnableControls(); }
    TControlsDetached(const TControlsDetached&) = delete;
    TControlsDetached& operator=(const TControlsDetached&) = delete;

private:
    TDataSet& FDataSet;
};

// A walk over the list: controls detached, the current row bookmarked and
// the hourglass shown; on every way out the cursor is restored, the list
// returns to the bookmarked row (when it is still there) and the controls
// are attached again.
class TListWalk {
public:
    explicit TListWalk(TDataSet& DataSet);
    ~TListWalk();
    TListWalk(const TListWalk&) = delete;
    TListWalk& operator=(const TListWalk&) = delete;

private:
    TControlsDetached FDetached;
    TDataSet* FDataSet = nullptr;
    TBookmark FBookmark;
    std::optional<TCursorGuard> FCursor;
};

// Whether the list's current row has gone from the table since the list
// was read (a row fetched by key that is no longer there reads empty).
bool ListRowGone(TDataSet& DataSet);
