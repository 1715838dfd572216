#pragma once

#include <QDate>
#include <QDateTime>

#include <memory>

// Date-and-time values as the stored data keeps them: days since 1899-12-30
// in local time, the fraction being the time of day. Before that day the
// fraction still counts forward from midnight: -1.25 is 1899-12-29 06:00.
double DateTimeToValue(const QDateTime& dateTime);
QDateTime ValueToDateTime(double value);
double DateToValue(const QDate& date);

// The one clock of the program. Tests swap the instance for a fixed clock.
class TClock {
public:
    virtual ~TClock() = default;

    // The present moment, local time.
    virtual QDateTime Now() const;

    QDate Date() const { return Now().date(); }
    double NowValue() const { return DateTimeToValue(Now()); }
    double DateValue() const { return DateToValue(Date()); }

    static TClock& Instance();
    // Replaces the instance; an empty pointer brings back the system clock.
    // Returns the one replaced.
    static std::unique_ptr<TClock> SetInstance(std::unique_ptr<TClock> clock);
};

// A clock standing still at a given moment, until set again.
class TFixedClock : public TClock {
public:
    explicit TFixedClock(QDateTime now) : FNow(std::move(now)) { }
    QDateTime Now() const override { return FNow; }
    void Set(const QDateTime& now) { FNow = now; }
    void Advance(qint64 seconds) { FNow = FNow.addSecs(seconds); }

private:
    QDateTime FNow;
};

// Puts a fixed clock in place for one scope, restoring the former clock.
class TClockOverride {
public:
    explicit TClockOverride(const QDateTime& now);
    ~TClockOverride();
    TClockOverride(const TClockOverride&) = delete;
    TClockOverride& operator=(const TClockOverride&) = delete;

    TFixedClock& Clock() { return *FClock; }

private:
    TFixedClock* FClock;  // owned by TClock's instance slot
    std::unique_ptr<TClock> FPrevious;
};
