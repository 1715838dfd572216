#include "platform/db/DBFieldDefs.h"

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
    for (int I = 0; I < Count(); ++I)
        if (FItems[static_cast<size_t>(I)].Name.compare(Name, Qt::CaseInsensitive) == 0)
            return I;
    return -1;
}

const TFieldDef* TFieldDefs::Find(const QString& Name) const
{
    const int I = IndexOf(Name);
    return I < 0 ? nullptr : &FItems[static_cast<size_t>(I)];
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
    for (int I = 0; I < Count(); ++I)
        if (FItems[static_cast<size_t>(I)].Name.compare(Name, Qt::CaseInsensitive) == 0)
            return I;
    return -1;
}

const TIndexDef* TIndexDefs::Find(const QString& Name) const
{
    const int I = IndexOf(Name);
    return I < 0 ? nullptr : &FItems[static_cast<size_t>(I)];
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
