#include "platform/sys/Clock.h"

#include <cmath>

namespace {

constexpr qint64 kMsPerDay = 86400000;

QDate Epoch()
{
    return QDate(1899, 12, 30);
}

std::unique_ptr<TClock>& Slot()
{
    static std::unique_ptr<TClock> clock = std::make_unique<TClock>();
    return clock;
}

}  // namespace

double DateTimeToValue(const QDateTime& dateTime)
{
    const QDateTime local = dateTime.toLocalTime();
    const double days = double(Epoch().daysTo(local.date()));
    const double fraction = double(local.time().msecsSinceStartOfDay()) / kMsPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime ValueToDateTime(double value)
{
    const double days = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - days) * kMsPerDay);
    qint64 day = qint64(days);
    if (ms >= kMsPerDay) {  // rounding reached the next midnight
        ms -= kMsPerDay;
        day += value < 0 ? -1 : 1;
    }
    return QDateTime(Epoch().addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double DateToValue(const QDate& date)
{
    return double(Epoch().daysTo(date));
}

QDateTime TClock::Now() const
{
    return QDateTime::currentDateTime();
}

TClock& TClock::Instance()
{
    return *Slot();
}

std::unique_ptr<TClock> TClock::SetInstance(std::unique_ptr<TClock> clock)
{
    if (!clock)
        clock = std::make_unique<TClock>();
    std::swap(Slot(), clock);
    return clock;
}

TClockOverride::TClockOverride(const QDateTime& now)
{
    auto clock = std::make_unique<TFixedClock>(now);
    FClock = clock.get();
    FPrevious = TClock::SetInstance(std::move(clock));
}

TClockOverride::~TClockOverride()
{
    TClock::SetInstance(std::move(FPrevious));
}
