#include "platform/db/DBEngine.h"

#include <gtest/gtest.h>

// How local SQL reaches SQLite: which names get their database.
TEST(TranslateTest, TableNamesOfTheBoundDatabase)
{
    struct TCase {
        const char* SQL;
        const char* Default;
        const char* Expected;
    };
    const TCase Cases[] = {
        {"SELECT * FROM Claim", "Shared", "SELECT * FROM \"Shared\".Claim"},
        {"SELECT * FROM Claim", "", "SELECT * FROM Claim"},
        {"SELECT * FROM \":Local:Claim\"", "", "SELECT * FROM \"Local\".\"Claim\""},
        {"SELECT * FROM \":Local:Claim\" LP", "Shared", "SELECT * FROM \"Local\".\"Claim\" LP"},
        {"SELECT C.ClaimId FROM Claim C, Activity A WHERE A.ClaimId = C.ClaimId", "Local",
         "SELECT C.ClaimId FROM \"Local\".Claim C, \"Local\".Activity A WHERE A.ClaimId = C.ClaimId"},
        {"SELECT * FROM Claim AS C JOIN Photo P ON P.ClaimId = C.ClaimId ORDER BY C.ClaimId, P.PhotoId",
         "Local",
         "SELECT * FROM \"Local\".Claim AS C JOIN \"Local\".Photo P ON P.ClaimId = C.ClaimId ORDER BY "
         "C.ClaimId, P.PhotoId"},
        {"INSERT INTO Claim (ClaimId) VALUES (1)", "Local",
         "INSERT INTO \"Local\".Claim (ClaimId) VALUES (1)"},
        {"UPDATE Claim\nSET Accessed = True\nWHERE ClaimId = 5", "Shared",
         "UPDATE \"Shared\".Claim\nSET Accessed = True\nWHERE ClaimId = 5"},
        {"DELETE FROM Photo WHERE ClaimId IN (SELECT ClaimId FROM Claim)", "Local",
         "DELETE FROM \"Local\".Photo WHERE ClaimId IN (SELECT ClaimId FROM \"Local\".Claim)"},
        {"SELECT * FROM Shared.Claim", "Local", "SELECT * FROM Shared.Claim"},
        {"SELECT 'FROM Claim' AS T FROM Claim -- FROM Photo", "Local",
         "SELECT 'FROM Claim' AS T FROM \"Local\".Claim -- FROM Photo"},
        {"SELECT * FROM (SELECT ClaimId FROM Claim) X, Photo", "Local",
         "SELECT * FROM (SELECT ClaimId FROM \"Local\".Claim) X, \"Local\".Photo"},
        {"SELECT DISTINCT ClaimId, COUNT(*) FROM Activity GROUP BY ClaimId", "Local",
         "SELECT DISTINCT ClaimId, COUNT(*) FROM \"Local\".Activity GROUP BY ClaimId"},
        {"SELECT * FROM \":Odd\"\"Name:My Table\"", "", "SELECT * FROM \"Odd\"\"Name\".\"My Table\""},
        // Text values of local SQL in double quotes.
        {"DELETE FROM Claim WHERE FileNumber = \"A\"\"1'2\" AND ClaimId = 5", "Local",
         "DELETE FROM \"Local\".Claim WHERE FileNumber = 'A\"1''2' AND ClaimId = 5"},
        {"SELECT * FROM Claim WHERE \"LastName\" LIKE \"Sm%\"", "",
         "SELECT * FROM Claim WHERE \"LastName\" LIKE 'Sm%'"},
        {"SELECT * FROM Claim C WHERE C.ClaimId = \"X\".ClaimId", "",
         "SELECT * FROM Claim C WHERE C.ClaimId = \"X\".ClaimId"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(dbengine::Translate(C.SQL, C.Default).SQL.toStdString(), C.Expected) << C.SQL;
}

TEST(TranslateTest, DateCastsAndColumnHints)
{
    const auto T = dbengine::Translate(
        "SELECT :Date - CAST(X AS DATE) AS Age, :Tag, CAST(Y AS DATE) D, CAST(Z AS INTEGER) FROM T", "");
    EXPECT_EQ(T.SQL.toStdString(),
              "SELECT :Date - sl_castdate(X) AS Age, :Tag, sl_castdate(Y) D, CAST(Z AS INTEGER) FROM T");
    EXPECT_EQ(T.Hints.count("age"), 0u);
    ASSERT_EQ(T.Hints.count(":tag"), 1u);
    EXPECT_EQ(T.Hints.at(":tag").Param.toStdString(), "Tag");
    ASSERT_EQ(T.Hints.count("d"), 1u);
    EXPECT_TRUE(T.Hints.at("d").Date);
}

TEST(TranslateTest, DeclaredTypesRoundTrip)
{
    for (int Code : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 15, 16, 17})
        for (bool Required : {false, true}) {
            const TFieldType Type = TFieldType(Code);
            const int Size = Type == ftString || Type == ftMemo ? 40 : 0;
            int GotSize = -1;
            bool GotRequired = !Required;
            EXPECT_EQ(dbengine::TypeFromDeclared(dbengine::DeclaredType(Type, Size, Required), &GotSize,
                                                 &GotRequired),
                      Type);
            EXPECT_EQ(GotSize, Size);
            EXPECT_EQ(GotRequired, Required);
            EXPECT_NE(dbengine::DeclaredType(Type, Size, Required).toUpper(), "INTEGER");
        }
    EXPECT_EQ(dbengine::TypeFromDeclared("INTEGER"), ftInteger);
    EXPECT_EQ(dbengine::TypeFromDeclared("TEXT"), ftString);
    EXPECT_EQ(dbengine::TypeFromDeclared("REAL"), ftFloat);
}
