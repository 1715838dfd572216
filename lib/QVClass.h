#pragma once

#include "platform/sys/Exception.h"

#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

// A list that frees its items when it owns them (the default).
class TObjectList : public TObject {
public:
    TObjectList() = default;
    ~TObjectList() override;
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;

    // Frees every item when the list owns them, then empties the list.
    void Clear();
    // Raises "List index out of bounds (n)" for an index outside the list.
    TObject* Get(int Index) const;
    // Takes the item (and, when owning, its ownership); returns its index.
    // When the list cannot grow, it raises and the caller keeps the item.
    int Add(TObject* Item);
    int Count() const { return static_cast<int>(List.size()); }

    bool OwnsObjects = true;

private:
    std::vector<TObject*> List;
};
