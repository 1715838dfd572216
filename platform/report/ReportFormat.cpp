#include "platform/report/ReportFormat.h"

#include "platform/db/DBFormat.h"

#include <QDateTime>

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

namespace {

TDateTime ToDateTime(const QVariant& V)
{
    switch (V.typeId()) {
    case QMetaType::QDateTime: return QDateTimeToDateTime(V.toDateTime());
    case QMetaType::QDate: return QDateToDateTime(V.toDate());
    case QMetaType::QTime: return QTimeToDateTime(V.toTime());
    default: return V.toDouble();
    }
}

}  // namespace

QString PrintedText(const QVariant& Value, TPrintedKind Kind, const QString& DisplayFormat,
                    bool BlankWhenZero, const TFormatSettings& S)
{
    if (Value.isNull() || !Value.isValid())
        return QString();
    switch (Kind) {
    case TPrintedKind::pkText:
    case TPrintedKind::pkMemo: return Value.toString();
    case TPrintedKind::pkBoolean: {
        const bool B = Value.toBool();
        if (DisplayFormat.isEmpty())
            return B ? "True" : "False";
        const QStringList Parts = DisplayFormat.split(';');
        return B ? Parts.value(0) : Parts.value(1);
    }
    case TPrintedKind::pkCurrency:
    case TPrintedKind::pkFloat:
    case TPrintedKind::pkInteger: {
        const double X = Value.toDouble();
        if (BlankWhenZero && X == 0)
            return QString();
        if (DisplayFormat.contains('$'))
            return FormatCurrency(X, FormatDecimals(DisplayFormat), S);
        if (!DisplayFormat.isEmpty())
            return FormatFloat(DisplayFormat, X, S);
        if (Kind == TPrintedKind::pkCurrency)
            return CurrToStr(X, S);
        if (Kind == TPrintedKind::pkInteger)
            return QString::number(Value.toLongLong());
        return FloatToStr(X, S);
    }
    case TPrintedKind::pkDate:
    case TPrintedKind::pkTime:
    case TPrintedKind::pkDateTime: {
        const TDateTime D = ToDateTime(Value);
        if (BlankWhenZero && D == 0)
            return QString();
        if (!DisplayFormat.isEmpty())
            return FormatDateTime(DisplayFormat, D, S);
        if (Kind == TPrintedKind::pkDate)
            return DateToStr(D, S);
        if (Kind == TPrintedKind::pkTime)
            return TimeToStr(D, S);
        return DateTimeToStr(D, S);
    }
    }
    return Value.toString();
}
