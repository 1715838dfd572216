#include "ClaimFixture.h"

#include "platform/db/DBTable.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Application.h"
#include "workspace/Claim.h"

#include <QPushButton>
#include <optional>

// The rules of the claim row: defaults, change flags, date and reserves
// checks and the "Today" buttons, under a clock standing still.

namespace {

using ClaimRulesTest = TClaimTest;

const QString Future = QStringLiteral(" cannot be a future date.  If this is not a future date make sure "
                                      "your computer clock is not back-dated.");

double At(int Days, int Hour = 0)
{
    return DayValue(TClaimTest::Start().date().addDays(Days), Hour);
}

// What assigning the value did: accepted, refused with a message, or
// refused silently.
struct TOutcome {
    bool Accepted = false;
    QString Error;
};

TOutcome Assign(TField& F, const std::optional<double>& Value)
{
    TOutcome Result;
    try {
        if (Value)
            F.SetAsDateTime(*Value);
        else
            F.Clear();
        Result.Accepted = true;
    } catch (const Exception& E) {
        Result.Error = E.Message();
    } catch (const EAbort&) { }
    return Result;
}

}  // namespace

TEST_F(ClaimRulesTest, NewClaimDefaultsComeFromTheSettings)
{
    SetSettings({{"AdjusterCode", "AB1"},
                 {"AdjusterName", "Ann Baker"},
                 {"MileageDeduction", 50},
                 {"MileageRate", 0.4},
                 {"BillingName", "Baker Adjusting"},
                 {"BillingCity", "Tulsa"},
                 {"BillingTaxId", "12-3456789"}});
    AddRow("Shared", "Generate", {{"TableName", "Claim"}, {"FieldName", "ClaimId"}, {"Counter", 41}});
    TClaimForm* C = NewClaim();
    ASSERT_NE(C, nullptr);
    TTable& T = *C->ClaimTable;
    EXPECT_EQ(T.FieldByName("ClaimId").AsInteger(), 42);
    EXPECT_EQ(T.FieldByName("AdjusterCode").AsString(), "AB1");
    EXPECT_EQ(T.FieldByName("Adjuster").AsString(), "Ann Baker");
    EXPECT_DOUBLE_EQ(T.FieldByName("MileageDeduction").AsFloat(), 50.0);
    EXPECT_DOUBLE_EQ(T.FieldByName("MileageRate").AsFloat(), 0.4);
    EXPECT_FALSE(T.FieldByName("MileageBilling").IsNull());
    EXPECT_DOUBLE_EQ(T.FieldByName("MileageBilling").AsFloat(), 0.0);
    EXPECT_EQ(T.FieldByName("BillingName").AsString(), "Baker Adjusting");
    EXPECT_EQ(T.FieldByName("BillingCity").AsString(), "Tulsa");
    EXPECT_EQ(T.FieldByName("BillingTaxId").AsString(), "12-3456789");
    EXPECT_EQ(T.FieldByName("SubroCause").AsInteger(), 0);
    for (const char* Flag : {"Salvage", "Subrogation", "MortgageeVerified", "PAInvolved", "BuildingRevised",
                             "ContentsRevised", "ALERevised", "DirtyInspected", "DirtyContacted",
                             "DirtyInitialReserve", "DirtyReserves", "DirtyAppointment", "SendUpdates"}) {
        EXPECT_FALSE(T.FieldByName(Flag).IsNull()) << Flag;
        EXPECT_FALSE(T.FieldByName(Flag).AsBoolean()) << Flag;
    }
    EXPECT_TRUE(T.FieldByName("Accessed").IsNull());
    EXPECT_TRUE(T.FieldByName("LastName").IsNull());
}

TEST_F(ClaimRulesTest, DateChecksAgainstThePresentMoment)
{
    struct TCase {
        const char* Name;
        const char* Field;
        std::optional<double> Value;
        int Hour;  // of the clock
        bool Asks;
        TModalResult Answer;
        bool Accepted;
        const char* Error;
        const char* Question;
    };
    const QString Q = "The date you entered for %1 was %2 days ago.  Is this a valid date?";
    const TCase Cases[] = {
        {"tomorrow without a time", "DateTimeInspected", At(1), 10, false, mrNone, true, nullptr, nullptr},
        {"the day after tomorrow", "DateTimeInspected", At(2), 10, false, mrNone, false, "\"Inspected\"",
         nullptr},
        {"24 hours ahead exactly", "DateTimeContacted", At(1, 10), 10, false, mrNone, false, "\"Contacted\"",
         nullptr},
        {"a future date closed", "DateClosed", At(3), 10, false, mrNone, false, "\"DateClosed\"", nullptr},
        {"30 days back at 09:00, Yes", "DateTimeLoss", At(-30), 9, true, mrYes, true, nullptr,
         "\"Date/Time Loss\""},
        {"30 days back, No", "DateTimeAssigned", At(-30), 9, true, mrNo, false, nullptr,
         "\"Date/Time Assigned\""},
        {"29 days back", "DateTimeStatus", At(-29), 9, false, mrNone, true, nullptr, nullptr},
        {"emptied", "DateTimeReserve", std::nullopt, 10, false, mrNone, true, nullptr, nullptr},
        {"an appointment a year ahead", "DateTimeAppointment", At(365), 10, false, mrNone, true, nullptr,
         nullptr},
        {"anticipated close ahead", "DateTimeAnticipated", At(40), 10, false, mrNone, true, nullptr, nullptr},
        {"an expiration ahead", "DateExpiration", At(300), 10, false, mrNone, true, nullptr, nullptr},
        {"last status ahead", "DateTimeLastStatus", At(5), 10, false, mrNone, false, "\"Last Status Date\"",
         nullptr},
        {"an advance ahead", "DateTimeAdvance", At(5), 10, false, mrNone, false, "\"Date/Time Advance\"",
         nullptr},
    };
    AddClaim(5, {{"DateTimeStatus", At(-3)}, {"DateTimeReserve", At(-3)}});
    TClaimForm* C = EditClaim(5);
    ASSERT_NE(C, nullptr);
    C->ClaimTable->Edit();
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Clock->Clock().Set(QDateTime(Start().date(), QTime(Case.Hour, 0)));
        TField& F = C->ClaimTable->FieldByName(Case.Field);
        const QVariant Before = F.Value();
        TExpectedPrompts Prompts;
        if (Case.Asks)
            Prompts.Expect(mtConfirmation, Q.arg(Case.Question).arg(30), {mbYes, mbNo}, Case.Answer);
        const TOutcome Out = Assign(F, Case.Value);
        EXPECT_EQ(Out.Accepted, Case.Accepted);
        EXPECT_EQ(Out.Error, Case.Error ? QString(Case.Error) + Future : QString());
        if (!Out.Accepted)
            EXPECT_EQ(F.Value(), Before) << "a refused value is not stored";
    }
    // Halves of a day go to the even number of days.
    Clock->Clock().Set(QDateTime(Start().date(), QTime(12, 0)));
    TExpectedPrompts Prompts;
    Prompts.Expect(mtConfirmation, Q.arg("\"Inspected\"").arg(32), {mbYes, mbNo}, mrYes);
    Prompts.Expect(mtConfirmation, Q.arg("\"Inspected\"").arg(32), {mbYes, mbNo}, mrYes);
    EXPECT_TRUE(Assign(C->ClaimTable->FieldByName("DateTimeInspected"), At(-31)).Accepted);  // 31.5
    EXPECT_TRUE(Assign(C->ClaimTable->FieldByName("DateTimeInspected"), At(-32)).Accepted);  // 32.5
}

TEST_F(ClaimRulesTest, ReservesTexts)
{
    struct TCase {
        const char* Text;
        int Position;
    };
    const TCase Cases[] = {
        {"", 0},
        {"   ", 0},
        {"A100", 0},
        {"a100", 0},
        {"A 100", 0},
        {"A100B200", 0},
        {"A100 A200", 0},
        {"A15000 C2500", 0},
        {"100", 1},
        {"A1.5", 3},
        {"A100 200", 6},
        {"AB100", 2},
        {"A100 B", 7},
        {"A100-", 5},
        {"A", 2},
        {"A100,B2", 5},
        {"A123456789012345678901234567890", 0},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(TClaimForm::ParseReserves(Case.Text), Case.Position) << '"' << Case.Text << '"';

    AddClaim(5, {{"Reserves", "A100"}});
    TClaimForm* C = EditClaim(5);
    ASSERT_NE(C, nullptr);
    C->ClaimTable->Edit();
    TField& R = C->ClaimTable->FieldByName("Reserves");
    {
        TExpectedPrompts Prompts;
        Prompts.ExpectError("Reserves error at position 7.");
        Guarded([&] { R.SetAsString("B2500 7"); });
    }
    EXPECT_EQ(R.AsString(), "A100");
    R.SetAsString("B2500 c10");
    EXPECT_EQ(R.AsString(), "B2500 c10");
}

TEST_F(ClaimRulesTest, ChangeFlagsRiseForTrackedValuesThatChangedSinceRemembered)
{
    // A new claim saved with an inspection date and nothing else.
    TClaimForm* C = NewClaim();
    ASSERT_NE(C, nullptr);
    const int Id = C->ClaimTable->FieldByName("ClaimId").AsInteger();
    C->ClaimTable->FieldByName("DateTimeInspected").SetAsDateTime(At(-1));
    C->SaveClaim();
    auto Flags = [&] {
        QStringList Raised;
        for (const char* F :
             {"DirtyInspected", "DirtyContacted", "DirtyInitialReserve", "DirtyReserves", "DirtyAppointment"})
            if (Value("Shared", QString("SELECT %1 FROM Claim WHERE ClaimId = %2").arg(F).arg(Id)).toBool())
                Raised << F;
        return Raised.join(",");
    };
    EXPECT_EQ(Flags(), "DirtyInspected");

    TTable& T = *C->ClaimTable;
    T.Edit();
    T.FieldByName("InitialReserve").SetAsCurrency(1000);
    T.Post();
    Exec("Local", "UPDATE Claim SET DirtyInitialReserve = 0");
    T.Refresh();
    // Changed and changed back before the post: nothing.
    T.Edit();
    T.FieldByName("InitialReserve").SetAsCurrency(2000);
    T.FieldByName("InitialReserve").SetAsCurrency(1000);
    T.FieldByName("Reserves").SetAsString("A100");
    T.FieldByName("Reserves").SetAsString("a100");  // letter case counts
    T.Post();
    C->SaveClaim();
    EXPECT_EQ(Flags(), "DirtyInspected,DirtyReserves");
    // Changed, posted, changed back: the flag stays.
    T.Edit();
    T.FieldByName("InitialReserve").SetAsCurrency(2000);
    T.Post();
    T.Edit();
    T.FieldByName("InitialReserve").SetAsCurrency(1000);
    T.Post();
    // A time stamp emptied, and one stamped by "Today".
    T.Edit();
    T.FieldByName("DateTimeAppointment").SetAsDateTime(At(3));
    T.Post();
    C->SaveClaim();
    EXPECT_EQ(Flags(), "DirtyInspected,DirtyInitialReserve,DirtyReserves,DirtyAppointment");
    Exec("Shared",
         "UPDATE Claim SET DirtyInspected = 0, DirtyInitialReserve = 0, DirtyReserves = 0, "
         "DirtyAppointment = 0");
    C->Close();
    ServeReleases();

    C = EditClaim(Id);
    ASSERT_NE(C, nullptr);
    C->ContactedTodayBtn->click();
    EXPECT_EQ(C->ClaimTable->State(), dsEdit);
    C->ClaimTable->Post();
    C->SaveClaim();
    EXPECT_EQ(Flags(), "DirtyContacted");
    Exec("Shared", "UPDATE Claim SET DirtyContacted = 0");
    Exec("Local", "UPDATE Claim SET DirtyContacted = 0");
    C->ClaimTable->Refresh();
    C->ClaimTable->Edit();
    C->ClaimTable->FieldByName("DateTimeContacted").Clear();
    C->ClaimTable->Post();
    C->SaveClaim();
    EXPECT_EQ(Flags(), "DirtyContacted");
}

TEST_F(ClaimRulesTest, TodayButtonsStampTheirDates)
{
    AddClaim(5);
    TClaimForm* C = EditClaim(5);
    ASSERT_NE(C, nullptr);
    struct TCase {
        QPushButton* Button;
        const char* Field;
        bool WithTime;
    };
    const TCase Cases[] = {
        {C->AssignedTodayBtn, "DateTimeAssigned", true},    {C->ContactedTodayBtn, "DateTimeContacted", true},
        {C->InspectedTodayBtn, "DateTimeInspected", false}, {C->DateClosedTodayBtn, "DateClosed", false},
        {C->ReserveTodayBtn, "DateTimeReserve", false},     {C->StatusTodayBtn, "DateTimeStatus", false},
        {C->AdvanceTodayButton, "DateTimeAdvance", false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Field);
        ASSERT_NE(Case.Button, nullptr);
        EXPECT_EQ(Case.Button->text(), "Today");
        Case.Button->click();
        EXPECT_EQ(C->ClaimTable->State(), dsEdit);
        EXPECT_DOUBLE_EQ(C->ClaimTable->FieldByName(Case.Field).AsDateTime(),
                         Case.WithTime ? At(0, 10) : At(0));
    }
    C->ClaimTable->Post();
    EXPECT_TRUE(C->FModified);
}
