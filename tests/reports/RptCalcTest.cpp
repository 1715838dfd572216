#include "reports/RptCalc.h"
#include "reports/ReportForm.h"

#include <gtest/gtest.h>

namespace {

struct THoldbackCase {
    const char* Name;
    TPayeeAmounts Final, Advance;
    double Holdback, HoldbackCnt;
    // Expected suggested payments: BldIns, BldMtg, BldOth, CntIns, CntOth, ALEIns.
    double BldIns, BldMtg, BldOth, CntIns, CntOth, ALEIns;
};

}  // namespace

TEST(RptCalcTest, HoldbacksAreWithheldPayeeByPayeeInOrder)
{
    // Final: BldIns, CntIns, ALEIns, BldMtg, BldOth, CntOth.
    const THoldbackCase Cases[] = {
        {"building holdback over three payees", {600, 0, 0, 300, 500, 0}, {}, 1000, 0, 0, 0, 400, 0, 0, 0},
        {"holdback smaller than the first payment", {600, 0, 0, 300, 0, 0}, {}, 250, 0, 350, 300, 0, 0, 0, 0},
        {"a negative difference withholds nothing",
         {100, 0, 0, 300, 0, 0},
         {400, 0, 0, 0, 0, 0},
         200,
         0,
         -300,
         100,
         0,
         0,
         0,
         0},
        {"a negative holdback withholds nothing", {600, 0, 0, 0, 0, 0}, {}, -50, -50, 600, 0, 0, 0, 0, 0},
        {"a zero holdback withholds nothing", {600, 700, 0, 0, 0, 0}, {}, 0, 0, 600, 0, 0, 700, 0, 0},
        {"contents holdback only reduces contents",
         {600, 700, 80, 0, 0, 300},
         {},
         0,
         900,
         600,
         0,
         0,
         0,
         100,
         80},
        {"building holdback never reduces contents or ALE",
         {0, 700, 80, 0, 0, 0},
         {},
         900,
         0,
         0,
         0,
         0,
         700,
         0,
         80},
        {"leftover of a holdback is not used", {100, 0, 0, 0, 0, 0}, {}, 1000, 0, 0, 0, 0, 0, 0, 0},
        {"advances come off first",
         {1000, 500, 200, 0, 0, 0},
         {400, 100, 50, 0, 0, 0},
         100,
         100,
         500,
         0,
         0,
         300,
         0,
         150},
    };
    for (const THoldbackCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TSuggestedPayments P = SuggestPayments(C.Final, C.Advance, C.Holdback, C.HoldbackCnt);
        EXPECT_DOUBLE_EQ(P.DifBldIns, C.BldIns);
        EXPECT_DOUBLE_EQ(P.DifBldMtg, C.BldMtg);
        EXPECT_DOUBLE_EQ(P.DifBldOth, C.BldOth);
        EXPECT_DOUBLE_EQ(P.DifCntIns, C.CntIns);
        EXPECT_DOUBLE_EQ(P.DifCntOth, C.CntOth);
        EXPECT_DOUBLE_EQ(P.DifALEIns, C.ALEIns);
        EXPECT_DOUBLE_EQ(P.DifIns, C.BldIns + C.CntIns + C.ALEIns);
        EXPECT_DOUBLE_EQ(P.DifMtg, C.BldMtg);
        EXPECT_DOUBLE_EQ(P.DifOth, C.BldOth + C.CntOth);
    }
    const TSuggestedPayments P = SuggestPayments({600, 0, 0, 300, 500, 0}, {}, 1000, 0);
    EXPECT_DOUBLE_EQ(P.SupBldIns, 600);
    EXPECT_DOUBLE_EQ(P.SupBldMtg, 300);
    EXPECT_DOUBLE_EQ(P.SupBldOth, 100);
}

TEST(RptCalcTest, TheThreeAddressBuildersKeepTheirOwnRules)
{
    struct TCase {
        const char *A1, *A2, *City, *State, *Zip;
        const char *Billing, *Location, *Appointment;
    };
    const TCase Cases[] = {
        {"1 Main St", "", "Austin", "TX", "78701", "1 Main St\rAustin, TX  78701",
         "1 Main St, Austin, TX  78701", "1 Main St\r\nAustin, TX  78701"},
        {"1 Main St", "Apt 2", "Austin", "TX", "78701", "1 Main St\rApt 2\rAustin, TX  78701",
         "1 Main St, Apt 2, Austin, TX  78701", "1 Main St\r\nApt 2\r\nAustin, TX  78701"},
        {"", "", "Austin", "", "78701", "\rAustin,   78701", "Austin  78701", "Austin  78701"},
        {"", "Apt 2", "Austin", "TX", "", "\rApt 2\rAustin, TX  ", "Apt 2, Austin, TX",
         "Apt 2\r\nAustin, TX"},
        {"1 Main St", "", "", "", "", "1 Main St\r,   ", "1 Main St", "1 Main St"},
        {"", "", "Austin", "TX", "", "\rAustin, TX  ", "Austin, TX", "Austin, TX"},
        {"", "", "", "", "", "\r,   ", "", ""},
        {"", "", "", "", "78701", "\r,   78701", "78701", "78701"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(QStringLiteral("%1|%2|%3|%4|%5").arg(C.A1, C.A2, C.City, C.State, C.Zip).toStdString());
        EXPECT_EQ(BillingAddressText(C.A1, C.A2, C.City, C.State, C.Zip), C.Billing);
        EXPECT_EQ(LossLocationLine(C.A1, C.A2, C.City, C.State, C.Zip), C.Location);
        EXPECT_EQ(AppointmentAddress(C.A1, C.A2, C.City, C.State, C.Zip), C.Appointment);
    }
    const QString Long(100, 'a');
    EXPECT_EQ(LossLocationLine(Long, Long, "", "", "").size(), 145);
    EXPECT_EQ(AppointmentAddress(Long, Long, Long, "", "").size(), 255);
}

TEST(RptCalcTest, DaysTillStatusCountsThirtyDaysDown)
{
    const double Today = 46188;  // any day number
    struct TCase {
        const char* Name;
        std::optional<double> Assigned, Status;
        std::optional<qint64> Expected;
    };
    const TCase Cases[] = {
        {"assigned 10 days ago, no status", Today - 10 + 0.75, std::nullopt, 20},
        {"status 45 days ago", Today - 60, Today - 45 + 0.2, 0},
        {"status exactly 30 days ago", Today - 60, Today - 30, 0},
        {"status today late in the day", Today - 60, Today + 0.99, 30},
        {"status in the future", Today - 60, Today + 5, 35},
        {"no assignment date", std::nullopt, Today - 3, std::nullopt},
        {"no dates at all", std::nullopt, std::nullopt, std::nullopt},
        {"a status date no calendar holds", Today - 60, 1e300, 1000000000030 - static_cast<qint64>(Today)},
        {"an assignment date no calendar holds", -1e300, std::nullopt, 0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(DaysTillStatus(C.Assigned, C.Status, Today + 0.4), C.Expected);
    }
}

// A name or address from outside with a character beyond the basic plane
// (an emoji) across the cut loses that character whole, never half of it.
TEST(RptCalcTest, CutsKeepWholeCharacters)
{
    const QString Smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(InsuredName(QString(98, 'f'), Smile), QString(98, 'f') + " ");
    EXPECT_EQ(InsuredName(QString(97, 'f'), Smile), QString(97, 'f') + " " + Smile);
    EXPECT_EQ(CutText(QString(144, 'a') + Smile, 145), QString(144, 'a'));
    EXPECT_EQ(LossLocationLine(QString(144, 'a') + Smile, "", "", "", "").size(), 144);
    EXPECT_EQ(CutText("abc", 145), "abc");
}
