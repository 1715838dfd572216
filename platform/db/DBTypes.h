#pragma once

#include "platform/sys/DateTime.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

// The class library's field types; the numbers are the type codes that tables,
// queries and exchange files report.
enum TFieldType : int {
    ftUnknown = 0,
    ftString = 1,
    ftSmallint = 2,
    ftInteger = 3,
    ftWord = 4,
    ftBoolean = 5,
    ftFloat = 6,
    ftCurrency = 7,
    ftBCD = 8,
    ftDate = 9,
    ftTime = 10,
    ftDateTime = 11,
    ftBytes = 12,
    ftVarBytes = 13,
    ftAutoInc = 14,
    ftBlob = 15,
    ftMemo = 16,
    ftGraphic = 17,
};

bool IsBlobType(TFieldType Type);  // Blob, Memo, Graphic
QString FieldTypeName(TFieldType Type);
// Numbers and money, which controls and grids show right-aligned.
bool IsNumericFieldType(TFieldType Type);

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields };
using enum TDataSetState;

enum class TFieldKind { fkData, fkCalculated, fkLookup };
using enum TFieldKind;

// Notifications a data set sends to its data sources and their links.
enum class TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
    deFocusControl,
};
using enum TDataEvent;

// Locate options (bit set).
enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

// Index options (bit set).
enum TIndexOption : unsigned {
    ixPrimary = 1,
    ixUnique = 2,
    ixDescending = 4,
    ixCaseInsensitive = 8,
};
using TIndexOptions = unsigned;

// A bookmark names one record of one data set; invalid when Key < 0. Ident
// holds the record's key values where the data set has a key, so that a
// bookmark never finds another record under a reused Key.
struct TBookmark {
    qint64 Key = -1;
    QVariantList Ident;
    bool IsValid() const { return Key >= 0; }
    bool operator==(const TBookmark&) const = default;
};

// Field name lists are separated by semicolons ("ClaimId;ContactId").
QStringList SplitFieldNames(const QString& Names);
