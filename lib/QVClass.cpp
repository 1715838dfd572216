#include "lib/QVClass.h"

TObjectList::~TObjectList()
{
    Clear();
}

void TObjectList::Clear()
{
    if (OwnsObjects) {
        for (TObject* Item : List)
            delete Item;
    }
    List.clear();
}

TObject* TObjectList::Get(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return List[static_cast<size_t>(Index)];
}

int TObjectList::Add(TObject* Item)
{
    List.push_back(Item);
    return Count() - 1;
}
