#pragma once

#include <QString>
#include <optional>

// The calculated values of the report forms, apart from the data sets that
// feed them, so each rule can be checked on its own.

// Text cut to Size characters; a character beyond the basic plane at the
// cut goes whole rather than leave half of it.
QString CutText(const QString& Text, int Size);

// Final amounts and advances per payee column: building, contents and ALE
// paid to the insured, building to the insured and the mortgagee, building
// and contents to another payee. A Null amount is 0.
struct TPayeeAmounts {
    double BldIns = 0, CntIns = 0, ALEIns = 0, BldMtg = 0, BldOth = 0, CntOth = 0;
};

// The payments the activity sheet suggests: the final amounts less the
// advances, with the building holdback withheld from the insured's, then
// the mortgagee's, then the other payee's building payment, and the
// contents holdback from the insured's, then the other payee's contents
// payment; each payment gives up at most what it has.
struct TSuggestedPayments {
    double DifBldIns = 0, DifCntIns = 0, DifALEIns = 0, DifBldMtg = 0, DifBldOth = 0, DifCntOth = 0;
    double DifIns = 0, DifMtg = 0, DifOth = 0;
    double SupBldIns = 0, SupBldMtg = 0, SupBldOth = 0, SupCntIns = 0, SupCntOth = 0;
};
TSuggestedPayments SuggestPayments(const TPayeeAmounts& Final, const TPayeeAmounts& Advance, double Holdback,
                                   double HoldbackCnt);

// The billing's remit-to address: street, a carriage return, the second
// street line and another when there is one, then "City, ST  Zip" with its
// separators whatever is empty.
QString BillingAddressText(const QString& Address1, const QString& Address2, const QString& City,
                           const QString& State, const QString& PostalCode);

// The loss location on one line for the replacement-cost statement: the
// non-empty parts joined by ", ", the postal code after two blanks; at most
// 145 characters.
QString LossLocationLine(const QString& Address1, const QString& Address2, const QString& City,
                         const QString& State, const QString& PostalCode);

// The loss address of the appointments report: the street lines, then the
// city line ("City, ST  Zip" of the non-empty parts), each line ended by
// CR LF before the next; at most 255 characters.
QString AppointmentAddress(const QString& Address1, const QString& Address2, const QString& City,
                           const QString& State, const QString& PostalCode);

// Days until an open claim's next status report, as of the day number
// Today: 30 days after the last status date, or after the assignment
// without one, never below 0. Null without an assignment date. Day
// numbers are the date-and-time values with their time cut off.
std::optional<qint64> DaysTillStatus(std::optional<double> DateTimeAssigned,
                                     std::optional<double> DateTimeStatus, double Today);

// The day number of a date-and-time value: its time part cut off.
qint64 DayNumber(double DateTime);
