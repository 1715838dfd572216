#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, DateTimeValues)
{
    const struct {
        QDateTime dt;
        double value;
    } cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1899, 12, 30), QTime(6, 0)), 0.25},
        {QDateTime(QDate(1899, 12, 29), QTime(0, 0)), -1.0},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {QDateTime(QDate(1899, 12, 28), QTime(18, 0)), -2.75},
        {QDateTime(QDate(1900, 1, 1), QTime(12, 0)), 2.5},
        {QDateTime(QDate(2026, 12, 26), QTime(0, 0)), 46382.0},
        {QDateTime(QDate(2024, 2, 29), QTime(18, 0)), 45351.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt.toString(Qt::ISODate).toStdString());
        EXPECT_DOUBLE_EQ(DateTimeToValue(c.dt), c.value);
        EXPECT_EQ(ValueToDateTime(c.value), c.dt);
    }
    EXPECT_DOUBLE_EQ(DateToValue(QDate(1900, 1, 1)), 2.0);
    // Rounding just below midnight gives the next day, not 24:00.
    EXPECT_EQ(ValueToDateTime(1.0 - 1e-10), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
    // Times to the millisecond survive the round trip.
    const QDateTime ms(QDate(2025, 3, 4), QTime(13, 14, 15, 678));
    EXPECT_EQ(ValueToDateTime(DateTimeToValue(ms)), ms);
}

TEST(Clock, FixedClockStandsInAndIsRemoved)
{
    const QDateTime fixed(QDate(2025, 6, 1), QTime(9, 30));
    {
        TClockOverride clock(fixed);
        EXPECT_EQ(TClock::Instance().Now(), fixed);
        EXPECT_EQ(TClock::Instance().Date(), QDate(2025, 6, 1));
        EXPECT_DOUBLE_EQ(TClock::Instance().NowValue(), DateTimeToValue(fixed));
        EXPECT_DOUBLE_EQ(TClock::Instance().DateValue(), DateToValue(QDate(2025, 6, 1)));
        clock.Clock().Advance(3600);
        EXPECT_EQ(TClock::Instance().Now(), fixed.addSecs(3600));
    }
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = TClock::Instance().Now();
    EXPECT_LE(before, now);
    EXPECT_LT(now, before.addSecs(60));
}
