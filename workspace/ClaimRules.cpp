#include "workspace/Claim.h"

#include "data/AppData.h"
#include "lib/QVDB.h"
#include "platform/db/DBTable.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageDlg.h"
#include "workspace/ClaimRules.h"

#include <cmath>

// The rules of the claim row: a new claim's defaults, the change flags of
// the tracked progress values, the checks of typed dates and of the
// reserves text, and the "Today" buttons.

namespace {

struct TDateName {
    const char* Field;
    const char* Display;
};

// The names the date checks quote.
const TDateName DateNames[] = {
    {"DateTimeAssigned", "Date/Time Assigned"}, {"DateClosed", "DateClosed"},
    {"DateTimeInspected", "Inspected"},         {"DateTimeContacted", "Contacted"},
    {"DateTimeLoss", "Date/Time Loss"},         {"DateTimeReserve", "Reserve Date"},
    {"DateTimeStatus", "Status Date"},          {"DateTimeLastStatus", "Last Status Date"},
    {"DateTimeAdvance", "Date/Time Advance"},   {"ActivityDateTime", "Activity Date/Time"},
};

QString DisplayName(const TField& F)
{
    for (const TDateName& N : DateNames)
        if (F.FieldName().compare(QLatin1String(N.Field), Qt::CaseInsensitive) == 0)
            return QLatin1String(N.Display);
    return F.DisplayLabel();
}

// The tracked value of a field as it is compared: empty, a text, or a number.
QVariant Remembered(const TField& F)
{
    if (F.IsNull())
        return QVariant();
    if (F.DataType() == ftString || F.DataType() == ftMemo)
        return F.AsString();
    return F.AsFloat();
}

bool Differs(const QVariant& Now, const QVariant& Before)
{
    if (Now.isNull() || Before.isNull())
        return Now.isNull() != Before.isNull();
    if (Now.typeId() == QMetaType::QString || Before.typeId() == QMetaType::QString)
        return Now.toString() != Before.toString();
    return Now.toDouble() != Before.toDouble();
}

}  // namespace

QVariant ClaimTrackedValue(const TField& F)
{
    return Remembered(F);
}

bool ClaimTrackedValueDiffers(const QVariant& Now, const QVariant& Before)
{
    return Differs(Now, Before);
}

void TClaimForm::ClaimTableNewRecord(TDataSet& D)
{
    TTable& App = *AppTable;
    auto Set = [&D](const char* Field, const QVariant& Value) {
        D.FieldByName(QLatin1String(Field)).SetValue(Value);
    };
    auto Setting = [&App](const char* Field) { return App.FieldByName(QLatin1String(Field)).Value(); };

    D.FieldByName(QStringLiteral("ClaimId"))
        .SetAsInteger(NextId(AppDataModule->SharedDatabase->DatabaseName(),
                             AppDataModule->GeneratorTable->TableName(), QStringLiteral("Claim"),
                             QStringLiteral("ClaimId")));
    Set("AdjusterCode", Setting("AdjusterCode"));
    Set("Adjuster", Setting("AdjusterName"));
    for (const char* Flag : {"Salvage", "Subrogation"})
        Set(Flag, false);
    Set("SubroCause", 0);
    for (const char* Flag : {"MortgageeVerified", "PAInvolved", "BuildingRevised", "ContentsRevised",
                             "ALERevised", "DirtyInspected", "DirtyContacted", "DirtyInitialReserve",
                             "DirtyReserves", "DirtyAppointment", "SendUpdates"})
        Set(Flag, false);
    const QVariant Deduction = Setting("MileageDeduction");
    Set("MileageDeduction", Deduction.isNull() ? QVariant() : QVariant(Deduction.toDouble()));
    Set("MileageRate", Setting("MileageRate"));
    for (const char* Field : {"BillingName", "BillingAddress1", "BillingAddress2", "BillingCity",
                              "BillingState", "BillingPostalCode", "BillingTaxId"})
        Set(Field, Setting(Field));
    ClaimTableBeforeEdit(D);
}

void TClaimForm::ClaimTableBeforeEdit(TDataSet& D)
{
    FDateTimeInspected = Remembered(D.FieldByName(QStringLiteral("DateTimeInspected")));
    FDateTimeContacted = Remembered(D.FieldByName(QStringLiteral("DateTimeContacted")));
    FInitialReserve = Remembered(D.FieldByName(QStringLiteral("InitialReserve")));
    FReserves = Remembered(D.FieldByName(QStringLiteral("Reserves")));
    FDateTimeAppointment = Remembered(D.FieldByName(QStringLiteral("DateTimeAppointment")));
}

void TClaimForm::ClaimTableBeforePost(TDataSet& D)
{
    const struct {
        const char* Field;
        const QVariant& Before;
        const char* Flag;
    } Tracked[] = {
        {"DateTimeInspected", FDateTimeInspected, "DirtyInspected"},
        {"DateTimeContacted", FDateTimeContacted, "DirtyContacted"},
        {"InitialReserve", FInitialReserve, "DirtyInitialReserve"},
        {"Reserves", FReserves, "DirtyReserves"},
        {"DateTimeAppointment", FDateTimeAppointment, "DirtyAppointment"},
    };
    for (const auto& T : Tracked)
        if (Differs(Remembered(D.FieldByName(QLatin1String(T.Field))), T.Before))
            D.FieldByName(QLatin1String(T.Flag)).SetAsBoolean(true);
}

void TClaimForm::ValidateDateTime(TField& Sender)
{
    if (Sender.IsNull())
        return;
    const QString Name = QLatin1Char('"') + DisplayName(Sender) + QLatin1Char('"');
    const double Now = TClock::Instance().NowValue();
    const double Value = Sender.AsDateTime();
    if (Value >= Now + 1.0)
        throw Exception(
            Name
            + QStringLiteral(" cannot be a future date.  If this is not a future date make sure your "
                             "computer clock is not back-dated."));
    const double Days = Now - Value;
    if (Days > 30) {
        const qint64 N = qint64(std::nearbyint(Days));
        if (MessageDlg(QStringLiteral("The date you entered for ") + Name + QStringLiteral(" was ")
                           + QString::number(N) + QStringLiteral(" days ago.  Is this a valid date?"),
                       mtConfirmation, {mbYes, mbNo})
            != mrYes)
            Abort();
    }
}

void TClaimForm::ClaimTableReservesValidate(TField& Sender)
{
    const int Position = ParseReserves(Sender.AsString());
    if (Position != 0)
        throw Exception(QStringLiteral("Reserves error at position ") + QString::number(Position));
}

int TClaimForm::ParseReserves(const QString& Text)
{
    bool ReadingAmount = false;
    int Digits = 0;
    const int Length = int(Text.size());
    for (int I = 0; I < Length; ++I) {
        QChar C = Text.at(I);
        if (C >= QLatin1Char('a') && C <= QLatin1Char('z'))
            C = QChar(C.unicode() - 'a' + 'A');
        const bool Letter = C >= QLatin1Char('A') && C <= QLatin1Char('Z');
        const bool Digit = C >= QLatin1Char('0') && C <= QLatin1Char('9');
        const bool Blank = C == QLatin1Char(' ');
        if (ReadingAmount) {
            if (Digit) {
                ++Digits;
                continue;
            }
            if (Blank) {
                if (Digits > 0)
                    ReadingAmount = false;
                continue;
            }
            if (!Letter)
                return I + 1;
            // A letter ends the entry and starts the next one.
            if (Digits == 0)
                return I + 1;
            Digits = 0;
            continue;
        }
        if (Blank)
            continue;
        if (!Letter)
            return I + 1;
        ReadingAmount = true;
        Digits = 0;
    }
    return ReadingAmount && Digits == 0 ? Length + 1 : 0;
}

void TClaimForm::TodayInto(const QString& FieldName, bool WithTime)
{
    if (ClaimTable->State() != dsEdit && ClaimTable->State() != dsInsert)
        ClaimTable->Edit();
    TClock& Clock = TClock::Instance();
    ClaimTable->FieldByName(FieldName).SetAsDateTime(WithTime ? Clock.NowValue() : Clock.DateValue());
}

void TClaimForm::AssignedTodayBtnClick()
{
    TodayInto(QStringLiteral("DateTimeAssigned"), true);
}

void TClaimForm::ContactedTodayBtnClick()
{
    TodayInto(QStringLiteral("DateTimeContacted"), true);
}

void TClaimForm::InspectedTodayBtnClick()
{
    TodayInto(QStringLiteral("DateTimeInspected"), false);
}

void TClaimForm::DateClosedTodayBtnClick()
{
    TodayInto(QStringLiteral("DateClosed"), false);
}

void TClaimForm::ReserveTodayBtnClick()
{
    TodayInto(QStringLiteral("DateTimeReserve"), false);
}

void TClaimForm::StatusTodayBtnClick()
{
    TodayInto(QStringLiteral("DateTimeStatus"), false);
}

void TClaimForm::AdvanceTodayButtonClick()
{
    TodayInto(QStringLiteral("DateTimeAdvance"), false);
}
