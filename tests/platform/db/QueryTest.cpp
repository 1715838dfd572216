#include "DBFixture.h"

#include "platform/db/DBFormat.h"

class QueryTest : public TDBTest {
protected:
    void SetUp() override
    {
        TDBTest::SetUp();
        for (const char* Db : {"Local", "Shared"})
            MakeTable(Db, "Claim", [](TFieldDefs& F, TIndexDefs& I) {
                F.Add("ClaimId", ftInteger, 0, true);
                F.Add("FileNumber", ftString, 12);
                F.Add("Reserves", ftCurrency);
                F.Add("DateInception", ftDate);
                F.Add("DateTimeInspected", ftDateTime);
                F.Add("DateTimeAssigned", ftDateTime);
                F.Add("Accessed", ftBoolean);
                F.Add("Notes", ftMemo, 20);
                I.Add("", "ClaimId", ixPrimary);
            });
        Add("Shared", 1, "S-1", EncodeDate(2024, 5, 1) + 0.75);
        Add("Shared", 2, "S-2", EncodeDate(2024, 5, 2) + 0.25);
        Add("Shared", 3, "S-3", EncodeDate(2024, 5, 1));
        Add("Local", 1, "L-1", EncodeDate(2024, 1, 1));
    }
    void Add(const char* Db, int Id, const char* File, TDateTime Inspected)
    {
        auto T = OpenTable(Db, "Claim");
        T->Append();
        T->FieldByName("ClaimId").SetAsInteger(Id);
        T->FieldByName("FileNumber").SetAsString(File);
        T->FieldByName("Reserves").SetAsCurrency(Id * 100.5);
        T->FieldByName("DateTimeInspected").SetAsDateTime(Inspected);
        T->FieldByName("DateTimeAssigned").SetAsDateTime(Inspected - 10.5);
        T->FieldByName("Accessed").SetAsBoolean(false);
        T->Post();
    }
};

TEST_F(QueryTest, SelectStarReportsTheDeclaredTypes)
{
    TQuery Q;
    Q.SetDatabaseName("Shared");
    Q.SetSQL("SELECT * FROM Claim");
    Q.Open();
    const std::vector<std::pair<const char*, TFieldType>> Expected
        = {{"ClaimId", ftInteger},    {"FileNumber", ftString},          {"Reserves", ftCurrency},
           {"DateInception", ftDate}, {"DateTimeInspected", ftDateTime}, {"Accessed", ftBoolean},
           {"Notes", ftMemo}};
    for (const auto& [Name, Type] : Expected)
        EXPECT_EQ(Q.FieldByName(Name).DataType(), Type) << Name;
    EXPECT_EQ(Q.FieldByName("FileNumber").Size(), 12);
    EXPECT_EQ(Q.RecordCount(), 3);
    EXPECT_EQ(Q.FieldByName("Accessed").Value(), QVariant(false));
    EXPECT_FALSE(Q.CanModify());
    EXPECT_THROW(Q.Edit(), EDatabaseError);
}

TEST_F(QueryTest, UnqualifiedNamesResolveToTheBoundDatabaseAndQuotedNamesToTheirOwn)
{
    struct TCase {
        const char* Database;
        const char* SQL;
        int Rows;
    };
    const TCase Cases[] = {
        {"Local", "SELECT * FROM Claim", 1},
        {"Shared", "SELECT * FROM Claim", 3},
        {"Shared",
         "SELECT * FROM Claim C WHERE EXISTS (SELECT * FROM \":Local:Claim\" L WHERE L.ClaimId = C.ClaimId)",
         1},
        {"", "SELECT * FROM \":Shared:Claim\" LP, \":Local:Claim\" SC WHERE LP.ClaimId = SC.ClaimId", 1},
        {"Local",
         "SELECT Claim.*, 1 AS One FROM Claim JOIN \":Shared:Claim\" S ON S.ClaimId >= Claim.ClaimId", 3},
        {"Shared", "WITH Recent AS (SELECT * FROM Claim WHERE ClaimId > 1) SELECT * FROM Recent", 2},
    };
    for (const TCase& C : Cases) {
        TQuery Q;
        Q.SetDatabaseName(C.Database);
        Q.SetSQL(C.SQL);
        Q.Open();
        EXPECT_EQ(Q.RecordCount(), C.Rows) << C.SQL << "\n" << Q.TranslatedSQL().toStdString();
    }
}

TEST_F(QueryTest, NamedParametersAreTypedAndBound)
{
    TQuery Q;
    Q.SetDatabaseName("Shared");
    Q.SetSQL(QStringList{"SELECT :FileNumber AS Tag, ClaimId, ':NotAParam' AS Text", "FROM Claim",
                         "WHERE (ClaimId >= :ClaimId) AND (Accessed = FALSE) AND FileNumber <> :FileNumber"});
    ASSERT_EQ(Q.ParamCount(), 2);
    EXPECT_EQ(Q.Params()[0].Name(), "FileNumber");
    EXPECT_THROW(Q.Open(), EDatabaseError);  // no value yet
    Q.ParamByName("FileNumber").SetAsString("x'; DROP TABLE Claim; --");
    Q.ParamByName("ClaimId").SetAsInteger(2);
    Q.Open();
    EXPECT_EQ(Q.RecordCount(), 2);
    EXPECT_EQ(Q.FieldByName("Tag").DataType(), ftString);
    EXPECT_EQ(Q.FieldByName("Tag").AsString(), "x'; DROP TABLE Claim; --");
    EXPECT_EQ(Q.FieldByName("Text").AsString(), ":NotAParam");
    // Changing the text keeps the values of parameters that stay.
    Q.AddSQL("ORDER BY ClaimId DESC");
    EXPECT_FALSE(Q.Active());
    Q.Open();
    EXPECT_EQ(Q.FieldByName("ClaimId").AsInteger(), 3);
    EXPECT_EQ(Count("Shared", "Claim"), 3);
}

TEST_F(QueryTest, AParameterOnlyColumnTakesTheBoundType)
{
    struct TCase {
        std::function<void(TParam&)> Set;
        TFieldType Type;
        QVariant Value;
    };
    const TCase Cases[] = {
        {[](TParam& P) { P.SetAsDate(EncodeDate(2024, 5, 1)); }, ftDate, QVariant(QDate(2024, 5, 1))},
        {[](TParam& P) { P.SetAsInteger(5); }, ftInteger, QVariant(5)},
        {[](TParam& P) { P.SetAsCurrency(2.5); }, ftCurrency, QVariant(2.5)},
        {[](TParam& P) { P.SetAsBoolean(true); }, ftBoolean, QVariant(true)},
        {[](TParam& P) { P.SetAsString("abc"); }, ftString, QVariant("abc")},
    };
    for (const TCase& C : Cases) {
        TQuery Q;
        Q.SetDatabaseName("Shared");
        Q.SetSQL("SELECT :P, ClaimId FROM Claim");
        C.Set(Q.ParamByName("P"));
        Q.Open();
        EXPECT_EQ(Q.Fields(0).DataType(), C.Type);
        EXPECT_EQ(Q.Fields(0).Value(), C.Value);
    }
}

TEST_F(QueryTest, CastAsDateTakesTheDatePartAndDatesSubtractToDays)
{
    TQuery Q;
    Q.SetDatabaseName("Shared");
    Q.SetSQL(QStringList{"SELECT * ", "FROM Claim ", "WHERE CAST(DateTimeInspected AS DATE) = :Date"});
    Q.ParamByName("Date").SetAsDate(EncodeDate(2024, 5, 1));
    Q.Open();
    EXPECT_EQ(Column(Q, "ClaimId"), (QStringList{"1", "3"}));

    TQuery Age;
    Age.SetDatabaseName("Shared");
    Age.SetSQL(QStringList{"SELECT Claim.*, :Date - CAST(DateTimeAssigned AS DATE) AS Age,",
                           " CAST(DateTimeAssigned AS DATE) AS Assigned", "FROM Claim ",
                           "WHERE DateInception IS NULL", "ORDER BY Age DESC"});
    Age.ParamByName("Date").SetAsDate(EncodeDate(2024, 5, 10));
    Age.Open();
    EXPECT_EQ(Age.FieldByName("Age").DataType(), ftFloat);
    EXPECT_EQ(Age.FieldByName("Assigned").DataType(), ftDate);
    // Assigned 2024-04-21 06:00, 2024-04-21 18:00 and 2024-04-20 12:00.
    QStringList Ages;
    for (Age.First(); !Age.Eof(); Age.Next())
        Ages << Age.FieldByName("Age").AsString();
    EXPECT_EQ(Ages, (QStringList{"20", "19", "19"}));
    EXPECT_EQ(Age.FieldByName("Assigned").Value(), QVariant(QDate(2024, 4, 21)));
}

TEST_F(QueryTest, AnOpenResultStaysWhileItsRowsAreChanged)
{
    TQuery Q;
    Q.SetDatabaseName("Shared");
    Q.SetSQL("SELECT ClaimId, FileNumber FROM Claim WHERE Accessed = FALSE ORDER BY ClaimId");
    Q.Open();
    TQuery Change;
    Change.SetDatabaseName("Shared");
    Change.SetSQL("UPDATE Claim SET Accessed = TRUE, FileNumber = 'changed'");
    QStringList Seen;
    for (Q.First(); !Q.Eof(); Q.Next()) {
        Seen << Q.FieldByName("FileNumber").AsString();
        Change.ExecSQL();
    }
    EXPECT_EQ(Seen, (QStringList{"S-1", "S-2", "S-3"}));
    EXPECT_EQ(Change.RowsAffected(), 3);
    Q.Refresh();
    EXPECT_TRUE(Q.IsEmpty());
}

TEST_F(QueryTest, ExecSqlCopiesBetweenDatabasesAndCountsRows)
{
    TQuery Q;
    Q.SetSQL(
        QStringList{"INSERT INTO \":Local:Claim\" SELECT * FROM \":Shared:Claim\"", " WHERE ClaimId = 2"});
    Q.ExecSQL();
    EXPECT_EQ(Q.RowsAffected(), 1);
    EXPECT_EQ(EngineCode([&] { Q.ExecSQL(); }), DBIERR_KEYVIOL);
    Q.SetSQL(QStringList{"DELETE FROM \":Local:Claim\"", " WHERE ClaimId = 99"});
    Q.ExecSQL();
    EXPECT_EQ(Q.RowsAffected(), 0);
    auto L = OpenTable("Local", "Claim");
    ASSERT_TRUE(L->FindKey({2}));
    EXPECT_EQ(L->FieldByName("Reserves").AsCurrency(), 201);
    EXPECT_EQ(L->FieldByName("DateTimeInspected").AsDateTime(), EncodeDate(2024, 5, 2) + 0.25);
}

TEST_F(QueryTest, ErrorsOfAQuery)
{
    TQuery Q;
    Q.SetSQL("SELECT * FROM \":Nowhere:Claim\"");
    try {
        Q.Open();
        FAIL();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Database Nowhere not found");
    }
    Q.SetSQL("DELETE FROM \":Local:Claim\"");
    EXPECT_THROW(Q.Open(), EDatabaseError);  // no result set
    Q.SetSQL("DELETE FROM \":Local:Claim\"; DELETE FROM \":Shared:Claim\"");
    EXPECT_THROW(Q.ExecSQL(), EDBEngineError);
    EXPECT_EQ(Count("Shared", "Claim"), 3);
    EXPECT_EQ(Count("Local", "Claim"), 1);
}

TEST_F(QueryTest, FilterOnAQuery)
{
    TQuery Q;
    Q.SetDatabaseName("Shared");
    Q.SetSQL("SELECT * FROM Claim ORDER BY ClaimId");
    Q.Open();
    Q.SetFilter("FileNumber = 'S-2' OR ClaimId = 3");
    Q.SetFiltered(true);
    EXPECT_EQ(Column(Q, "ClaimId"), (QStringList{"2", "3"}));
    Q.SetFiltered(false);
    EXPECT_EQ(Q.RecordCount(), 3);
}

TEST_F(QueryTest, DoubleQuotedTextIsAValueEvenWhenItNamesAColumn)
{
    Local->Execute("UPDATE Claim SET Notes = 'FileNumber'");
    TQuery Q;
    Q.SetDatabaseName("Local");
    Q.SetSQL("SELECT ClaimId FROM Claim WHERE Notes = \"FileNumber\"");
    Q.Open();
    EXPECT_EQ(Q.RecordCount(), 1);
    Q.SetSQL("SELECT ClaimId FROM Claim WHERE FileNumber = \"FileNumber\"");
    Q.Open();
    EXPECT_EQ(Q.RecordCount(), 0);
}

TEST_F(QueryTest, AMisspeltQuotedColumnNameRaises)
{
    TQuery Q;
    Q.SetDatabaseName("Shared");
    const char* Texts[] = {
        "SELECT \"FileNumbr\" FROM Claim",
        "SELECT ClaimId FROM Claim WHERE \"FileNumbr\" = 'S-1'",
        "SELECT ClaimId FROM Claim ORDER BY \"FileNumbr\"",
        "SELECT ClaimId FROM \":Shared:Claim\" WHERE \"FileNumbr\" LIKE 'S%'",
        "UPDATE Claim SET Notes = 'x' WHERE \"FileNumbr\" IS NULL",
    };
    for (const char* Text : Texts) {
        Q.Close();
        Q.SetSQL(Text);
        try {
            if (QString(Text).startsWith("UPDATE"))
                Q.ExecSQL();
            else
                Q.Open();
            ADD_FAILURE() << Text;
        } catch (const EDBEngineError& E) {
            EXPECT_TRUE(E.Message().contains("no such column")) << Text << ": " << E.Message().toStdString();
        }
    }
    // Spelt right, the quoted name is the column, and a quoted text after a
    // comparison is still a value.
    Q.Close();
    Q.SetSQL("SELECT \"FileNumber\" FROM \":Shared:Claim\" WHERE \"FileNumber\" = \"S-2\"");
    Q.Open();
    EXPECT_EQ(Column(Q, "FileNumber"), QStringList{"S-2"});
}

// Persistent fields over a wide result read their own columns only: a
// repeated column name by its number, a filter and a calculated field over
// them, and a column of no field left out.
TEST_F(QueryTest, PersistentFieldsOverAWideResult)
{
    TQuery Q;
    Q.SetDatabaseName("Shared");
    Q.SetSQL("SELECT Claim.*, :Day - CAST(DateTimeAssigned AS DATE) AS Age, Claim.FileNumber FROM Claim "
             "ORDER BY ClaimId");
    Q.ParamByName("Day").DataType = ftDate;
    Q.ParamByName("Day").SetValue(EncodeDate(2024, 5, 21));
    Q.AddField("ClaimId");
    Q.AddField("FileNumber_1");
    Q.AddField("DateTimeInspected");
    Q.AddField("Age");
    Q.AddCalcField("Twice", ftInteger);
    Q.OnCalcFields
        = [](TDataSet& D) { D.FieldByName("Twice").SetAsInteger(D.FieldByName("Age").AsInteger() * 2); };
    Q.Open();
    EXPECT_EQ(Column(Q, "FileNumber_1"), (QStringList{"S-1", "S-2", "S-3"}));
    EXPECT_EQ(Column(Q, "Age"), (QStringList{"30", "30", "31"}));
    EXPECT_EQ(Column(Q, "Twice"), (QStringList{"60", "60", "62"}));
    EXPECT_EQ(Q.FindField("Reserves"), nullptr);
    Q.SetFilter("DateTimeInspected < '05/02/2024' AND Age > 30");
    Q.SetFiltered(true);
    EXPECT_EQ(Column(Q, "ClaimId"), QStringList{"3"});
}
