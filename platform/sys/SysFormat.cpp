#include "platform/sys/SysFormat.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

// A decimal number as digits: Value = 0.Digits x 10^Exponent.
struct TDecimal {
    QString Digits;  // no leading zeros; empty for zero
    int Exponent = 0;
};

// The shortest decimal text that reads back as the double, so that 2.675
// stays 2.675 and rounds as the adjuster reads it.
TDecimal ToDecimal(double Abs)
{
    TDecimal D;
    if (Abs == 0 || !std::isfinite(Abs))
        return D;
    char Buf[64];
    const auto Res = std::to_chars(Buf, Buf + sizeof Buf, Abs, std::chars_format::scientific);
    const QString Text = QString::fromLatin1(Buf, static_cast<int>(Res.ptr - Buf));  // d.dddde±x
    const int E = static_cast<int>(Text.indexOf('e'));
    QString Mantissa = Text.left(E);
    Mantissa.remove('.');
    D.Digits = Mantissa;
    D.Exponent = Text.mid(E + 1).toInt() + 1;
    while (D.Digits.endsWith('0'))
        D.Digits.chop(1);
    return D;
}

// Rounded half away from zero to Places decimals (may be negative: tens).
TDecimal RoundDecimal(TDecimal D, int Places)
{
    const int Keep = D.Exponent + Places;  // digits kept
    if (Keep >= D.Digits.size())
        return D;
    if (Keep < 0)
        return {};
    const bool Up = D.Digits[Keep] >= '5';
    QString Kept = D.Digits.left(Keep);
    if (Up) {
        int I = Keep - 1;
        for (; I >= 0; --I) {
            if (Kept[I] == '9') {
                Kept[I] = '0';
            } else {
                Kept[I] = QChar(Kept[I].unicode() + 1);
                break;
            }
        }
        if (I < 0) {
            Kept.prepend('1');
            ++D.Exponent;
        }
    }
    while (Kept.endsWith('0'))
        Kept.chop(1);
    D.Digits = Kept;
    if (D.Digits.isEmpty())
        D.Exponent = 0;
    return D;
}

// Integer and fraction digit strings of a decimal with exactly Places decimals.
void SplitDecimal(const TDecimal& D, int Places, QString& Int, QString& Frac)
{
    Int.clear();
    Frac.clear();
    if (D.Digits.isEmpty()) {
        Frac = QString(Places, '0');
        return;
    }
    if (D.Exponent > 0) {
        Int = D.Digits.left(D.Exponent);
        while (Int.size() < D.Exponent)
            Int += '0';
        Frac = D.Digits.mid(D.Exponent);
    } else {
        Frac = QString(-D.Exponent, '0') + D.Digits;
    }
    while (Frac.size() < Places)
        Frac += '0';
    Frac = Frac.left(Places);
}

QString Group(const QString& Int, QChar Separator)
{
    QString Out = Int;
    for (int I = static_cast<int>(Out.size()) - 3; I > 0; I -= 3)
        Out.insert(I, Separator);
    return Out;
}

// Format sections split at ';' outside quotes.
QStringList Sections(const QString& Format)
{
    QStringList Out;
    QString Cur;
    QChar Quote;
    for (QChar C : Format) {
        if (!Quote.isNull()) {
            if (C == Quote)
                Quote = QChar();
        } else if (C == '\'' || C == '"') {
            Quote = C;
        } else if (C == ';') {
            Out << Cur;
            Cur.clear();
            continue;
        }
        Cur += C;
    }
    Out << Cur;
    return Out;
}

struct TPicture {
    QString Prefix, Suffix;
    bool Thousands = false;
    int MinInt = 0;
    int MinFrac = 0;
    int MaxFrac = 0;
    bool HasNumber = false;
};

TPicture ParsePicture(const QString& Section)
{
    TPicture P;
    int First = -1, Last = -1;
    QChar Quote;
    QString Plain;  // the section with quoted text marked out
    std::vector<bool> Literal;
    for (QChar C : Section) {
        if (!Quote.isNull()) {
            if (C == Quote)
                Quote = QChar();
            else {
                Plain += C;
                Literal.push_back(true);
            }
            continue;
        }
        if (C == '\'' || C == '"') {
            Quote = C;
            continue;
        }
        Plain += C;
        Literal.push_back(false);
    }
    for (int I = 0; I < Plain.size(); ++I) {
        const QChar C = Plain[I];
        if (!Literal[static_cast<size_t>(I)] && (C == '0' || C == '#' || C == '.' || C == ',')) {
            if (First < 0)
                First = I;
            Last = I;
        }
    }
    if (First < 0) {
        P.Prefix = Plain;
        return P;
    }
    P.HasNumber = true;
    P.Prefix = Plain.left(First);
    P.Suffix = Plain.mid(Last + 1);
    bool AfterPoint = false;
    bool SeenZero = false;
    for (int I = First; I <= Last; ++I) {
        if (Literal[static_cast<size_t>(I)])
            continue;
        const QChar C = Plain[I];
        if (C == '.') {
            AfterPoint = true;
        } else if (C == ',') {
            if (!AfterPoint)
                P.Thousands = true;
        } else if (!AfterPoint) {
            if (C == '0')
                SeenZero = true;
            if (SeenZero)
                ++P.MinInt;
        } else {
            ++P.MaxFrac;
            if (C == '0')
                P.MinFrac = P.MaxFrac;
        }
    }
    return P;
}

QString ApplyPicture(const TPicture& P, const TDecimal& Rounded, const TFormatSettings& S)
{
    if (!P.HasNumber)
        return P.Prefix;
    QString Int, Frac;
    SplitDecimal(Rounded, P.MaxFrac, Int, Frac);
    while (Frac.size() > P.MinFrac && Frac.endsWith('0'))
        Frac.chop(1);
    while (Int.size() < P.MinInt)
        Int.prepend('0');
    if (P.Thousands)
        Int = Group(Int, S.ThousandSeparator);
    QString Number = Int;
    if (!Frac.isEmpty())
        Number += S.DecimalSeparator + Frac;
    return P.Prefix + Number + P.Suffix;
}

QString DecimalNumber(double Value, int Digits, const TFormatSettings& S, bool& IsZero)
{
    const TDecimal D = RoundDecimal(ToDecimal(std::fabs(Value)), Digits);
    IsZero = D.Digits.isEmpty();
    QString Int, Frac;
    SplitDecimal(D, Digits, Int, Frac);
    if (Int.isEmpty())
        Int = "0";
    QString Out = Group(Int, S.ThousandSeparator);
    if (Digits > 0)
        Out += S.DecimalSeparator + Frac;
    return Out;
}

}  // namespace

QString FormatFloat(const QString& Format, double Value, const TFormatSettings& Settings)
{
    // No picture holds what is not a number: the general form names it.
    if (Format.isEmpty() || !std::isfinite(Value))
        return FloatToStr(Value, Settings);
    const QStringList S = Sections(Format);
    const bool Negative = Value < 0;
    int Index = Negative && S.size() >= 2 && !S[1].isEmpty() ? 1 : 0;
    TPicture P = ParsePicture(S[Index]);
    TDecimal D = RoundDecimal(ToDecimal(std::fabs(Value)), P.MaxFrac);
    if (D.Digits.isEmpty()) {
        // What rounds to zero prints as zero: the zero section, else the first, unsigned.
        Index = S.size() >= 3 && !S[2].isEmpty() ? 2 : 0;
        P = ParsePicture(S[Index]);
        return ApplyPicture(P, {}, Settings);
    }
    const QString Text = ApplyPicture(P, D, Settings);
    return Negative && Index == 0 ? "-" + Text : Text;
}

QString FormatCurrency(double Value, int Digits, const TFormatSettings& S)
{
    if (!std::isfinite(Value))
        return FloatToStr(Value, S);
    bool Zero = false;
    const QString N = DecimalNumber(Value, std::max(0, Digits), S, Zero);
    const QString C = S.CurrencyString;
    if (Value >= 0 || Zero) {
        switch (S.CurrencyFormat) {
        case 1: return N + C;
        case 2: return C + " " + N;
        case 3: return N + " " + C;
        default: return C + N;
        }
    }
    switch (S.NegCurrFormat) {
    case 1: return "-" + C + N;
    case 2: return C + "-" + N;
    case 3: return C + N + "-";
    case 4: return "(" + N + C + ")";
    case 5: return "-" + N + C;
    case 6: return N + "-" + C;
    case 7: return N + C + "-";
    case 8: return "-" + N + " " + C;
    case 9: return "-" + C + " " + N;
    case 10: return N + " " + C + "-";
    case 11: return C + " " + N + "-";
    case 12: return C + " -" + N;
    case 13: return N + "- " + C;
    case 14: return "(" + C + " " + N + ")";
    case 15: return "(" + N + " " + C + ")";
    default: return "(" + C + N + ")";
    }
}

QString CurrToStr(double Value, const TFormatSettings& Settings)
{
    return FormatCurrency(Value, Settings.CurrencyDecimals, Settings);
}

QString FloatToStr(double Value, const TFormatSettings& S)
{
    if (std::isnan(Value))
        return "NAN";
    if (std::isinf(Value))
        return Value > 0 ? "INF" : "-INF";
    const TDecimal Full = ToDecimal(std::fabs(Value));
    // 15 significant digits.
    const TDecimal D = RoundDecimal(Full, 15 - Full.Exponent);
    if (D.Digits.isEmpty())
        return "0";
    const QString Sign = Value < 0 ? "-" : "";
    if (D.Exponent <= 15 && D.Exponent > -4) {
        QString Int, Frac;
        SplitDecimal(D, std::max(0, static_cast<int>(D.Digits.size()) - D.Exponent), Int, Frac);
        if (Int.isEmpty())
            Int = "0";
        return Sign + Int + (Frac.isEmpty() ? QString() : S.DecimalSeparator + Frac);
    }
    QString Mant = D.Digits.left(1);
    if (D.Digits.size() > 1)
        Mant += S.DecimalSeparator + D.Digits.mid(1);
    return Sign + Mant + "E" + QString::number(D.Exponent - 1);
}

int FormatDecimals(const QString& Format)
{
    return ParsePicture(Sections(Format).value(0)).MaxFrac;
}
