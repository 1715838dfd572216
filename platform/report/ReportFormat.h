#pragma once

#include "platform/db/DBTypes.h"
#include "platform/report/RegionalSettings.h"

#include <QVariant>

// The class library's formatting calls, taking their settings explicitly.
// Decimal digits are rounded half away from zero; in date pictures "m"
// right after "h" or "hh" prints minutes, and a time is rounded to whole
// milliseconds before it is split.
QString FormatFloat(const QString& Format, double Value, const TRegionalSettings& Settings);
// Money in the regional currency form with Digits decimals.
QString FormatCurrency(double Value, int Digits, const TRegionalSettings& Settings);
QString CurrToStr(double Value, const TRegionalSettings& Settings);  // the currency's decimals
QString FormatDateTime(const QString& Format, TDateTime Value, const TRegionalSettings& Settings);
QString FloatToStr(double Value, const TRegionalSettings& Settings);  // up to 15 significant digits
QString DateToStr(TDateTime Value, const TRegionalSettings& Settings);
QString TimeToStr(TDateTime Value, const TRegionalSettings& Settings);
// The short date, a blank and the long time; the time left out at midnight.
QString DateTimeToStr(TDateTime Value, const TRegionalSettings& Settings);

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
                    bool BlankWhenZero, const TRegionalSettings& Settings);
