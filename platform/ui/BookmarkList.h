#pragma once

#include "platform/db/DBTypes.h"

#include <functional>
#include <optional>
#include <vector>

class TDataSet;

// The selected rows of a grid, kept as bookmarks. Items come in the order
// of the data set's rows, whatever the order in which they were selected.
class TBookmarkList {
public:
    explicit TBookmarkList(std::function<TDataSet*()> DataSet);

    int Count() const { return static_cast<int>(FItems.size()); }
    // In the order of the rows.
    TBookmark Items(int Index) const;
    std::vector<TBookmark> InOrder() const;
    bool Contains(const TBookmark& Bookmark) const;
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool Value);
    void Toggle(const TBookmark& Bookmark);
    void Select(const TBookmark& Bookmark, bool Value);
    void Clear();
    // Drops the rows that are no longer in the data set.
    void Refresh();
    // The data set's rows changed (the order of the list is found anew).
    void DataSetChanged() { FOrdered.reset(); }

    std::function<void()> OnChange;

private:
    void Changed();

    std::function<TDataSet*()> FDataSet;
    std::vector<TBookmark> FItems;
    // The items in the order of the rows; deleting rows leaves that order.
    mutable std::optional<std::vector<TBookmark>> FOrdered;
};
