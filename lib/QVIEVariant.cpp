#include "lib/QVIEVariant.h"

#include "lib/QVClass.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <limits>

namespace {

QString VariantTypeName(const QVariant& Value)
{
    if (!Value.isValid() || Value.isNull())
        return QStringLiteral("Null");
    switch (Value.typeId()) {
    case QMetaType::QString: return QStringLiteral("String");
    case QMetaType::Bool: return QStringLiteral("Boolean");
    case QMetaType::Double:
    case QMetaType::Float: return QStringLiteral("Double");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::UShort: return QStringLiteral("Integer");
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QStringLiteral("Int64");
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return QStringLiteral("Date");
    default: return QString::fromLatin1(Value.typeName());
    }
}

[[noreturn]] void CannotConvert(const QVariant& Value, const char* Into)
{
    throw Exception(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                        .arg(VariantTypeName(Value), QLatin1String(Into)));
}

bool IsNullVariant(const QVariant& Value)
{
    return !Value.isValid() || Value.isNull();
}

qint32 RoundToInt32(double Number, const QVariant& Value)
{
    if (!std::isfinite(Number) || Number < -2147483648.5 || Number > 2147483647.5)
        CannotConvert(Value, "Integer");
    const double Rounded = std::nearbyint(Number);
    if (Rounded < std::numeric_limits<qint32>::min() || Rounded > std::numeric_limits<qint32>::max())
        CannotConvert(Value, "Integer");
    return static_cast<qint32>(Rounded);
}

// An OLE Automation date: days since 30 December 1899, local time; before
// that day the fraction still counts forward from midnight.
double OleDate(const QDate& Date, const QTime& Time)
{
    const double Days = static_cast<double>(QDate(1899, 12, 30).daysTo(Date));
    const double Fraction = Time.isValid() ? Time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    return Days >= 0 ? Days + Fraction : Days - Fraction;
}

}  // namespace

QString VariantToText(const QVariant& Value)
{
    if (IsNullVariant(Value) || !Value.canConvert<QString>())
        CannotConvert(Value, "String");
    return Value.toString();
}

qint32 VariantToInt32(const QVariant& Value)
{
    if (IsNullVariant(Value))
        CannotConvert(Value, "Integer");
    bool Ok = false;
    switch (Value.typeId()) {
    case QMetaType::Bool: return Value.toBool() ? -1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: return RoundToInt32(Value.toDouble(), Value);
    case QMetaType::QString: {
        const QString Text = Value.toString().trimmed();
        const qint32 Number = Text.toInt(&Ok);
        if (Ok)
            return Number;
        const double Real = Text.toDouble(&Ok);
        if (Ok)
            return RoundToInt32(Real, Value);
        CannotConvert(Value, "Integer");
    }
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        // read as signed, a large unsigned number would wrap round
        const qulonglong Number = Value.toULongLong(&Ok);
        if (!Ok || Number > qulonglong(std::numeric_limits<qint32>::max()))
            CannotConvert(Value, "Integer");
        return static_cast<qint32>(Number);
    }
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const qlonglong Number = Value.toLongLong(&Ok);
        if (!Ok || Number < std::numeric_limits<qint32>::min() || Number > std::numeric_limits<qint32>::max())
            CannotConvert(Value, "Integer");
        return static_cast<qint32>(Number);
    }
    default: CannotConvert(Value, "Integer");
    }
}

double VariantToDouble(const QVariant& Value)
{
    if (IsNullVariant(Value))
        CannotConvert(Value, "Double");
    bool Ok = false;
    switch (Value.typeId()) {
    case QMetaType::Bool: return Value.toBool() ? -1.0 : 0.0;
    case QMetaType::QDateTime: {
        const QDateTime Local = Value.toDateTime().toLocalTime();
        return OleDate(Local.date(), Local.time());
    }
    case QMetaType::QDate: return OleDate(Value.toDate(), QTime());
    case QMetaType::QTime: return Value.toTime().msecsSinceStartOfDay() / 86400000.0;
    case QMetaType::QString: {
        const double Number = Value.toString().trimmed().toDouble(&Ok);
        if (!Ok)
            CannotConvert(Value, "Double");
        return Number;
    }
    default: {
        const double Number = Value.toDouble(&Ok);
        if (!Ok)
            CannotConvert(Value, "Double");
        return Number;
    }
    }
}
