#pragma once

#include "platform/db/DBDataSet.h"
#include "platform/ui/BookmarkList.h"
#include "platform/ui/Cursor.h"

#include <optional>
#include <vector>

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

// The claim of the current row as the list shows it, read before anything
// takes in other programs' writes (which may put another row in its place).
std::optional<int> ShownClaimId(TDataSet& DataSet);

// Goes to the claim of that id, taking in what was written since the list
// was read; false when it is gone.
bool GotoClaim(TDataSet& DataSet, int ClaimId);

// Goes to a selected row. A claim saved again since it was selected (its
// row written anew) is found by its id; false when the claim is gone.
bool GotoSelectedClaim(TDataSet& DataSet, const TBookmark& Bookmark);

// The selected claims in the order of the list, a claim saved again since
// it was selected in its place there; the claims gone are left out. Moves
// the current row.
std::vector<TBookmark> SelectedClaims(TDataSet& DataSet, const TBookmarkList& Selected);
