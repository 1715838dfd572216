// Values from outside (an imported claim file) that no form expects.
#include "ReportFixture.h"

#include "platform/report/ReportFormat.h"
#include "platform/report/ReportLayoutContext.h"

#include <cmath>
#include <limits>

namespace {

const TFormatSettings US = TFormatSettings::USDefaults();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TDrawFont Arial(double Size)
{
    TppFont F;
    F.Size = Size;
    return TReportLayoutContext::DrawFont(F);
}

}  // namespace

// A number no calendar holds names no date: it prints as nothing, never as
// a made-up date or a month read from outside the month names.
TEST(HostileValues, DatesBeyondTheCalendarPrintNothing)
{
    for (double V : {1e300, -1e300, Inf, -Inf, NaN, 3e9, -700000.0})
        for (const char* F :
             {"mm/dd/yy", "mmmm d, yyyy", "mm/dd/yy ddd", "h:nn:ss AM/PM", "m/d/yy h:nn:ss AM/PM"}) {
            EXPECT_EQ(FormatDateTime(F, V, US), "") << V << " " << F;
            EXPECT_EQ(PrintedText(V, TPrintedKind::pkDateTime, F, false, US), "") << V << " " << F;
        }
    EXPECT_EQ(PrintedText(Inf, TPrintedKind::pkDateTime, "", false, US), "");
    EXPECT_EQ(PrintedText(1e300, TPrintedKind::pkDate, "", false, US), "");
    // The calendar's ends still print.
    EXPECT_EQ(FormatDateTime("mm/dd/yyyy", -693593, US), "01/01/0001");
    EXPECT_EQ(FormatDateTime("mmmm d, yyyy h:nn AM/PM", 2958465.5, US), "December 31, 9999 12:00 PM");
    EXPECT_EQ(FormatDateTime("mm/dd/yy h:nn AM/PM", -1.25, US), "12/29/99 6:00 AM");
}

// An amount that is not a number prints as the general form names it, in
// every money and number format, never as a zero that was not there.
TEST(HostileValues, AmountsThatAreNotNumbers)
{
    const struct {
        double Value;
        const char* Expected;
    } Cases[] = {{Inf, "INF"}, {-Inf, "-INF"}, {NaN, "NAN"}};
    for (const auto& C : Cases) {
        for (bool Blank : {false, true}) {
            EXPECT_EQ(PrintedText(C.Value, TPrintedKind::pkCurrency, "$#,0.00;-$#,0.00", Blank, US),
                      C.Expected);
            EXPECT_EQ(PrintedText(C.Value, TPrintedKind::pkCurrency, "", Blank, US), C.Expected);
            EXPECT_EQ(PrintedText(C.Value, TPrintedKind::pkFloat, "#,0.00;-#,0.00", Blank, US), C.Expected);
            EXPECT_EQ(PrintedText(C.Value, TPrintedKind::pkFloat, "#", Blank, US), C.Expected);
        }
        EXPECT_EQ(CurrToStr(C.Value, US), C.Expected);
    }
    // Huge and negative amounts keep every digit and the negative form.
    EXPECT_EQ(PrintedText(-1e15, TPrintedKind::pkCurrency, "$#,0.00;-$#,0.00", true, US),
              "($1,000,000,000,000,000.00)");
    EXPECT_EQ(PrintedText(-0.0, TPrintedKind::pkCurrency, "$#,0.00;-$#,0.00", true, US), "");
}

// A memo pasted from a spreadsheet: tens of thousands of tabs wrap in
// proportion to their length (measured from the paragraph's start each
// time, this took minutes), and each tab still lands on a stop.
TEST(HostileValues, AMemoOfManyTabsWraps)
{
    const TDrawFont F = Arial(12);
    QString Text;
    for (int I = 0; I < 40000; ++I)
        Text += "ab\t";
    const QStringList Lines = TReportLayoutContext::WrapText(F, Text, MM(139.4), true, false);
    ASSERT_GT(Lines.size(), 100);
    const QStringList Short = TReportLayoutContext::WrapText(F, "ab\tab\tab\t", MM(139.4), true, false);
    ASSERT_EQ(Short.size(), 1);
    for (const QString& Line : Lines) {
        EXPECT_FALSE(Line.contains('\t'));
        EXPECT_LE(TReportLayoutContext::TextWidth(F, Line), MM(139.4));
    }
    EXPECT_TRUE(Lines.first().startsWith(Short.first().trimmed()));
}

// Characters beyond the basic plane (a phone's emoji) and accents typed
// as marks: a line never breaks inside one, and no character is lost.
TEST(HostileValues, LinesBreakBetweenWholeCharacters)
{
    const TDrawFont F = Arial(12);
    const QString Pieces[] = {QString::fromUtf8("\xF0\x9F\x98\x80"), "a", QString::fromUtf8("e\xCC\x81"),
                              QString::fromUtf8("\xD7\xA9")};
    QString Text;
    for (int I = 0; I < 400; ++I)
        Text += Pieces[I % 4];
    for (TMicrons W = MM(1); W < MM(60); W += MM(0.77))
        for (bool Char : {false, true}) {
            const QStringList Lines = TReportLayoutContext::WrapText(F, Text, W, true, Char);
            ASSERT_EQ(Lines.join(QString()), Text) << W << " " << Char;
            for (const QString& S : Lines)
                ASSERT_FALSE(S.isEmpty() || S.front().isLowSurrogate() || S.front().isMark())
                    << W << " " << Char;
        }
}

// Locales whose own renderings carry typography: a true minus sign
// (Swedish), direction marks (Hebrew, Arabic). The forms and the date
// separator are still read off them.
TEST(HostileValues, LocalesWithTypographicMarks)
{
    const TFormatSettings Sv = TFormatSettings::FromLocaleName("sv_SE.UTF-8");
    EXPECT_EQ(Sv.CurrencyFormat, 3);  // "1 kr"
    EXPECT_EQ(Sv.NegCurrFormat, 8);  // "-1 kr"
    EXPECT_EQ(CurrToStr(-1234.5, Sv), QString::fromUtf8("-1\u00A0234,50 kr"));
    const TFormatSettings He = TFormatSettings::FromLocaleName("he_IL.UTF-8");
    EXPECT_EQ(He.NegCurrFormat, 8);
    EXPECT_EQ(PrintedText(-1234.5, TPrintedKind::pkCurrency, "$#,0.00;-$#,0.00", false, He),
              QString::fromUtf8("-1,234.50 \u20AA"));
    const TFormatSettings Ar = TFormatSettings::FromLocaleName("ar_EG.UTF-8");
    EXPECT_EQ(Ar.DateSeparator, '/');
    EXPECT_TRUE(FormatDateTime("mm/dd/yy", 46000.75, Ar).contains("12/09/25"))
        << FormatDateTime("mm/dd/yy", 46000.75, Ar).toStdString();
}
