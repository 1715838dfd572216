#include "platform/sys/SysFormat.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

const TFormatSettings US = TFormatSettings::USDefaults();

TDateTime At(int Y, int M, int D, int H = 0, int N = 0, int S = 0, int Ms = 0)
{
    const double Day = 86400000.0;
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(Y, M, D)))
        + ((H * 60 + N) * 60 + S) * 1000.0 / Day + Ms / Day;
}

struct TFloatCase {
    const char* Format;
    double Value;
    const char* Expected;
};

}  // namespace

TEST(SysFormat, FormatFloatPictures)
{
    const TFloatCase Cases[] = {
        {"#", 0, ""},
        {"#", 1234.5, "1235"},
        {"#", -1234.5, "-1235"},
        {"#,0.00;-#,0.00", 1234567.891, "1,234,567.89"},
        {"#,0.00;-#,0.00", -1234.5, "-1,234.50"},
        {"#,0.00;-#,0.00", 0, "0.00"},
        {"0.00", 2.675, "2.68"},  // half away from zero, on the decimal the user sees
        {"0.00", -2.675, "-2.68"},
        {"0.00", 1.005, "1.01"},
        {"0.00", 0.125, "0.13"},
        {"0.00;(0.00)", -0.004, "0.00"},  // what rounds to zero prints unsigned
        {"0.00;(0.00);'nil'", -0.004, "nil"},
        {"0.00;(0.00)", -3.5, "(3.50)"},
        {"0.##", 3.1, "3.1"},
        {"0.##", 3, "3"},
        {"000", 7, "007"},
        {"#,##0", 999999.5, "1,000,000"},
        {"'Total: '#,0.00", 12.5, "Total: 12.50"},
    };
    for (const TFloatCase& C : Cases)
        EXPECT_EQ(FormatFloat(C.Format, C.Value, US), C.Expected) << C.Format << " " << C.Value;

    TFormatSettings De = US;
    De.DecimalSeparator = ',';
    De.ThousandSeparator = '.';
    EXPECT_EQ(FormatFloat("#,0.00", 1234.5, De), "1.234,50");
}

TEST(SysFormat, FloatToStrGeneralForm)
{
    EXPECT_EQ(FloatToStr(0, US), "0");
    EXPECT_EQ(FloatToStr(12.5, US), "12.5");
    EXPECT_EQ(FloatToStr(-3, US), "-3");
    EXPECT_EQ(FloatToStr(0.1 + 0.2, US), "0.3");  // 15 significant digits
    EXPECT_EQ(FloatToStr(123456789012345678.0, US), "1.23456789012346E17");
    EXPECT_EQ(FloatToStr(0.0001, US), "0.0001");
    EXPECT_EQ(FloatToStr(0.00001, US), "1E-5");
    EXPECT_EQ(FloatToStr(1e14, US), "100000000000000");
    EXPECT_EQ(FloatToStr(1e15, US), "1E15");
}

// The sixteen negative currency forms and the four positive ones.
TEST(SysFormat, CurrencyForms)
{
    const char* Negative[16]
        = {"($1,234.50)", "-$1,234.50",  "$-1,234.50",   "$1,234.50-",  "(1,234.50$)", "-1,234.50$",
           "1,234.50-$",  "1,234.50$-",  "-1,234.50 $",  "-$ 1,234.50", "1,234.50 $-", "$ 1,234.50-",
           "$ -1,234.50", "1,234.50- $", "($ 1,234.50)", "(1,234.50 $)"};
    TFormatSettings S = US;
    for (int F = 0; F < 16; ++F) {
        S.NegCurrFormat = F;
        EXPECT_EQ(FormatCurrency(-1234.5, 2, S), Negative[F]) << F;
    }
    const char* Positive[4] = {"$1,234.50", "1,234.50$", "$ 1,234.50", "1,234.50 $"};
    for (int F = 0; F < 4; ++F) {
        S.CurrencyFormat = F;
        EXPECT_EQ(FormatCurrency(1234.5, 2, S), Positive[F]) << F;
    }
    // A negative amount that rounds to zero is no longer negative.
    EXPECT_EQ(FormatCurrency(-0.001, 2, US), "$0.00");
    EXPECT_EQ(FormatCurrency(1234.5, 0, US), "$1,235");
}

TEST(SysFormat, DateTimePictures)
{
    const TDateTime D = At(2000, 6, 14, 9, 5, 0);
    const struct {
        const char* Format;
        const char* Expected;
    } Cases[] = {
        {"mm/dd/yy", "06/14/00"},
        {"mm/dd/yyyy", "06/14/2000"},
        {"m/d/yy", "6/14/00"},
        {"mm/dd/yy ddd", "06/14/00 Wed"},
        {"mmmm d, yyyy", "June 14, 2000"},
        {"m/d/yy h:nn:ss AM/PM", "6/14/00 9:05:00 AM"},
        {"h:nn:ss AM/PM", "9:05:00 AM"},
        {"h:nn AM/PM", "9:05 AM"},
        {"h:mm", "9:05"},  // "m" right after "h" is the minute
        {"hh:mm:ss", "09:05:00"},
        {"h:nn am/pm", "9:05 am"},
        {"dddd", "Wednesday"},
        {"mmm", "Jun"},
        {"ddddd", "6/14/2000"},
        {"c", "6/14/2000 9:05:00 AM"},
        {"'at' h", "at 9"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(FormatDateTime(C.Format, D, US), C.Expected) << C.Format;

    EXPECT_EQ(FormatDateTime("h:nn AM/PM", At(2000, 6, 14, 0, 0), US), "12:00 AM");
    EXPECT_EQ(FormatDateTime("h:nn AM/PM", At(2000, 6, 14, 12, 30), US), "12:30 PM");
    EXPECT_EQ(FormatDateTime("h:nn AMPM", At(2000, 6, 14, 15, 30), US), "3:30 PM");
    // 23:59:59.9996 rounds to midnight of the next day before it is split.
    EXPECT_EQ(FormatDateTime("mm/dd/yy hh:nn:ss.zzz", At(2000, 6, 14) + (86400000.0 - 0.4) / 86400000.0, US),
              "06/15/00 00:00:00.000");

    TFormatSettings S = US;
    S.DateSeparator = '.';
    S.TimeSeparator = '-';
    S.ShortMonthNames[5] = "juin";
    S.ShortDayNames[3] = "mer.";
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy h:nn ddd mmm", D, S), "14.06.2000 9-05 mer. juin");
}

TEST(SysFormat, DateToTextCalls)
{
    EXPECT_EQ(DateToStr(At(2000, 6, 14, 9, 5), US), "6/14/2000");
    EXPECT_EQ(TimeToStr(At(2000, 6, 14, 21, 5, 7), US), "9:05:07 PM");
    EXPECT_EQ(DateTimeToStr(At(2000, 6, 14, 21, 5, 7), US), "6/14/2000 9:05:07 PM");
    EXPECT_EQ(DateTimeToStr(At(2000, 6, 14), US), "6/14/2000");  // midnight: the date alone
}

TEST(SysFormat, SettingsFromTheLocale)
{
    const TFormatSettings C = TFormatSettings::FromLocaleName("C");
    EXPECT_EQ(C.CurrencyString, "$");
    EXPECT_EQ(C.ShortDateFormat, "M/d/yyyy");
    const TFormatSettings Us = TFormatSettings::FromLocaleName("en_US.UTF-8");
    EXPECT_EQ(Us.ShortDateFormat, "M/d/yyyy");
    EXPECT_EQ(Us.NegCurrFormat, 0);
    const TFormatSettings De = TFormatSettings::FromLocaleName("de_DE.UTF-8");
    EXPECT_EQ(De.DecimalSeparator, ',');
    EXPECT_EQ(De.ThousandSeparator, '.');
    EXPECT_EQ(De.CurrencyString, QString::fromUtf8("€"));
    EXPECT_EQ(De.LongMonthNames[2], QString::fromUtf8("März"));
    EXPECT_EQ(De.CurrencyFormat, 3);  // "1 €"
    EXPECT_EQ(De.NegCurrFormat, 8);  // "-1 €"
}
