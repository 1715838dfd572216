#pragma once

#include "platform/db/DBTypes.h"

#include <QVariantList>
#include <vector>

class TTable;

// The definition of one table as start-up creates and upgrades it.
struct TAppFieldDefinition {
    const char* Name;
    TFieldType Type;
    int Size;
    bool Required;
};

struct TAppIndexDefinition {
    const char* Name;  // empty: the primary index
    const char* Fields;
    TIndexOptions Options;
};

struct TAppTableDefinition {
    const char* TableName;
    std::vector<TAppFieldDefinition> Fields;
    std::vector<TAppIndexDefinition> Indexes;
    int Threshold;  // restructured below this stored version; 0: never
    std::vector<QVariantList> DefaultRows;  // values in field order; a missing value stays empty
};

// The definition of a table by name (case ignored); nullptr for none.
const TAppTableDefinition* AppTableDefinition(const QString& TableName);
// Fills the table component's field and index definitions from Def.
void ApplyTableDefinition(const TAppTableDefinition& Def, TTable& Table);

// Makes the table's search indexes where missing: indexes that only speed
// up the program's own questions (the organizer's status-due alarm) and are
// none of the table's declared indexes. A file that cannot take one (read
// only, locked) is used without it.
void AddSearchIndexes(TTable& Table);

// The six claim tables in the order every whole-claim operation uses.
const QStringList& ClaimTableNames();
