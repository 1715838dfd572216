#include "ReportFixture.h"

#include "platform/report/ReportFormat.h"

#include "platform/db/DBFormat.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

const TFormatSettings US = TFormatSettings::USDefaults();

TDateTime At(int Y, int M, int D, int H = 0, int N = 0, int S = 0, int Ms = 0)
{
    return EncodeDate(Y, M, D) + EncodeTime(H, N, S, Ms);
}

}  // namespace

// The printed text of a data item by field kind and display format.
TEST(ReportFormat, PrintedTextOfDataItems)
{
    using enum TPrintedKind;
    const QString Money = "$#,0.00;-$#,0.00";
    TFormatSettings Three = US;
    Three.CurrencyDecimals = 3;
    Three.NegCurrFormat = 0;
    const struct {
        QVariant Value;
        TPrintedKind Kind;
        QString Format;
        bool BlankWhenZero;
        const TFormatSettings* S;
        QString Expected;
    } Cases[] = {
        {QVariant(), pkCurrency, Money, false, &US, ""},
        {1234.5, pkCurrency, "", false, &US, "$1,234.50"},
        {1234.5, pkCurrency, Money, false, &US, "$1,234.50"},
        {-1234.5, pkCurrency, "", false, &US, "($1,234.50)"},
        {-1234.5, pkCurrency, Money, false, &US, "($1,234.50)"},  // the system's negative form
        {1234.5, pkCurrency, "", false, &Three, "$1,234.500"},
        {1234.5, pkCurrency, Money, false, &Three, "$1,234.50"},
        {0.0, pkCurrency, Money, true, &US, ""},
        {0.0, pkCurrency, Money, false, &US, "$0.00"},
        {42, pkInteger, "#", false, &US, "42"},
        {12.25, pkFloat, "", false, &US, "12.25"},
        {3.0, pkFloat, "", false, &US, "3"},
        {12.345, pkFloat, "#,0.00;-#,0.00", false, &US, "12.35"},
        {true, pkBoolean, "Yes;No", false, &US, "Yes"},
        {false, pkBoolean, "Yes;No", false, &US, "No"},
        {At(2000, 6, 14), pkDateTime, "", false, &US, "6/14/2000"},
        {At(2000, 6, 14, 9, 5), pkDateTime, "", false, &US, "6/14/2000 9:05:00 AM"},
        {At(2000, 6, 14, 9, 5), pkDate, "", false, &US, "6/14/2000"},
        {At(2000, 6, 14, 9, 5), pkDateTime, "mm/dd/yy", false, &US, "06/14/00"},
        {0.0, pkDateTime, "h:nn:ss AM/PM", true, &US, ""},
        {At(2000, 6, 14), pkDateTime, "h:nn:ss AM/PM", true, &US, "12:00:00 AM"},
        {QVariant(QDateTime(QDate(2000, 6, 14), QTime(9, 5))), pkDateTime, "mm/dd/yy h:nn", false, &US,
         "06/14/00 9:05"},
        {"a\r\nb", pkMemo, "", false, &US, "a\r\nb"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(PrintedText(C.Value, C.Kind, C.Format, C.BlankWhenZero, *C.S), C.Expected)
            << C.Value.toString().toStdString() << " " << C.Format.toStdString();
}
