#include "platform/sys/FormatSettings.h"

#include <QLocale>
#include <cstdlib>

namespace {

QString EnvLocale(const char* Category)
{
    for (const char* Name : {"LC_ALL", Category, "LANG"}) {
        const char* V = std::getenv(Name);
        if (V && *V)
            return QString::fromLocal8Bit(V);
    }
    return QString();
}

bool IsPlainLocale(const QString& Name)
{
    return Name.isEmpty() || Name == "C" || Name.startsWith("C.") || Name == "POSIX";
}

// The class library's negative currency form that matches a locale's
// pattern of symbol, sign and blank.
int NegativeForm(const QString& Pattern)
{
    static const char* Forms[16] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                    "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    for (int I = 0; I < 16; ++I)
        if (Pattern == QLatin1String(Forms[I]))
            return I;
    return 1;
}

// A locale's rendering with its typography taken out: direction marks
// dropped, the minus sign and the no-break blanks made plain, so that it can
// be matched against the class library's forms.
QString PlainPattern(QString Text)
{
    QString Out;
    for (QChar C : Text) {
        if (C.category() == QChar::Other_Format)
            continue;
        if (C == QChar(0x2212))
            C = '-';
        else if (C == QChar(0xA0) || C == QChar(0x202F) || C == QChar(0x2009))
            C = ' ';
        Out += C;
    }
    return Out;
}

}  // namespace

TFormatSettings TFormatSettings::FromLocaleName(const QString& Name)
{
    TFormatSettings S;
    if (IsPlainLocale(Name))
        return S;
    QString Code = Name.section('.', 0, 0).section('@', 0, 0);
    const QLocale L(Code);
    // The United States' own settings are the defaults the reports were laid out with.
    if (L.language() == QLocale::C
        || (L.language() == QLocale::English && L.territory() == QLocale::UnitedStates))
        return S;
    S.CurrencyString = L.currencySymbol(QLocale::CurrencySymbol);
    S.DecimalSeparator = L.decimalPoint().isEmpty() ? QChar('.') : L.decimalPoint().at(0);
    S.ThousandSeparator = L.groupSeparator().isEmpty() ? QChar(',') : L.groupSeparator().at(0);
    // The currency forms, read off the locale's own rendering of 1 and -1.
    const QString Pos = PlainPattern(L.toCurrencyString(1.0, "$", 0));
    const QString Neg = PlainPattern(L.toCurrencyString(-1.0, "$", 0));
    if (Pos == "$1")
        S.CurrencyFormat = 0;
    else if (Pos == "1$")
        S.CurrencyFormat = 1;
    else if (Pos == "$ 1")
        S.CurrencyFormat = 2;
    else if (Pos == "1 $")
        S.CurrencyFormat = 3;
    S.NegCurrFormat = NegativeForm(Neg);
    const int Digits = L.toCurrencyString(1.0).count(L.zeroDigit());
    S.CurrencyDecimals = Digits > 0 ? Digits : 0;
    // Dates: the locale's short date in the class library's letters.
    QString Short = L.dateFormat(QLocale::ShortFormat);
    Short.replace("MMM", "mmm").replace("MM", "mm").replace("M", "m");
    for (QChar C : Short)
        if (!C.isLetter() && C.category() != QChar::Other_Format) {
            S.DateSeparator = C;
            break;
        }
    S.ShortDateFormat = Short;
    const QString AM = L.amText(), PM = L.pmText();
    S.TimeAMString = AM;
    S.TimePMString = PM;
    const QString Time = L.timeFormat(QLocale::LongFormat);
    const bool Twelve = Time.contains('a', Qt::CaseInsensitive);
    S.LongTimeFormat = Twelve ? "h:mm:ss AMPM" : "hh:mm:ss";
    S.ShortTimeFormat = Twelve ? "h:mm AMPM" : "hh:mm";
    for (int M = 1; M <= 12; ++M) {
        S.ShortMonthNames[M - 1] = L.monthName(M, QLocale::ShortFormat);
        S.LongMonthNames[M - 1] = L.monthName(M, QLocale::LongFormat);
    }
    for (int D = 0; D < 7; ++D) {
        const int Qt = D == 0 ? 7 : D;  // Qt counts Monday as 1
        S.ShortDayNames[D] = L.dayName(Qt, QLocale::ShortFormat);
        S.LongDayNames[D] = L.dayName(Qt, QLocale::LongFormat);
    }
    return S;
}

TFormatSettings FormatSettings = TFormatSettings::FromLocaleName(EnvLocale("LC_MONETARY"));
