#pragma once

#include "platform/db/DBTypes.h"

#include <vector>

// A table's declared fields and indexes: what CreateTable and a restructure
// build, and what an open or updated table reports.
struct TFieldDef {
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    int Precision = 0;
    bool Required = false;
    int FieldNo = 0;  // 1-based position in the list
};

class TFieldDefs {
public:
    void Clear() { FItems.clear(); }
    TFieldDef& Add(const QString& Name, TFieldType DataType, int Size = 0, bool Required = false);
    int Count() const { return static_cast<int>(FItems.size()); }
    const TFieldDef& Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TFieldDef& Items(int Index) { return FItems.at(static_cast<size_t>(Index)); }
    const TFieldDef& operator[](int Index) const { return Items(Index); }
    int IndexOf(const QString& Name) const;  // case ignored; -1 when missing
    const TFieldDef* Find(const QString& Name) const;
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<TFieldDef> FItems;
};

struct TIndexDef {
    QString Name;  // empty for the primary index
    QString Fields;  // "ClaimId;ContactId"
    TIndexOptions Options = 0;
    QString DescFields;
};

class TIndexDefs {
public:
    void Clear() { FItems.clear(); }
    TIndexDef& Add(const QString& Name, const QString& Fields, TIndexOptions Options = 0);
    int Count() const { return static_cast<int>(FItems.size()); }
    const TIndexDef& Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    const TIndexDef& operator[](int Index) const { return Items(Index); }
    int IndexOf(const QString& Name) const;  // case ignored; -1 when missing
    const TIndexDef* Find(const QString& Name) const;
    const TIndexDef* FindPrimary() const;
    // The index whose fields are these (in this order), case ignored.
    const TIndexDef* FindByFields(const QString& Fields) const;
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<TIndexDef> FItems;
};
