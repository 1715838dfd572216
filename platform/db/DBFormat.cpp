#include "platform/db/DBFormat.h"

#include "platform/db/DBError.h"

#include <QRegularExpression>
#include <cmath>

namespace {

const QDate DayZero(1899, 12, 30);
constexpr double MSecsPerDay = 86400000.0;

QString Quote(const QString& Text)
{
    return "'" + Text + "'";
}

}  // namespace

TDateTime EncodeDate(int Year, int Month, int Day)
{
    const QDate D(Year, Month, Day);
    if (!D.isValid())
        throw EConvertError("Invalid argument to date encode");
    return static_cast<double>(DayZero.daysTo(D));
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec)
{
    if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999)
        throw EConvertError("Invalid argument to time encode");
    return ((Hour * 60 + Min) * 60 + Sec) * 1000.0 / MSecsPerDay + MSec / MSecsPerDay;
}

TDateTime QDateToDateTime(const QDate& Value)
{
    return static_cast<double>(DayZero.daysTo(Value));
}

TDateTime QTimeToDateTime(const QTime& Value)
{
    return Value.msecsSinceStartOfDay() / MSecsPerDay;
}

TDateTime QDateTimeToDateTime(const QDateTime& Value)
{
    // A local value is taken as it stands: converting it would only ask the
    // time-zone database for the date and time it already holds.
    const QDateTime Local = Value.timeSpec() == Qt::LocalTime ? Value : Value.toLocalTime();
    const double Days = QDateToDateTime(Local.date());
    const double Frac = QTimeToDateTime(Local.time());
    return Days < 0 ? Days - Frac : Days + Frac;
}

QDate DateTimeToQDate(TDateTime Value)
{
    return DayZero.addDays(static_cast<qint64>(std::trunc(Value)));
}

QTime DateTimeToQTime(TDateTime Value)
{
    double Frac = std::fabs(Value - std::trunc(Value));
    qint64 MSecs = std::llround(Frac * MSecsPerDay);
    if (MSecs >= 86400000)
        MSecs = 86399999;
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(MSecs));
}

namespace {

// The wall-clock date and time of a value, by arithmetic alone: a local
// QDateTime would consult the time-zone database for every value printed.
// A fraction that rounds up to the next day moves the date on.
void SplitDateTime(TDateTime Value, QDate& Date, QTime& Time)
{
    double Frac = std::fabs(Value - std::trunc(Value));
    qint64 MSecs = std::llround(Frac * MSecsPerDay);
    Date = DateTimeToQDate(Value);
    if (MSecs >= 86400000) {
        MSecs -= 86400000;
        Date = Date.addDays(Value < 0 ? -1 : 1);
    }
    Time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(MSecs));
}

}  // namespace

TDateTime RoundedDateTime(TDateTime Value)
{
    QDate Date;
    QTime Time;
    SplitDateTime(Value, Date, Time);
    const double Days = QDateToDateTime(Date);
    const double Frac = QTimeToDateTime(Time);
    return Days < 0 ? Days - Frac : Days + Frac;
}

QDateTime DateTimeToQDateTime(TDateTime Value)
{
    QDate Date;
    QTime Time;
    SplitDateTime(Value, Date, Time);
    return QDateTime(Date, Time);
}

int StrToInt(const QString& Text)
{
    bool Ok = false;
    const QString T = Text.trimmed();
    int V = T.startsWith('$') ? T.mid(1).toInt(&Ok, 16) : T.toInt(&Ok, 10);
    if (!Ok)
        throw EConvertError(Quote(Text) + " is not a valid integer value");
    return V;
}

double StrToFloat(const QString& Text)
{
    QString T = Text.trimmed();
    // Digits grouped as a picture with thousands prints them: the separators
    // go where the grouping is plain (two of them, one before the decimal
    // separator, or a separator no decimal point is written with). A lone dot
    // or comma between digits keeps its old reading, since texts stored with
    // either for the decimal point rely on it.
    const QChar Dec = FormatSettings.DecimalSeparator, Sep = FormatSettings.ThousandSeparator;
    if (Sep != Dec && T.contains(Sep)) {
        const QString S = QRegularExpression::escape(QString(Sep));
        const QRegularExpression Grouped("^([+-]?\\d{1,3}(?:" + S + "\\d{3})+)([^" + S + "]*)$");
        const auto M = Grouped.match(T);
        const QString Rest = M.hasMatch() ? M.captured(2) : QString();
        const bool Plain = M.captured(1).count(Sep) > 1 || Rest.startsWith(Dec) || (Sep != '.' && Sep != ',');
        if (M.hasMatch() && Plain && (Rest.isEmpty() || !Rest.at(0).isDigit()))
            T = M.captured(1).remove(Sep) + Rest;
    }
    if (FormatSettings.DecimalSeparator != '.')
        T.replace(FormatSettings.DecimalSeparator, '.');
    bool Ok = false;
    const double V = T.toDouble(&Ok);
    if (!Ok || !std::isfinite(V))
        throw EConvertError(Quote(Text) + " is not a valid floating point value");
    return V;
}

namespace {

// Date text in the order of ShortDateFormat's fields.
bool ParseDate(const QString& Text, TDateTime& Value)
{
    static const QRegularExpression Numbers("^\\s*(\\d+)\\D+(\\d+)(?:\\D+(\\d+))?\\s*$");
    const auto M = Numbers.match(Text);
    if (!M.hasMatch())
        return false;
    QString Order;
    for (QChar C : FormatSettings.ShortDateFormat.toLower())
        if ((C == 'm' || C == 'd' || C == 'y') && !Order.contains(C))
            Order += C;
    if (Order.size() != 3)
        Order = "mdy";
    int Parts[3] = {M.captured(1).toInt(), M.captured(2).toInt(),
                    M.captured(3).isEmpty() ? -1 : M.captured(3).toInt()};
    int Year = QDate::currentDate().year(), Month = 0, Day = 0;
    int Index = 0;
    for (QChar C : Order) {
        if (C == 'y' && Parts[2] < 0 && Index == 2)
            break;
        const int V = Parts[Index++];
        if (C == 'y') {
            Year = V;
            if (M.captured(Index).size() <= 2)
                Year += V < 50 ? 2000 : 1900;
        } else if (C == 'm') {
            Month = V;
        } else {
            Day = V;
        }
    }
    const QDate D(Year, Month, Day);
    if (!D.isValid())
        return false;
    Value = QDateToDateTime(D);
    return true;
}

bool ParseTime(const QString& Text, TDateTime& Value)
{
    static const QRegularExpression Re(
        "^\\s*(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2}))?(?:\\.(\\d{1,3}))?\\s*([AaPp][Mm]?)?\\s*$");
    const auto M = Re.match(Text);
    if (!M.hasMatch() || (M.captured(2).isEmpty() && M.captured(5).isEmpty()))
        return false;
    int H = M.captured(1).toInt();
    const int N = M.captured(2).toInt(), S = M.captured(3).toInt(), Z = M.captured(4).toInt();
    const QString AmPm = M.captured(5).toUpper();
    if (!AmPm.isEmpty()) {
        if (H < 1 || H > 12)
            return false;
        if (AmPm.startsWith('P') && H < 12)
            H += 12;
        if (AmPm.startsWith('A') && H == 12)
            H = 0;
    }
    if (H > 23 || N > 59 || S > 59)
        return false;
    Value = EncodeTime(H, N, S, Z);
    return true;
}

}  // namespace

TDateTime StrToDate(const QString& Text)
{
    TDateTime V = 0;
    if (!ParseDate(Text, V))
        throw EConvertError(Quote(Text) + " is not a valid date");
    return V;
}

TDateTime StrToTime(const QString& Text)
{
    TDateTime V = 0;
    if (!ParseTime(Text, V))
        throw EConvertError(Quote(Text) + " is not a valid time");
    return V;
}

bool TryStrToDateTime(const QString& Text, TDateTime& Value)
{
    const QString T = Text.trimmed();
    TDateTime D = 0, Tm = 0;
    const int Space = static_cast<int>(T.indexOf(' '));
    if (Space < 0) {
        if (ParseDate(T, D)) {
            Value = D;
            return true;
        }
        if (ParseTime(T, Tm)) {
            Value = Tm;
            return true;
        }
        return false;
    }
    if (!ParseDate(T.left(Space), D) || !ParseTime(T.mid(Space + 1), Tm))
        return false;
    Value = D < 0 ? D - Tm : D + Tm;
    return true;
}

TDateTime StrToDateTime(const QString& Text)
{
    TDateTime V = 0;
    if (!TryStrToDateTime(Text, V))
        throw EConvertError(Quote(Text) + " is not a valid date and time");
    return V;
}
