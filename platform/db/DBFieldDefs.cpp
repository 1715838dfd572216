#include "platform/db/DBFieldDefs.h"

namespace {

// Definitions are found by name whatever its case; -1 / nullptr when none.
template <class TDef> int IndexByName(const std::vector<TDef>& Items, const QString& Name)
{
    for (size_t I = 0; I < Items.size(); ++I)
        if (Items[I].Name.compare(Name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(I);
    return -1;
}

template <class TDef> const TDef* FindByName(const std::vector<TDef>& Items, const QString& Name)
{
    const int I = IndexByName(Items, Name);
    return I < 0 ? nullptr : &Items[static_cast<size_t>(I)];
}

}  // namespace

TFieldDef& TFieldDefs::Add(const QString& Name, TFieldType DataType, int Size, bool Required)
{
    TFieldDef Def;
    Def.Name = Name;
    Def.DataType = DataType;
    Def.Size = Size;
    Def.Required = Required;
    Def.FieldNo = Count() + 1;
    FItems.push_back(Def);
    return FItems.back();
}

int TFieldDefs::IndexOf(const QString& Name) const
{
    return IndexByName(FItems, Name);
}

const TFieldDef* TFieldDefs::Find(const QString& Name) const
{
    return FindByName(FItems, Name);
}

TIndexDef& TIndexDefs::Add(const QString& Name, const QString& Fields, TIndexOptions Options)
{
    TIndexDef Def;
    Def.Name = Name;
    Def.Fields = Fields;
    Def.Options = Options;
    FItems.push_back(Def);
    return FItems.back();
}

int TIndexDefs::IndexOf(const QString& Name) const
{
    return IndexByName(FItems, Name);
}

const TIndexDef* TIndexDefs::Find(const QString& Name) const
{
    return FindByName(FItems, Name);
}

const TIndexDef* TIndexDefs::FindPrimary() const
{
    for (const TIndexDef& Def : FItems)
        if (Def.Options & ixPrimary)
            return &Def;
    return nullptr;
}

const TIndexDef* TIndexDefs::FindByFields(const QString& Fields) const
{
    const QStringList Wanted = SplitFieldNames(Fields);
    for (const TIndexDef& Def : FItems) {
        const QStringList Have = SplitFieldNames(Def.Fields);
        if (Have.size() != Wanted.size())
            continue;
        bool Same = true;
        for (int I = 0; I < Have.size() && Same; ++I)
            Same = Have[I].compare(Wanted[I], Qt::CaseInsensitive) == 0;
        if (Same)
            return &Def;
    }
    return nullptr;
}
