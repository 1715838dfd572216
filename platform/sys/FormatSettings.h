#pragma once

#include "platform/sys/Restore.h"

#include <QString>
#include <array>

// The regional settings that numbers and dates are written and read by, as
// the class library keeps them. The defaults are the United States'.
struct TFormatSettings {
    QString CurrencyString = "$";
    // Positive currency form: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    int CurrencyFormat = 0;
    // Negative currency form, 0..15 as the class library numbers them:
    // 0 ($1) 1 -$1 2 $-1 3 $1- 4 (1$) 5 -1$ 6 1-$ 7 1$- 8 -1 $ 9 -$ 1
    // 10 1 $- 11 $ 1- 12 $ -1 13 1- $ 14 ($ 1) 15 (1 $).
    int NegCurrFormat = 0;
    int CurrencyDecimals = 2;
    QChar DecimalSeparator = '.';
    QChar ThousandSeparator = ',';
    QChar DateSeparator = '/';
    QChar TimeSeparator = ':';
    QString ShortDateFormat = "M/d/yyyy";
    QString LongDateFormat = "dddd, MMMM d, yyyy";
    QString ShortTimeFormat = "h:mm AMPM";
    QString LongTimeFormat = "h:mm:ss AMPM";
    QString TimeAMString = "AM";
    QString TimePMString = "PM";
    std::array<QString, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<QString, 12> LongMonthNames{"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
    // Sunday first, as the class library numbers the days.
    std::array<QString, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<QString, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};

    // The United States defaults (what a default-constructed object holds).
    static TFormatSettings USDefaults() { return {}; }
    // The settings of the locale named like "de_DE.UTF-8"; the defaults for
    // "C", "POSIX" or an empty name.
    static TFormatSettings FromLocaleName(const QString& Name);
};

// The settings fields, grids and reports follow: seeded at start from the
// system locale (LC_ALL, LC_MONETARY, LANG) unless that is "C" or POSIX.
extern TFormatSettings FormatSettings;

// Replaces the settings for one scope, as tests do.
class TFormatSettingsOverride : public TRestore<TFormatSettings> {
public:
    explicit TFormatSettingsOverride(const TFormatSettings& Settings) : TRestore(FormatSettings, Settings) { }
};
