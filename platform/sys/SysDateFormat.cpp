#include "platform/sys/SysFormat.h"

#include <QDate>
#include <cmath>

namespace {

struct TParts {
    int Year = 1899, Month = 12, Day = 30, DayOfWeek = 0;  // Sunday 0
    int Hour = 0, Min = 0, Sec = 0, MSec = 0;
};

// The date by its whole days, the time rounded to milliseconds first (a
// time that rounds up to midnight moves the date on).
TParts Split(TDateTime Value)
{
    TParts P;
    double Days = std::trunc(Value);
    qint64 MSecs = std::llround(std::fabs(Value - Days) * 86400000.0);
    if (MSecs >= 86400000) {
        MSecs -= 86400000;
        Days += Value < 0 ? -1 : 1;
    }
    const QDate D = QDate(1899, 12, 30).addDays(static_cast<qint64>(Days));
    P.Year = D.year();
    P.Month = D.month();
    P.Day = D.day();
    P.DayOfWeek = D.dayOfWeek() % 7;
    P.Hour = static_cast<int>(MSecs / 3600000);
    P.Min = static_cast<int>(MSecs / 60000 % 60);
    P.Sec = static_cast<int>(MSecs / 1000 % 60);
    P.MSec = static_cast<int>(MSecs % 1000);
    return P;
}

QString Num(int Value, int Width)
{
    return QString::number(Value).rightJustified(Width, '0');
}

class TDateFormatter {
public:
    TDateFormatter(TDateTime Value, const TFormatSettings& S) : FValue(Value), FS(S), FP(Split(Value)) { }

    void Append(const QString& Format, int Depth = 0)
    {
        if (Depth > 2)
            return;
        const bool AmPm = UsesAmPm(Format);
        int I = 0;
        const int N = static_cast<int>(Format.size());
        QChar LastToken;
        while (I < N) {
            const QChar C = Format[I];
            if (C == '\'' || C == '"') {
                const int End = static_cast<int>(Format.indexOf(C, I + 1));
                FOut += Format.mid(I + 1, End < 0 ? -1 : End - I - 1);
                I = End < 0 ? N : End + 1;
                continue;
            }
            QChar Token = C.toUpper();
            if (!Token.isLetter()) {
                if (C == '/')
                    FOut += FS.DateSeparator;
                else if (C == ':')
                    FOut += FS.TimeSeparator;
                else
                    FOut += C;
                ++I;
                continue;
            }
            if (Token == 'M' && LastToken == 'H')
                Token = 'N';
            LastToken = Token;
            if (Token == 'A') {
                I += AmPmToken(Format, I);
                continue;
            }
            int Count = 1;
            while (I + Count < N && Format[I + Count].toUpper() == C.toUpper())
                ++Count;
            I += Count;
            switch (Token.unicode()) {
            case 'Y': FOut += Count <= 2 ? Num(FP.Year % 100, 2) : Num(FP.Year, 4); break;
            case 'M':
                if (Count <= 2)
                    FOut += Num(FP.Month, Count);
                else if (Count == 3)
                    FOut += FS.ShortMonthNames[static_cast<size_t>(FP.Month - 1)];
                else
                    FOut += FS.LongMonthNames[static_cast<size_t>(FP.Month - 1)];
                break;
            case 'N':
                // "m" read as minutes keeps its own count
                FOut += Num(FP.Min, std::min(Count, 2));
                break;
            case 'D':
                switch (Count) {
                case 1:
                case 2: FOut += Num(FP.Day, Count); break;
                case 3: FOut += FS.ShortDayNames[static_cast<size_t>(FP.DayOfWeek)]; break;
                case 4: FOut += FS.LongDayNames[static_cast<size_t>(FP.DayOfWeek)]; break;
                case 5: Append(FS.ShortDateFormat, Depth + 1); break;
                default: Append(FS.LongDateFormat, Depth + 1); break;
                }
                break;
            case 'H': {
                int H = FP.Hour;
                if (AmPm) {
                    H %= 12;
                    if (H == 0)
                        H = 12;
                }
                FOut += Num(H, std::min(Count, 2));
                break;
            }
            case 'S': FOut += Num(FP.Sec, std::min(Count, 2)); break;
            case 'Z': FOut += Num(FP.MSec, Count >= 3 ? 3 : 1); break;
            case 'T': Append(Count == 1 ? FS.ShortTimeFormat : FS.LongTimeFormat, Depth + 1); break;
            case 'C':
                Append(FS.ShortDateFormat, Depth + 1);
                if (FP.Hour != 0 || FP.Min != 0 || FP.Sec != 0) {
                    FOut += ' ';
                    Append(FS.LongTimeFormat, Depth + 1);
                }
                break;
            default: FOut += Format.mid(I - Count, Count); break;
            }
        }
    }

    QString Result() const { return FOut; }

private:
    static bool UsesAmPm(const QString& F)
    {
        return F.contains("am/pm", Qt::CaseInsensitive) || F.contains("a/p", Qt::CaseInsensitive)
            || F.contains("ampm", Qt::CaseInsensitive);
    }

    // "AM/PM" (as the format writes it), "A/P", "AMPM" (the settings'
    // strings); any other "a" is a letter. Returns the characters used.
    int AmPmToken(const QString& F, int I)
    {
        const bool Pm = FP.Hour >= 12;
        if (F.mid(I, 5).compare("am/pm", Qt::CaseInsensitive) == 0) {
            FOut += Pm ? F.mid(I + 3, 2) : F.mid(I, 2);
            return 5;
        }
        if (F.mid(I, 3).compare("a/p", Qt::CaseInsensitive) == 0) {
            FOut += Pm ? F.mid(I + 2, 1) : F.mid(I, 1);
            return 3;
        }
        if (F.mid(I, 4).compare("ampm", Qt::CaseInsensitive) == 0) {
            FOut += Pm ? FS.TimePMString : FS.TimeAMString;
            return 4;
        }
        FOut += F[I];
        return 1;
    }

    TDateTime FValue;
    const TFormatSettings& FS;
    TParts FP;
    QString FOut;
};

// The calendar's range, 1/1/0001 to 12/31/9999. A value beyond it (from a
// damaged or foreign claim file) names no date and prints as nothing.
bool InCalendar(TDateTime Value)
{
    return std::isfinite(Value) && Value > -693594.0 && Value < 2958466.0;
}

}  // namespace

QString FormatDateTime(const QString& Format, TDateTime Value, const TFormatSettings& Settings)
{
    if (!InCalendar(Value))
        return QString();
    TDateFormatter F(Value, Settings);
    F.Append(Format.isEmpty() ? QString("c") : Format);
    return F.Result();
}

QString DateToStr(TDateTime Value, const TFormatSettings& Settings)
{
    return FormatDateTime(Settings.ShortDateFormat, Value, Settings);
}

QString TimeToStr(TDateTime Value, const TFormatSettings& Settings)
{
    return FormatDateTime(Settings.LongTimeFormat, Value, Settings);
}

QString DateTimeToStr(TDateTime Value, const TFormatSettings& Settings)
{
    return FormatDateTime("c", Value, Settings);
}
