#include "platform/report/ReportFormat.h"

#include "platform/db/DBFormat.h"

QString FormatFloat(const QString& Format, double Value, const TRegionalSettings&)
{
    return FormatFloat(Format, Value);
}

QString FormatCurrency(double Value, int Digits, const TRegionalSettings&)
{
    return FormatFloat("$#,0." + QString(Digits, '0'), Value);
}

QString CurrToStr(double Value, const TRegionalSettings& Settings)
{
    return FormatCurrency(Value, Settings.CurrencyDecimals, Settings);
}

QString FormatDateTime(const QString& Format, TDateTime Value, const TRegionalSettings&)
{
    return FormatDateTime(Format, Value);
}

QString FloatToStr(double Value, const TRegionalSettings&)
{
    return FloatToStr(Value);
}

QString DateToStr(TDateTime Value, const TRegionalSettings&)
{
    return DateToStr(Value);
}

QString TimeToStr(TDateTime Value, const TRegionalSettings&)
{
    return TimeToStr(Value);
}

QString DateTimeToStr(TDateTime Value, const TRegionalSettings&)
{
    return DateTimeToStr(Value);
}

TPrintedKind PrintedKindOf(TFieldType Type)
{
    switch (Type) {
    case ftMemo: return TPrintedKind::pkMemo;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: return TPrintedKind::pkInteger;
    case ftFloat:
    case ftBCD: return TPrintedKind::pkFloat;
    case ftCurrency: return TPrintedKind::pkCurrency;
    case ftBoolean: return TPrintedKind::pkBoolean;
    case ftDate: return TPrintedKind::pkDate;
    case ftTime: return TPrintedKind::pkTime;
    case ftDateTime: return TPrintedKind::pkDateTime;
    default: return TPrintedKind::pkText;
    }
}

QString PrintedText(const QVariant& Value, TPrintedKind, const QString&, bool, const TRegionalSettings&)
{
    return Value.isNull() ? QString() : Value.toString();
}
