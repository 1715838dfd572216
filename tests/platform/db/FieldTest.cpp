#include "DBFixture.h"

#include "platform/db/DBFormat.h"

#include <QFile>

#include <ctime>
#include <limits>
#include <string>

class FieldTest : public TDBTest {
protected:
    void SetUp() override
    {
        TDBTest::SetUp();
        FormatSettings = TFormatSettings();
        MakeTable("Local", "AllTypes", [](TFieldDefs& F, TIndexDefs& I) {
            F.Add("Id", ftInteger, 0, true);
            F.Add("S", ftString, 5);
            F.Add("Small", ftSmallint);
            F.Add("W", ftWord);
            F.Add("B", ftBoolean);
            F.Add("F", ftFloat);
            F.Add("C", ftCurrency);
            F.Add("D", ftDate);
            F.Add("T", ftTime);
            F.Add("DT", ftDateTime);
            F.Add("Bl", ftBlob);
            F.Add("M", ftMemo, 10);
            F.Add("G", ftGraphic);
            I.Add("", "Id", ixPrimary);
        });
        Table = OpenTable("Local", "AllTypes");
        Table->Append();
        Table->FieldByName("Id").SetAsInteger(1);
    }
    TField& F(const char* Name) { return Table->FieldByName(Name); }
    std::unique_ptr<TTable> Table;
};

TEST_F(FieldTest, FieldTypeCodesOfACreatedTable)
{
    const std::vector<std::pair<const char*, int>> Expected
        = {{"Id", 3}, {"S", 1},  {"Small", 2}, {"W", 4},   {"B", 5},  {"F", 6}, {"C", 7},
           {"D", 9},  {"T", 10}, {"DT", 11},   {"Bl", 15}, {"M", 16}, {"G", 17}};
    for (const auto& [Name, Code] : Expected)
        EXPECT_EQ(int(F(Name).DataType()), Code) << Name;
    EXPECT_EQ(F("S").Size(), 5);
    EXPECT_TRUE(F("Id").Required());
    EXPECT_FALSE(F("S").Required());
}

TEST_F(FieldTest, ValuesSurviveAPostAndAReopen)
{
    F("S").SetAsString("abc");
    F("Small").SetAsInteger(-5);
    F("W").SetAsInteger(65535);
    F("B").SetAsBoolean(true);
    F("F").SetAsFloat(1.25);
    F("C").SetAsCurrency(12.5);
    F("D").SetValue(QDate(2024, 2, 29));
    F("T").SetValue(QTime(13, 45, 10));
    F("DT").SetValue(QDateTime(QDate(1899, 12, 30), QTime(6, 0)));
    F("Bl").SetAsBytes(QByteArray("\x00\x01\x02", 3));
    F("M").SetAsString("a long memo beyond its size");
    Table->Post();
    Table->Close();
    Table->Open();
    EXPECT_EQ(F("S").Value(), QVariant("abc"));
    EXPECT_EQ(F("Small").AsInteger(), -5);
    EXPECT_EQ(F("W").AsInteger(), 65535);
    EXPECT_EQ(F("B").Value(), QVariant(true));
    EXPECT_DOUBLE_EQ(F("F").AsFloat(), 1.25);
    EXPECT_DOUBLE_EQ(F("C").AsCurrency(), 12.5);
    EXPECT_EQ(F("D").Value(), QVariant(QDate(2024, 2, 29)));
    EXPECT_EQ(F("T").Value(), QVariant(QTime(13, 45, 10)));
    EXPECT_DOUBLE_EQ(F("DT").AsDateTime(), 0.25);
    EXPECT_EQ(F("Bl").AsBytes(), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(F("M").AsString(), "a long memo beyond its size");
    EXPECT_TRUE(F("G").IsNull());
}

TEST_F(FieldTest, StringsAreCutToTheirSizeAndEmptyIsNull)
{
    F("S").SetAsString("abcdefgh");
    EXPECT_EQ(F("S").AsString(), "abcde");
    F("S").SetAsString("");
    EXPECT_TRUE(F("S").IsNull());
    EXPECT_FALSE(F("S").Value().isValid());
    F("M").SetAsString("");
    EXPECT_TRUE(F("M").IsNull());
    F("Bl").SetAsBytes(QByteArray());
    EXPECT_TRUE(F("Bl").IsNull());
    F("S").SetValue(QVariant());
    EXPECT_TRUE(F("S").IsNull());
}

TEST_F(FieldTest, NullReadsAsTheDefaultOfEachAccessor)
{
    EXPECT_EQ(F("S").AsString(), "");
    EXPECT_EQ(F("Small").AsInteger(), 0);
    EXPECT_EQ(F("F").AsFloat(), 0.0);
    EXPECT_FALSE(F("B").AsBoolean());
    EXPECT_EQ(F("D").AsDateTime(), 0.0);
    EXPECT_EQ(F("D").AsString(), "");
    EXPECT_TRUE(F("C").DisplayText().isEmpty());
}

TEST_F(FieldTest, TextConversions)
{
    struct TCase {
        const char* Field;
        const char* Input;
        const char* AsString;
    };
    const TCase Cases[] = {
        {"Small", " 42", "42"},
        {"F", "1.5", "1.5"},
        {"C", "-3", "-3"},
        {"B", "t", "True"},
        {"B", "FALSE", "False"},
        {"D", "2/29/2024", "2/29/2024"},
        {"T", "1:05 PM", "1:05:00 PM"},
        {"DT", "1/2/2003 4:05:06", "1/2/2003 4:05:06 AM"},
        {"DT", "1/2/2003", "1/2/2003"},
        {"Small", "", ""},
    };
    for (const TCase& C : Cases) {
        F(C.Field).SetAsString(C.Input);
        EXPECT_EQ(F(C.Field).AsString(), C.AsString) << C.Field << " " << C.Input;
    }
}

TEST_F(FieldTest, ConversionErrorsKeepTheOldValue)
{
    F("Small").SetAsInteger(7);
    struct TCase {
        const char* Field;
        const char* Input;
        const char* Message;
    };
    const TCase Cases[] = {
        {"Small", "abc", "'abc' is not a valid integer value"},
        {"F", "1,2,3", "'1,2,3' is not a valid floating point value"},
        {"D", "31/31/2020", "'31/31/2020' is not a valid date"},
        {"DT", "soon", "'soon' is not a valid date and time"},
        {"B", "maybe", "'maybe' is not a valid boolean value for field 'B'"},
    };
    for (const TCase& C : Cases) {
        try {
            F(C.Field).SetAsString(C.Input);
            ADD_FAILURE() << C.Input;
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message(), C.Message);
        } catch (const EDatabaseError& E) {
            EXPECT_EQ(E.Message(), C.Message);
        }
    }
    EXPECT_EQ(F("Small").AsInteger(), 7);
    EXPECT_THROW(F("Small").SetAsInteger(40000), EDatabaseError);
    EXPECT_THROW(F("W").SetAsInteger(-1), EDatabaseError);
    EXPECT_THROW((void)F("B").AsInteger(), EDatabaseError);
    EXPECT_THROW((void)F("D").AsBoolean(), EDatabaseError);
    EXPECT_THROW(F("Bl").SetAsBoolean(true), EDatabaseError);
    F("F").SetAsFloat(2.5);
    EXPECT_EQ(F("F").AsInteger(), 3);  // rounded
}

// A number that is not finite never reaches a field: it would be shown and
// printed as "INF" or "NAN" and stored with the row.
TEST_F(FieldTest, NumbersThatAreNotFiniteAreRefused)
{
    F("F").SetAsFloat(1.5);
    F("C").SetAsCurrency(2.5);
    F("Small").SetAsInteger(3);
    const double Inf = std::numeric_limits<double>::infinity();
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const QString Range = "'. The allowed range is -1.79769313486232E308 to 1.79769313486232E308";
    struct TCase {
        const char* Field;
        QVariant Value;
        QString Message;
    };
    const TCase Cases[] = {
        {"F", Inf, "INF is not a valid value for field 'F" + Range},
        {"C", -Inf, "-INF is not a valid value for field 'C" + Range},
        {"C", NaN, "NAN is not a valid value for field 'C" + Range},
        {"F", 1e308 * 10.0, "INF is not a valid value for field 'F" + Range},
        {"Small", NaN, "NAN is not a valid value for field 'Small'. The allowed range is -32768 to 32767"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Message.toStdString());
        for (const bool Check : {true, false}) {
            try {
                if (Check)
                    F(C.Field).CheckValue(C.Value);
                else
                    F(C.Field).SetValue(C.Value);
                ADD_FAILURE() << "taken";
            } catch (const EDatabaseError& E) {
                EXPECT_EQ(E.Message(), C.Message);
            }
        }
    }
    EXPECT_EQ(F("F").AsFloat(), 1.5);
    EXPECT_EQ(F("C").AsFloat(), 2.5);
    EXPECT_EQ(F("Small").AsInteger(), 3);
    F("C").CheckValue(1e308);
    EXPECT_EQ(F("C").AsFloat(), 2.5);
}

TEST_F(FieldTest, AssignmentOutsideEditIsRefused)
{
    Table->Post();
    try {
        F("S").SetAsString("x");
        FAIL();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Dataset not in edit or insert mode");
    }
    Table->Edit();
    F("S").SetReadOnly(true);
    EXPECT_THROW(F("S").SetAsString("x"), EDatabaseError);
}

TEST_F(FieldTest, ValidateRunsBeforeAndChangeAfterTheStore)
{
    QStringList Log;
    F("S").OnValidate = [&](TField& Field) {
        Log << "validate " + Field.AsString();
        if (Field.AsString() == "bad")
            throw EDatabaseError("refused");
        if (Field.AsString() == "quiet")
            Abort();
    };
    F("S").OnChange = [&](TField& Field) { Log << "change " + Field.AsString(); };
    F("S").SetAsString("ok");
    EXPECT_THROW(F("S").SetAsString("bad"), EDatabaseError);
    EXPECT_THROW(F("S").SetAsString("quiet"), EAbort);
    EXPECT_EQ(F("S").AsString(), "ok");
    EXPECT_EQ(Log, (QStringList{"validate ok", "change ok", "validate bad", "validate quiet"}));
}

TEST_F(FieldTest, DisplayTextAndFormats)
{
    F("C").SetAsCurrency(-1234.5);
    EXPECT_EQ(F("C").DisplayText(), "($1,234.50)");
    F("C").SetDisplayFormat("$#,0.00;-$#,0.00");
    EXPECT_EQ(F("C").DisplayText(), "-$1,234.50");
    F("C").SetAsCurrency(0.5);
    EXPECT_EQ(F("C").DisplayText(), "$0.50");
    F("D").SetValue(QDate(2005, 3, 7));
    F("D").SetDisplayFormat("mm/dd/yy");
    EXPECT_EQ(F("D").DisplayText(), "03/07/05");
    F("DT").SetValue(QDateTime(QDate(2005, 3, 7), QTime(14, 5)));
    F("DT").SetDisplayFormat("m/d/yyyy h:nn am/pm");
    EXPECT_EQ(F("DT").DisplayText(), "3/7/2005 2:05 pm");
    EXPECT_EQ(F("M").DisplayText(), "(Memo)");
    F("M").SetAsString("x");
    EXPECT_EQ(F("M").DisplayText(), "(MEMO)");
    EXPECT_EQ(F("M").Text(), "x");
    EXPECT_EQ(F("S").DisplayLabel(), "S");
    F("S").SetDisplayLabel("Short");
    EXPECT_EQ(F("S").DisplayLabel(), "Short");
}

// Fields print as the reports do. Each case is one the fields once printed
// otherwise (in the comment).
TEST_F(FieldTest, DisplayTextFollowsTheReportFormatter)
{
    const TDateTime Evening = EncodeDate(2000, 6, 14) + EncodeTime(21, 5, 2, 0);
    const struct {
        const char* Field;
        const char* Format;
        double Value;
        const char* Expected;
    } Cases[] = {
        {"F", "0.00", 2.675, "2.68"},  // 2.67: rounded on the binary value
        {"F", "0.00", 1.005, "1.01"},  // 1.00
        {"F", "0#", 3, "03"},  // 3: every digit from the first "0" is kept
        {"F", "0.00;(0.00)", -0.004, "0.00"},  // (0.00): a zero is not negative
        {"F", "0.00;(0.00);zero", 0.004, "zero"},  // 0.00: zero after rounding
        {"F", "#,0", 1e23, "100,000,000,000,000,000,000,000"},  // 99,999,999,999,999,991,611,392
        {"F", "", 1e20, "1E20"},  // 1E+20
        {"F", "", 0.00001, "1E-5"},  // 1E-05
        {"C", "", -0.001, "$0.00"},  // ($0.00)
        {"DT", "t", Evening, "9:05 PM"},  // t
        {"DT", "tt", Evening, "9:05:02 PM"},  // tt
        {"DT", "dddddd", Evening, "Wednesday, June 14, 2000"},  // nothing
        {"DT", "h:nn a/p", Evening, "9:05 p"},  // 9:05 a/p
        {"DT", "h.m", Evening, "21.5"},  // 21.6: the month
        {"DT", "", EncodeDate(2000, 6, 14) + EncodeTime(0, 0, 0, 500), "6/14/2000"},  // 6/14/2000 12:00:00 AM
        {"DT", "mm/dd/yyyy", 3e9, ""},  // 01/06/8215621
        {"DT", "mm/dd/yyyy", -700000, ""},  // 06/18/-018
    };
    for (const auto& C : Cases) {
        F(C.Field).SetDisplayFormat(C.Format);
        F(C.Field).SetValue(C.Value);
        EXPECT_EQ(F(C.Field).DisplayText(), C.Expected) << C.Field << " " << C.Format << " " << C.Value;
    }
    // The regional forms are the reports' too: ($1,234.50) and "Jun" whatever the settings.
    TFormatSettings Regional = TFormatSettings::USDefaults();
    Regional.NegCurrFormat = 1;
    Regional.ShortMonthNames[5] = "juin";
    const TFormatSettingsOverride Scope(Regional);
    F("C").SetDisplayFormat("");
    F("C").SetAsCurrency(-1234.5);
    EXPECT_EQ(F("C").DisplayText(), "-$1,234.50");
    F("DT").SetDisplayFormat("d mmm");
    F("DT").SetValue(Evening);
    EXPECT_EQ(F("DT").DisplayText(), "14 juin");
}

TEST_F(FieldTest, FormatFunctions)
{
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891), "1,234,567.89");
    EXPECT_EQ(FormatFloat("0.##", 2.5), "2.5");
    EXPECT_EQ(FormatFloat("0", -0.4), "0");
    EXPECT_EQ(FormatFloat("0.00;(0.00);zero", 0), "zero");
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
    EXPECT_EQ(FloatToStr(-2), "-2");
    EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(DateTimeToQDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(QDateTimeToDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(DateTimeToStr(EncodeDate(2020, 1, 2) + EncodeTime(0, 0, 1, 0)), "1/2/2020 12:00:01 AM");
}

namespace {

// The zone of the process for one scope; time zones come from the system.
class TZoneScope {
public:
    explicit TZoneScope(const char* Zone) : FHad(qEnvironmentVariableIsSet("TZ")), FOld(qgetenv("TZ"))
    {
        qputenv("TZ", Zone);
        tzset();
    }
    ~TZoneScope()
    {
        if (FHad)
            qputenv("TZ", FOld);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool FHad;
    QByteArray FOld;
};

}  // namespace

// Day numbers are wall-clock values: a time that local time skips or
// repeats on a change of clocks prints and comes back as it was stored.
TEST_F(FieldTest, WallClockValuesOnDaysTheClocksChange)
{
    struct TCase {
        const char* Zone;
        int Y, M, D, H, Min;
    } const Cases[] = {
        {"America/New_York", 2026, 3, 8, 2, 30},  // skipped hour
        {"America/New_York", 2026, 11, 1, 1, 30},  // repeated hour
        {"America/New_York", 2026, 3, 8, 23, 59},
        {"America/Sao_Paulo", 2018, 11, 4, 0, 0},  // midnight skipped
        {"America/Sao_Paulo", 2018, 11, 4, 0, 30},
        {"Europe/London", 2026, 3, 29, 1, 15},
        {"Europe/London", 2026, 10, 25, 1, 45},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Zone) + " " + std::to_string(C.M) + "/" + std::to_string(C.D));
        const TZoneScope Zone(C.Zone);
        const TDateTime V = EncodeDate(C.Y, C.M, C.D) + EncodeTime(C.H, C.Min, 0, 0);
        const QString Wall = QString::asprintf("%02d/%02d/%04d %02d:%02d", C.M, C.D, C.Y, C.H, C.Min);
        EXPECT_EQ(FormatDateTime("mm/dd/yyyy hh:nn", V), Wall);
        const QDateTime Q = DateTimeToQDateTime(V);
        EXPECT_EQ(Q.date(), QDate(C.Y, C.M, C.D));
        EXPECT_EQ(Q.time(), QTime(C.H, C.Min));
        EXPECT_DOUBLE_EQ(QDateTimeToDateTime(Q), V);
        F("DT").SetAsDateTime(V);
        EXPECT_DOUBLE_EQ(F("DT").AsDateTime(), V);
        EXPECT_EQ(F("DT").Value().toDateTime().time(), QTime(C.H, C.Min));
    }
    // A value in another zone still comes in as local wall-clock time.
    const TZoneScope Zone("America/New_York");
    const QDateTime Utc(QDate(2026, 3, 8), QTime(7, 30), Qt::UTC);
    EXPECT_DOUBLE_EQ(QDateTimeToDateTime(Utc), EncodeDate(2026, 3, 8) + EncodeTime(3, 30, 0, 0));
}

TEST_F(FieldTest, BlobsFromAndToFiles)
{
    const QString In = Dir.path() + "/in.bin", Out = Dir.path() + "/out.bin";
    QByteArray Bytes(70000, '\0');
    for (int I = 0; I < Bytes.size(); ++I)
        Bytes[I] = static_cast<char>(I * 7);
    {
        QFile W(In);
        ASSERT_TRUE(W.open(QIODevice::WriteOnly));
        W.write(Bytes);
    }
    F("G").LoadFromFile(In);
    Table->Post();
    Table->Refresh();
    EXPECT_EQ(F("G").BlobSize(), 70000);
    F("G").SaveToFile(Out);
    QFile R(Out);
    ASSERT_TRUE(R.open(QIODevice::ReadOnly));
    EXPECT_EQ(R.readAll(), Bytes);
    EXPECT_THROW(F("G").SaveToFile(Dir.path() + "/missing/x.bin"), EDatabaseError);
    Table->Edit();
    EXPECT_THROW(F("G").LoadFromFile(Dir.path() + "/missing.bin"), EDatabaseError);
    EXPECT_EQ(F("G").BlobSize(), 70000);
}

TEST_F(FieldTest, AZeroLengthBlobStoredByPlainSqlReadsAsNull)
{
    Table->Post();
    Local->Execute("UPDATE AllTypes SET Bl = x'', M = '' WHERE Id = 1");
    Table->Refresh();
    EXPECT_TRUE(F("Bl").IsNull());
    EXPECT_TRUE(F("M").IsNull());
}

// Blobs are read apart from the row's other columns; values of another
// storage class and rows of an open transaction must read as they are.
TEST_F(FieldTest, BlobColumnsReadWhateverTheRowHolds)
{
    QByteArray Big(300000, '\0');
    for (int I = 0; I < Big.size(); ++I)
        Big[I] = static_cast<char>(I * 13 + 1);
    F("G").SetAsBytes(Big);
    F("S").SetAsString("abc");
    Table->Post();
    Table->Refresh();
    EXPECT_EQ(F("G").AsBytes(), Big);
    EXPECT_TRUE(F("Bl").IsNull());
    EXPECT_EQ(F("S").AsString(), "abc");

    Local->Execute("UPDATE AllTypes SET Bl = 'text', G = 42 WHERE Id = 1");
    Table->Refresh();
    EXPECT_EQ(F("Bl").AsBytes(), QByteArray("text"));
    EXPECT_EQ(F("G").AsBytes(), QByteArray("42"));

    Local->StartTransaction();
    Local->Execute("UPDATE AllTypes SET Bl = x'0001ff', G = NULL WHERE Id = 1");
    Table->Refresh();
    EXPECT_EQ(F("Bl").AsBytes(), QByteArray("\x00\x01\xff", 3));
    EXPECT_TRUE(F("G").IsNull());
    Local->Rollback();
    Table->Refresh();
    EXPECT_EQ(F("Bl").AsBytes(), QByteArray("text"));
}
