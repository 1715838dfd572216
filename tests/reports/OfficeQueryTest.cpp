#include "ClaimReportsFixture.h"

#include "platform/db/DBQuery.h"
#include "platform/ui/FormTypes.h"
#include "reports/AptRpt.h"
#include "reports/EventRpt.h"
#include "reports/ProgressRpt.h"

// The multi-claim reports' queries on a real "Shared", under the clock
// fixed at 2026-06-15 10:30.

namespace {

class OfficeQueryTest : public TClaimReportsTest { };

QStringList FileNumbers(TQuery& Q)
{
    QStringList L;
    for (Q.First(); !Q.Eof(); Q.Next())
        L << Q.FieldByName("FileNumber").AsString();
    return L;
}

}  // namespace

TEST_F(OfficeQueryTest, EventReserveListsTheClaimsInspectedThatDay)
{
    AddClaim("Shared", 1, {{"DateTimeInspected", At(2026, 6, 10, 15, 30)}, {"InitialReserve", 2500.0}});
    AddClaim("Shared", 2, {{"DateTimeInspected", At(2026, 6, 10)}});
    AddClaim("Shared", 3, {{"DateTimeInspected", At(2026, 6, 11)}});
    AddClaim("Shared", 4, {{"DateTimeInspected", At(2026, 6, 9, 23, 59)}});
    AddClaim("Shared", 5);
    auto F = TReportForm::Create<TEventReportForm>(nullptr);
    EXPECT_EQ(F->ClaimQuery.SQL(),
              QStringList({"SELECT * ", "FROM Claim ", "WHERE CAST(DateTimeInspected AS DATE) = :Date"}));
    F->ClaimQuery.ParamByName("Date").SetAsDate(At(2026, 6, 10));
    F->ClaimQuery.Open();
    QStringList Found = FileNumbers(F->ClaimQuery);
    Found.sort();
    EXPECT_EQ(Found, QStringList({"F1", "F2"})) << "the time of day does not matter";

    F->ClaimQuery.Close();
    F->ClaimQuery.ParamByName("Date").SetAsDate(At(2026, 7, 1));
    F->ClaimQuery.Open();
    EXPECT_TRUE(F->ClaimQuery.IsEmpty());
}

TEST_F(OfficeQueryTest, ProgressListsOpenClaimsOldestFirstWithAgeAndDaysTillStatus)
{
    const double Today = At(2026, 6, 15);
    AddClaim("Shared", 1, {{"DateTimeAssigned", At(2026, 6, 5, 16, 45)}});  // 10 days, no status
    AddClaim("Shared", 2, {{"DateTimeAssigned", At(2026, 4, 1)}, {"DateTimeStatus", At(2026, 5, 1, 9, 0)}});
    AddClaim("Shared", 3, {{"DateTimeAssigned", At(2026, 5, 1)}, {"DateTimeStatus", At(2026, 6, 20)}});
    AddClaim("Shared", 4, {{"DateTimeStatus", At(2026, 6, 1)}});  // no assignment
    AddClaim("Shared", 5, {{"DateTimeAssigned", At(2026, 1, 1)}, {"DateClosed", At(2026, 2, 1)}});
    auto F = TReportForm::Create<TProgressReportForm>(nullptr);
    EXPECT_DOUBLE_EQ(F->ClaimQuery.ParamByName("Date").AsDateTime(), Today) << "today at midnight";
    F->ClaimQuery.Open();
    TQuery& Q = F->ClaimQuery;
    QStringList Order;
    for (Q.First(); !Q.Eof(); Q.Next()) {
        const QString File = Q.FieldByName("FileNumber").AsString();
        Order << File;
        const TField& Age = Q.FieldByName("Age");
        const TField& Days = Q.FieldByName("DaysTillStatus");
        if (File == "F1") {
            EXPECT_DOUBLE_EQ(Age.AsFloat(), 10) << "whole days";
            EXPECT_EQ(Days.AsInteger(), 20);
        } else if (File == "F2") {
            EXPECT_DOUBLE_EQ(Age.AsFloat(), 75);
            EXPECT_EQ(Days.AsInteger(), 0) << "45 days since the last status";
        } else if (File == "F3") {
            EXPECT_DOUBLE_EQ(Age.AsFloat(), 45);
            EXPECT_EQ(Days.AsInteger(), 35) << "a status date ahead counts above 30";
        } else if (File == "F4") {
            EXPECT_TRUE(Age.IsNull());
            EXPECT_TRUE(Days.IsNull());
        }
    }
    ASSERT_EQ(Order.size(), 4) << "the closed claim is left out";
    EXPECT_EQ(Order.mid(0, 3), QStringList({"F2", "F3", "F1"}));

    F->ClaimSummaryQuery.Open();
    EXPECT_EQ(F->ClaimSummaryQuery.FieldByName("CountOpen").AsInteger(), 4);
    EXPECT_EQ(F->ClaimSummaryQuery.FieldByName("CountUninspected").AsInteger(), 4);
    EXPECT_EQ(F->ClaimSummaryQuery.FieldByName("CountUncontacted").AsInteger(), 4);
}

TEST_F(OfficeQueryTest, AppointmentBoundsAreInclusiveStartExclusiveEnd)
{
    AddClaim("Shared", 1, {{"DateTimeAppointment", At(2026, 6, 3)}});  // first day at 00:00
    AddClaim("Shared", 2, {{"DateTimeAppointment", At(2026, 6, 5, 23, 59)}});
    AddClaim("Shared", 3, {{"DateTimeAppointment", At(2026, 6, 6)}});  // day after the end at 00:00
    AddClaim("Shared", 4, {{"DateTimeAppointment", At(2026, 6, 2, 23, 59)}});
    AddClaim("Shared", 5, {{"DateTimeAppointment", At(2026, 6, 4, 9, 0)}, {"DateClosed", At(2026, 6, 4)}});
    AddClaim("Shared", 6, {{"DateTimeAppointment", At(2027, 1, 1, 14, 30)}});
    AddClaim("Shared", 7);
    struct TCase {
        const char* Name;
        bool AllCurrent;
        double Start, End;
        QStringList Expected;
    };
    const TCase Cases[] = {
        {"3rd to 5th", false, At(2026, 6, 3, 17), At(2026, 6, 6, 8), {"F1", "F5", "F2"}},
        {"end before start", false, At(2026, 6, 5), At(2026, 6, 3), {}},
        {"all current from the 4th", true, At(2026, 6, 4), At(2026, 6, 4), {"F5", "F2", "F3", "F6"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto F = TReportForm::Create<TAptReportForm>(nullptr);
        F->SetAppointmentRange(C.AllCurrent, C.Start, C.End);
        EXPECT_EQ(F->ClaimQuery.SQL().contains("AND DateTimeAppointment < :EndDate"), !C.AllCurrent);
        F->ClaimQuery.Open();
        EXPECT_EQ(FileNumbers(F->ClaimQuery), C.Expected);
    }
}

TEST_F(OfficeQueryTest, AppointmentDayAndAddress)
{
    AddClaim("Shared", 1,
             {{"DateTimeAppointment", At(2026, 6, 3, 14, 30)},
              {"LossAddress1", "1 Main"},
              {"LossAddress2", "Unit 4"},
              {"LossCity", "Austin"},
              {"LossState", "TX"},
              {"LossPostalCode", "78701"},
              {"FirstName", "Bo"},
              {"LastName", "Ray"}});
    auto F = TReportForm::Create<TAptReportForm>(nullptr);
    F->SetAppointmentRange(true, At(2026, 6, 1), 0);
    F->ClaimQuery.Open();
    EXPECT_DOUBLE_EQ(F->ClaimQuery.FieldByName("DateAppointment").AsDateTime(), At(2026, 6, 3));
    EXPECT_EQ(F->ClaimQuery.FieldByName("Address").AsString(), "1 Main\r\nUnit 4\r\nAustin, TX  78701");
    EXPECT_EQ(F->ClaimQuery.FieldByName("Insured").AsString(), "Bo Ray");
}
