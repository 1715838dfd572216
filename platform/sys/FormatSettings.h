#pragma once

#include <QString>
#include <array>

// The regional settings that printed values follow, as the class library
// keeps them. The defaults are the United States'; SystemRegionalSettings()
// seeds them once from the system locale unless that is "C" or POSIX.
// Tests set the object they need.
struct TRegionalSettings {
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
    static TRegionalSettings USDefaults() { return {}; }
    // The settings of the locale named like "de_DE.UTF-8"; the defaults for
    // "C", "POSIX" or an empty name.
    static TRegionalSettings FromLocaleName(const QString& Name);
};

// The settings reports print with. Seeded from the system locale (LC_ALL,
// LC_NUMERIC/LC_MONETARY/LC_TIME, LANG) the first time they are asked for.
TRegionalSettings& SystemRegionalSettings();

// Replaces the report settings for one scope, as tests do.
class TRegionalSettingsOverride {
public:
    explicit TRegionalSettingsOverride(const TRegionalSettings& Settings);
    ~TRegionalSettingsOverride();
    TRegionalSettingsOverride(const TRegionalSettingsOverride&) = delete;
    TRegionalSettingsOverride& operator=(const TRegionalSettingsOverride&) = delete;

private:
    TRegionalSettings FSaved;
};
