#pragma once

#include "platform/sys/DateTime.h"
#include "platform/sys/FormatSettings.h"

// The class library's formatting calls. Decimal digits are rounded half
// away from zero; in date pictures "m" right after "h" or "hh" prints
// minutes, and a time is rounded to whole milliseconds before it is split.
QString FormatFloat(const QString& Format, double Value, const TFormatSettings& Settings = FormatSettings);
// Money in the regional currency form with Digits decimals.
QString FormatCurrency(double Value, int Digits, const TFormatSettings& Settings = FormatSettings);
// The currency's own decimals.
QString CurrToStr(double Value, const TFormatSettings& Settings = FormatSettings);
// Up to 15 significant digits.
QString FloatToStr(double Value, const TFormatSettings& Settings = FormatSettings);
// Decimal places of a numeric picture's first section.
int FormatDecimals(const QString& Format);

QString FormatDateTime(const QString& Format, TDateTime Value,
                       const TFormatSettings& Settings = FormatSettings);
QString DateToStr(TDateTime Value, const TFormatSettings& Settings = FormatSettings);
QString TimeToStr(TDateTime Value, const TFormatSettings& Settings = FormatSettings);
// The short date, a blank and the long time; the time left out at midnight.
QString DateTimeToStr(TDateTime Value, const TFormatSettings& Settings = FormatSettings);
