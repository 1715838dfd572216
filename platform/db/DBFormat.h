#pragma once

#include "platform/db/DBTypes.h"
#include "platform/sys/SysFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

// Date-and-time values and the reading of texts the way the class library
// reads them, by FormatSettings.
TDateTime EncodeDate(int Year, int Month, int Day);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
TDateTime QDateTimeToDateTime(const QDateTime& Value);
TDateTime QDateToDateTime(const QDate& Value);
TDateTime QTimeToDateTime(const QTime& Value);
QDateTime DateTimeToQDateTime(TDateTime Value);
QDate DateTimeToQDate(TDateTime Value);
QTime DateTimeToQTime(TDateTime Value);
// The value to the millisecond, as it comes back from DateTimeToQDateTime,
// without making the QDateTime.
TDateTime RoundedDateTime(TDateTime Value);

// These raise EConvertError with the class library's texts:
// "'x' is not a valid integer value" and so on.
int StrToInt(const QString& Text);
double StrToFloat(const QString& Text);
TDateTime StrToDate(const QString& Text);
TDateTime StrToTime(const QString& Text);
TDateTime StrToDateTime(const QString& Text);
bool TryStrToDateTime(const QString& Text, TDateTime& Value);
