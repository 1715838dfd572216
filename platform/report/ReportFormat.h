#pragma once

#include "platform/db/DBTypes.h"
#include "platform/sys/SysFormat.h"

#include <QVariant>

// What kind of value a printed field holds.
enum class TPrintedKind {
    pkText,
    pkMemo,
    pkInteger,
    pkFloat,
    pkCurrency,
    pkBoolean,
    pkDate,
    pkTime,
    pkDateTime
};

TPrintedKind PrintedKindOf(TFieldType Type);

// The printed text of a data item: Value (a null QVariant for Null) of a
// field of the kind, under the item's display format and BlankWhenZero.
// Date-and-time values come as TDateTime numbers, QDate, QTime or QDateTime.
QString PrintedText(const QVariant& Value, TPrintedKind Kind, const QString& DisplayFormat,
                    bool BlankWhenZero, const TFormatSettings& Settings);
