#include "platform/db/DBError.h"
#include "platform/db/DBFormat.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

// What the one formatter prints is read back as the same value in every
// regional form, and hostile pictures and values never crash or hang it.
TEST(FormatReadBack, PrintedNumbersReadBackAsPrinted)
{
    const char* Locales[] = {"C",           "",
                             "en_US.UTF-8", "de_DE.UTF-8",
                             "fr_FR.UTF-8", "de_CH.UTF-8",
                             "ar_EG.UTF-8", "fa_IR.UTF-8",
                             "hi_IN.UTF-8", "xx_YY.UTF-8",
                             "ja_JP.UTF-8", "bg_BG.UTF-8"};
    const double Values[] = {0,    -0.0,    0.1,   -1234.5,    1234567.891, 1e-310,
                             1e20, -1.5e-7, 1e308, 999999.995, 0.005,       123456789012345.0};
    const char* Pictures[]
        = {"", "0.00", "#,##0.00", "#,##0.###", "#,##0", "0.###E+00", "#,##0.00;(#,##0.00)"};
    for (const char* Name : Locales) {
        const TFormatSettings Settings = TFormatSettings::FromLocaleName(Name);
        TFormatSettingsOverride Use(Settings);
        for (const char* Picture : Pictures)
            for (const double V : Values) {
                const QString Text = *Picture ? FormatFloat(Picture, V) : FloatToStr(V);
                SCOPED_TRACE(std::string(Name) + " " + Picture + " " + Text.toStdString());
                // A picture that rounds reads back as its own rounding of the value.
                double Shown = 0;
                const QString Plain = FormatFloat(*Picture ? QString(Picture).remove(',') : QString(), V,
                                                  TFormatSettings::USDefaults());
                bool Ok = false;
                Shown = (*Picture ? Plain : FloatToStr(V, TFormatSettings::USDefaults())).toDouble(&Ok);
                if (!Ok || QString(Picture).contains(';'))
                    continue;  // a picture of its own for negatives, or no number
                if (Text.count(Settings.ThousandSeparator) == 1 && !Text.contains(Settings.DecimalSeparator)
                    && (Settings.ThousandSeparator == '.' || Settings.ThousandSeparator == ','))
                    continue;  // "1.234", "1,234": read as before (below)
                double Read = std::numeric_limits<double>::quiet_NaN();
                try {
                    Read = StrToFloat(Text);
                } catch (const EConvertError& E) {
                    ADD_FAILURE() << "refused: " << E.Message().toStdString();
                    continue;
                }
                EXPECT_EQ(Read, Shown);
            }
    }
}

// A lone grouping dot or comma keeps its old reading: texts stored with
// either for the decimal point are read as they were in every regional form.
TEST(FormatReadBack, TextsThatParsedBeforeKeepTheirValue)
{
    struct TCase {
        const char* Locale;
        const char* Text;
        double Value;
    };
    const TCase Cases[] = {
        {"de_DE.UTF-8", "1.234", 1.234},    {"de_DE.UTF-8", "12.500", 12.5},
        {"de_DE.UTF-8", "1.234,5", 1234.5}, {"de_DE.UTF-8", "-1.234.567", -1234567},
        {"de_DE.UTF-8", "0,5", 0.5},        {"de_DE.UTF-8", "0.5", 0.5},
        {"C", "1,234.5", 1234.5},           {"C", "1234.5", 1234.5},
        {"fr_FR.UTF-8", "1,5", 1.5},        {"de_CH.UTF-8", "1.5", 1.5},
        {"de_CH.UTF-8", "1’235", 1235},
    };
    for (const TCase& C : Cases) {
        TFormatSettingsOverride Use(TFormatSettings::FromLocaleName(C.Locale));
        EXPECT_EQ(StrToFloat(C.Text), C.Value) << C.Locale << " " << C.Text;
    }
    for (const char* Bad : {"1,234", "1.2.3", "1,23,4.5"}) {
        TFormatSettingsOverride Use(TFormatSettings::USDefaults());
        EXPECT_THROW(StrToFloat(Bad), EConvertError) << Bad;
    }
}

TEST(FormatReadBack, HostilePicturesAndValuesNeverCrash)
{
    const QString Pictures[] = {QString(100000, '0'),
                                "\"unbalanced",
                                "'unbalanced",
                                QString(1000, ';'),
                                QString(1000, ';') + "0.00",
                                "E+",
                                "0E+",
                                "0.0E-",
                                "#,##0.00E+",
                                QString(5000, ',') + "0",
                                "0." + QString(400, '0'),
                                "\"" + QString(10000, 'x'),
                                "0.00;;;\"x"};
    const double Values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             -0.0,
                             1e300,
                             -693593.5,
                             -693594,
                             2958465.99999999,
                             2958466,
                             -1e18};
    for (const char* Name : {"C", "de_DE.UTF-8", "ar_EG.UTF-8"}) {
        TFormatSettingsOverride Use(TFormatSettings::FromLocaleName(Name));
        for (const QString& P : Pictures)
            for (const double V : Values) {
                EXPECT_LT(FormatFloat(P, V).size(), 200000) << Name;
                (void)FloatToStr(V);
                (void)CurrToStr(V);
                (void)FormatDateTime("dddd, mmmm d, yyyy hh:nn:ss.zzz ampm", V);
                (void)FormatDateTime(P, V);
                (void)DateTimeToStr(V);
                (void)TimeToStr(V);
            }
    }
}
