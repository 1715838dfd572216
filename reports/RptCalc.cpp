#include "reports/RptCalc.h"

#include <algorithm>
#include <cmath>

QString CutText(const QString& Text, int Size)
{
    if (Text.size() <= Size)
        return Text;
    const bool Split = Size > 0 && Text[Size - 1].isHighSurrogate() && Text[Size].isLowSurrogate();
    return Text.left(Split ? Size - 1 : Size);
}

namespace {

const QChar CR(13);
const QString CRLF = QStringLiteral("\r\n");

double Withhold(double& Left, double Difference)
{
    const double Taken = std::max(0.0, std::min(Left, Difference));
    Left -= Taken;
    return Taken;
}

}  // namespace

TSuggestedPayments SuggestPayments(const TPayeeAmounts& Final, const TPayeeAmounts& Advance, double Holdback,
                                   double HoldbackCnt)
{
    TSuggestedPayments P;
    P.DifBldIns = Final.BldIns - Advance.BldIns;
    P.DifCntIns = Final.CntIns - Advance.CntIns;
    P.DifALEIns = Final.ALEIns - Advance.ALEIns;
    P.DifBldMtg = Final.BldMtg - Advance.BldMtg;
    P.DifBldOth = Final.BldOth - Advance.BldOth;
    P.DifCntOth = Final.CntOth - Advance.CntOth;

    // What is left of a holdback after the last payment of its kind is not used.
    double Left = Holdback;
    P.SupBldIns = Withhold(Left, P.DifBldIns);
    P.SupBldMtg = Withhold(Left, P.DifBldMtg);
    P.SupBldOth = Withhold(Left, P.DifBldOth);
    Left = HoldbackCnt;
    P.SupCntIns = Withhold(Left, P.DifCntIns);
    P.SupCntOth = Withhold(Left, P.DifCntOth);

    P.DifBldIns -= P.SupBldIns;
    P.DifBldMtg -= P.SupBldMtg;
    P.DifBldOth -= P.SupBldOth;
    P.DifCntIns -= P.SupCntIns;
    P.DifCntOth -= P.SupCntOth;

    P.DifIns = P.DifBldIns + P.DifCntIns + P.DifALEIns;
    P.DifMtg = P.DifBldMtg;
    P.DifOth = P.DifBldOth + P.DifCntOth;
    return P;
}

QString BillingAddressText(const QString& Address1, const QString& Address2, const QString& City,
                           const QString& State, const QString& PostalCode)
{
    QString Result = Address1 + CR;
    if (!Address2.isEmpty())
        Result += Address2 + CR;
    Result += City + QStringLiteral(", ") + State + QStringLiteral("  ") + PostalCode;
    return Result;
}

QString LossLocationLine(const QString& Address1, const QString& Address2, const QString& City,
                         const QString& State, const QString& PostalCode)
{
    QString Result = Address1;
    for (const QString* Part : {&Address2, &City, &State}) {
        if (Part->isEmpty())
            continue;
        if (!Result.isEmpty())
            Result += QStringLiteral(", ");
        Result += *Part;
    }
    if (!PostalCode.isEmpty()) {
        if (!Result.isEmpty())
            Result += QStringLiteral("  ");
        Result += PostalCode;
    }
    return CutText(Result, 145);
}

QString AppointmentAddress(const QString& Address1, const QString& Address2, const QString& City,
                           const QString& State, const QString& PostalCode)
{
    QString Street = Address1;
    if (!Address2.isEmpty()) {
        if (!Street.isEmpty())
            Street += CRLF;
        Street += Address2;
    }
    QString CityLine = City;
    if (!State.isEmpty()) {
        if (!CityLine.isEmpty())
            CityLine += QStringLiteral(", ");
        CityLine += State;
    }
    if (!PostalCode.isEmpty()) {
        if (!CityLine.isEmpty())
            CityLine += QStringLiteral("  ");
        CityLine += PostalCode;
    }
    QString Result = Street;
    if (!CityLine.isEmpty()) {
        if (!Result.isEmpty())
            Result += CRLF;
        Result += CityLine;
    }
    return CutText(Result, 255);
}

qint64 DayNumber(double DateTime)
{
    // Cut toward zero, as the class library's Trunc of a date-and-time. A
    // value no calendar holds (from a damaged or foreign claim file) is held
    // to a range the day arithmetic cannot overflow.
    constexpr double Limit = 1e12;
    if (std::isnan(DateTime))
        return 0;
    return static_cast<qint64>(std::trunc(std::clamp(DateTime, -Limit, Limit)));
}

std::optional<qint64> DaysTillStatus(std::optional<double> DateTimeAssigned,
                                     std::optional<double> DateTimeStatus, double Today)
{
    if (!DateTimeAssigned)
        return std::nullopt;
    const double Base = DateTimeStatus ? *DateTimeStatus : *DateTimeAssigned;
    return std::max<qint64>(0, 30 - (DayNumber(Today) - DayNumber(Base)));
}
