#include "ReportFixture.h"

#include "platform/db/DBFormat.h"
#include "platform/db/DBQuery.h"

namespace {

class TReportQueryTest : public TReportTest {
protected:
    void SetUp() override
    {
        TReportTest::SetUp();
        TTable T;
        T.SetDatabaseName("Local");
        T.SetTableName("Claim");
        T.FieldDefs().Add("ClaimId", ftInteger, 0, true);
        T.FieldDefs().Add("DateTimeInspected", ftDateTime);
        T.FieldDefs().Add("DateTimeAssigned", ftDateTime);
        T.FieldDefs().Add("DateTimeContacted", ftDateTime);
        T.FieldDefs().Add("DateTimeAppointment", ftDateTime);
        T.FieldDefs().Add("DateClosed", ftDate);
        T.IndexDefs().Add("", "ClaimId", ixPrimary | ixUnique);
        T.CreateTable();
    }
    void Add(int Id, const QVariant& Inspected, const QVariant& Assigned, const QVariant& Closed = {},
             const QVariant& Appointment = {})
    {
        TTable T;
        T.SetDatabaseName("Local");
        T.SetTableName("Claim");
        T.Open();
        T.Append();
        T.FieldByName("ClaimId").SetAsInteger(Id);
        if (!Inspected.isNull())
            T.FieldByName("DateTimeInspected").SetAsDateTime(Inspected.toDouble());
        if (!Assigned.isNull())
            T.FieldByName("DateTimeAssigned").SetAsDateTime(Assigned.toDouble());
        if (!Closed.isNull())
            T.FieldByName("DateClosed").SetAsDateTime(Closed.toDouble());
        if (!Appointment.isNull())
            T.FieldByName("DateTimeAppointment").SetAsDateTime(Appointment.toDouble());
        T.Post();
    }
    static QStringList Ids(TQuery& Q)
    {
        QStringList Out;
        for (Q.First(); !Q.Eof(); Q.Next())
            Out << Q.FieldByName("ClaimId").AsString();
        return Out;
    }
};

TDateTime Day(int D, int H = 0, int M = 0)
{
    return EncodeDate(2024, 5, D) + EncodeTime(H, M, 0, 0);
}

}  // namespace

// The inspection date of the event reserves report matches the day, whatever the time.
TEST_F(TReportQueryTest, CastAsDateIsTheDayWithoutItsTime)
{
    Add(1, Day(3, 9, 30), Day(1));
    Add(2, Day(3, 23, 59), Day(1));
    Add(3, Day(4, 0, 0), Day(1));
    Add(4, QVariant(), Day(1));
    TQuery Q;
    Q.SetDatabaseName("Local");
    Q.SetSQL(QStringList{"SELECT * ", "FROM Claim ", "WHERE CAST(DateTimeInspected AS DATE) = :Date"});
    Q.ParamByName("Date").SetAsDate(Day(3));
    Q.Open();
    EXPECT_EQ(Ids(Q), (QStringList{"1", "2"}));
}

// The progress report's age: the date less the day of the assignment, in
// whole days, null without an assignment; oldest first.
TEST_F(TReportQueryTest, DateMinusDateGivesWholeDays)
{
    Add(1, QVariant(), Day(1, 17, 45));
    Add(2, QVariant(), Day(20, 8, 0));
    Add(3, QVariant(), QVariant());
    Add(4, QVariant(), Day(2), Day(10));  // closed
    TQuery Q;
    Q.SetDatabaseName("Local");
    Q.SetSQL(QStringList{"SELECT Claim.*, :Date - CAST(DateTimeAssigned AS DATE) AS Age", "FROM Claim ",
                         "WHERE DateClosed IS NULL", "ORDER BY Age DESC"});
    Q.ParamByName("Date").SetAsDate(Day(25));
    Q.Open();
    QStringList Ages;
    for (Q.First(); !Q.Eof(); Q.Next())
        Ages << Q.FieldByName("ClaimId").AsString() + ":"
                + (Q.FieldByName("Age").IsNull() ? QString("null") : Q.FieldByName("Age").AsString());
    EXPECT_EQ(Ages.mid(0, 2), (QStringList{"1:24", "2:5"}));
    EXPECT_TRUE(Ages.contains("3:null"));
    EXPECT_EQ(Ages.size(), 3);
    Q.First();
    EXPECT_EQ(Q.FieldByName("Age").AsFloat(), 24.0);
}

// The appointment window compares date-and-time values with bound dates.
TEST_F(TReportQueryTest, AppointmentRangeOnDates)
{
    Add(1, {}, {}, {}, Day(3, 0, 0));
    Add(2, {}, {}, {}, Day(5, 23, 30));
    Add(3, {}, {}, {}, Day(6, 0, 0));
    Add(4, {}, {}, {}, Day(2, 23, 59));
    TQuery Q;
    Q.SetDatabaseName("Local");
    Q.SetSQL(QStringList{"SELECT *", "FROM Claim", "WHERE", "DateTimeAppointment >= :StartDate",
                         "AND DateTimeAppointment < :EndDate", "ORDER BY DateTimeAppointment"});
    Q.ParamByName("StartDate").SetAsDate(Day(3));
    Q.ParamByName("EndDate").SetAsDate(Day(6));
    Q.Open();
    EXPECT_EQ(Ids(Q), (QStringList{"1", "2"}));
}
