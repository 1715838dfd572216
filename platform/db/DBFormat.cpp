#include "platform/db/DBFormat.h"

#include "platform/db/DBError.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

TFormatSettings FormatSettings;

namespace {

const QDate DayZero(1899, 12, 30);
constexpr double MSecsPerDay = 86400000.0;

QString Quote(const QString& Text)
{
    return "'" + Text + "'";
}

// Strips quoted literals of a format section into plain text.
QString Literal(const QString& Text)
{
    QString Out;
    QChar Quote;
    for (QChar C : Text) {
        if (!Quote.isNull()) {
            if (C == Quote)
                Quote = QChar();
            else
                Out += C;
        } else if (C == '\'' || C == '"') {
            Quote = C;
        } else {
            Out += C;
        }
    }
    return Out;
}

QString FormatSection(const QString& Section, double Value, bool Signed)
{
    // The number part runs from the first to the last placeholder outside quotes.
    int First = -1, Last = -1;
    QChar Q;
    for (int I = 0; I < Section.size(); ++I) {
        const QChar C = Section[I];
        if (!Q.isNull()) {
            if (C == Q)
                Q = QChar();
            continue;
        }
        if (C == '\'' || C == '"') {
            Q = C;
            continue;
        }
        if (C == '0' || C == '#' || C == '.' || C == ',') {
            if (First < 0)
                First = I;
            Last = I;
        }
    }
    if (First < 0)
        return Literal(Section);
    const QString Prefix = Literal(Section.left(First));
    const QString Suffix = Literal(Section.mid(Last + 1));
    const QString Body = Section.mid(First, Last - First + 1);
    const int Dot = Body.indexOf('.');
    const QString IntPart = Dot < 0 ? Body : Body.left(Dot);
    const QString FracPart = Dot < 0 ? QString() : Body.mid(Dot + 1);
    const bool Thousands = IntPart.contains(',');
    const int MinInt = static_cast<int>(IntPart.count('0'));
    const int MinFrac = static_cast<int>(FracPart.count('0'));
    const int MaxFrac = MinFrac + static_cast<int>(FracPart.count('#'));

    const double Abs = std::fabs(Value);
    QString Digits = QString::number(Abs, 'f', MaxFrac);
    QString Int = Digits, Frac;
    if (const int P = Digits.indexOf('.'); P >= 0) {
        Int = Digits.left(P);
        Frac = Digits.mid(P + 1);
    }
    while (Frac.size() > MinFrac && Frac.endsWith('0'))
        Frac.chop(1);
    if (Int == "0" && MinInt == 0)
        Int.clear();
    while (Int.size() < MinInt)
        Int.prepend('0');
    if (Thousands) {
        for (int I = static_cast<int>(Int.size()) - 3; I > 0; I -= 3)
            Int.insert(I, FormatSettings.ThousandSeparator);
    }
    QString Number = Int;
    if (!Frac.isEmpty())
        Number += FormatSettings.DecimalSeparator + Frac;
    const bool Negative = Signed && Value < 0 && (Abs >= 0.5 * std::pow(10.0, -MaxFrac));
    return (Negative ? "-" : "") + Prefix + Number + Suffix;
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

QString FormatFloat(const QString& Format, double Value)
{
    if (Format.isEmpty())
        return FloatToStr(Value);
    // Sections: positive;negative;zero, split outside quotes.
    QStringList Sections;
    QString Cur;
    QChar Q;
    for (QChar C : Format) {
        if (!Q.isNull()) {
            if (C == Q)
                Q = QChar();
        } else if (C == '\'' || C == '"') {
            Q = C;
        } else if (C == ';') {
            Sections << Cur;
            Cur.clear();
            continue;
        }
        Cur += C;
    }
    Sections << Cur;
    if (Value == 0 && Sections.size() >= 3 && !Sections[2].isEmpty())
        return FormatSection(Sections[2], Value, false);
    if (Value < 0 && Sections.size() >= 2 && !Sections[1].isEmpty())
        return FormatSection(Sections[1], Value, false);
    return FormatSection(Sections[0], Value, true);
}

QString FormatDateTime(const QString& Format, TDateTime Value)
{
    QDate D;
    QTime T;
    SplitDateTime(Value, D, T);
    const QString F = Format.isEmpty() ? "c" : Format;
    QString Out;
    bool LastWasHour = false;
    bool UseAmPm = F.contains("am/pm", Qt::CaseInsensitive) || F.contains("ampm", Qt::CaseInsensitive)
        || F.contains("a/p", Qt::CaseInsensitive);
    auto Hour = [&](bool Two) {
        int H = T.hour();
        if (UseAmPm) {
            H %= 12;
            if (H == 0)
                H = 12;
        }
        return Two ? QString::asprintf("%02d", H) : QString::number(H);
    };
    int I = 0;
    const int N = static_cast<int>(F.size());
    auto Count = [&](QChar C) {
        int J = I;
        while (J < N && F[J].toLower() == C)
            ++J;
        return J - I;
    };
    while (I < N) {
        const QChar C = F[I];
        const QChar L = C.toLower();
        if (C == '\'' || C == '"') {
            const int End = static_cast<int>(F.indexOf(C, I + 1));
            Out += F.mid(I + 1, End < 0 ? -1 : End - I - 1);
            I = End < 0 ? N : End + 1;
            continue;
        }
        if (F.mid(I, 5).compare("am/pm", Qt::CaseInsensitive) == 0) {
            Out += T.hour() < 12 ? F.mid(I, 2) : (F[I].isUpper() ? "PM" : "pm");
            I += 5;
            continue;
        }
        if (F.mid(I, 4).compare("ampm", Qt::CaseInsensitive) == 0) {
            Out += T.hour() < 12 ? "AM" : "PM";
            I += 4;
            continue;
        }
        if (L == 'c') {
            Out += DateTimeToStr(Value);
            ++I;
            continue;
        }
        int K = Count(L);
        switch (L.unicode()) {
        case 'y':
            Out += K <= 2 ? QString::asprintf("%02d", D.year() % 100) : QString::asprintf("%04d", D.year());
            break;
        case 'm':
            if (LastWasHour && K <= 2) {
                Out += K == 2 ? QString::asprintf("%02d", T.minute()) : QString::number(T.minute());
            } else if (K == 1) {
                Out += QString::number(D.month());
            } else if (K == 2) {
                Out += QString::asprintf("%02d", D.month());
            } else if (K == 3) {
                Out += QLocale(QLocale::English).monthName(D.month(), QLocale::ShortFormat);
            } else {
                Out += QLocale(QLocale::English).monthName(D.month(), QLocale::LongFormat);
            }
            break;
        case 'd':
            if (K == 1)
                Out += QString::number(D.day());
            else if (K == 2)
                Out += QString::asprintf("%02d", D.day());
            else if (K == 3)
                Out += QLocale(QLocale::English).dayName(D.dayOfWeek(), QLocale::ShortFormat);
            else if (K == 4)
                Out += QLocale(QLocale::English).dayName(D.dayOfWeek(), QLocale::LongFormat);
            else if (K == 5)
                Out += FormatDateTime(FormatSettings.ShortDateFormat, std::trunc(Value));
            break;
        case 'h': Out += Hour(K >= 2); break;
        case 'n': Out += K >= 2 ? QString::asprintf("%02d", T.minute()) : QString::number(T.minute()); break;
        case 's': Out += K >= 2 ? QString::asprintf("%02d", T.second()) : QString::number(T.second()); break;
        case 'z': Out += K >= 3 ? QString::asprintf("%03d", T.msec()) : QString::number(T.msec()); break;
        case '/':
            Out += FormatSettings.DateSeparator;
            K = 1;
            break;
        case ':':
            Out += FormatSettings.TimeSeparator;
            K = 1;
            break;
        default:
            Out += C;
            K = 1;
            break;
        }
        if (L == 'h')
            LastWasHour = true;
        else if (L != ':' && L != ' ' && L != 'm')
            LastWasHour = false;
        I += K;
    }
    return Out;
}

QString FloatToStr(double Value)
{
    QString S = QString::number(Value, 'g', 15).toUpper();
    if (FormatSettings.DecimalSeparator != '.')
        S.replace('.', FormatSettings.DecimalSeparator);
    return S;
}

QString DateToStr(TDateTime Value)
{
    return FormatDateTime(FormatSettings.ShortDateFormat, Value);
}

QString TimeToStr(TDateTime Value)
{
    return FormatDateTime(FormatSettings.LongTimeFormat, Value);
}

QString DateTimeToStr(TDateTime Value)
{
    const QString Date = DateToStr(Value);
    if (DateTimeToQTime(Value).msecsSinceStartOfDay() == 0)
        return Date;
    return Date + " " + TimeToStr(Value);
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
