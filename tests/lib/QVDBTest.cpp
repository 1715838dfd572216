#include "lib/QVDB.h"

#include "QVDBTestFolder.h"
#include "platform/db/DBError.h"
#include "platform/db/DBFormat.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"

#include <gtest/gtest.h>

namespace {

class QVDBTest : public ::testing::Test {
protected:
    void SetUp() override { Folder.CreateClaimTables("Shared"); }

    TQVDBTestFolder Folder;
};

// --- Existence and restructure

TEST_F(QVDBTest, TableExistsIgnoresCaseButNeverFindsANameWithExtension)
{
    struct TCase {
        QString Database, Name;
        bool Exists;
    };
    const TCase Cases[] = {
        {"Shared", "Claim", true},    {"Shared", "cLAIM", true}, {"Shared", "Claim.db", false},
        {"Shared", "Missing", false}, {"Local", "Claim", false},
    };
    for (const TCase& C : Cases) {
        TTable Table;
        Table.SetDatabaseName(C.Database);
        Table.SetTableName(C.Name);
        EXPECT_EQ(TableExists(Table), C.Exists) << C.Database.toStdString() << ":" << C.Name.toStdString();
    }
}

TEST_F(QVDBTest, RestructureKeepsValuesByNameDropsAndAddsFieldsAndRebuildsIndexes)
{
    Folder.Exec("Shared",
                "INSERT INTO Claim (ClaimId, FileNumber, Amount, Closed) VALUES (1, 'F-1', 2.5, 1)");
    Folder.Exec("Shared",
                "INSERT INTO Claim (ClaimId, FileNumber, Amount, Closed) VALUES (2, 'F-2', NULL, 0)");

    TTable Table;
    Table.SetDatabaseName("Shared");
    Table.SetTableName("Claim");
    Table.FieldDefs().Add("CLAIMID", ftInteger, 0, false);  // same field, other case, no longer required
    Table.FieldDefs().Add("Number", ftString, 20);  // renamed: a new field
    Table.FieldDefs().Add("Amount", ftFloat, 0, true);  // becomes required
    Table.FieldDefs().Add("Note", ftMemo);  // new
    Table.IndexDefs().Add("", "ClaimId", ixPrimary | ixUnique);
    Table.IndexDefs().Add("ByNumber", "Number", ixCaseInsensitive);
    RestructureTable(Table, false, false, "");

    EXPECT_EQ(Folder.Rows("Shared", "SELECT * FROM Claim ORDER BY 1"), (QStringList{"1||2.5|", "2|||"}));
    TTable Check;
    Check.SetDatabaseName("Shared");
    Check.SetTableName("Claim");
    Check.Open();
    QStringList Fields;
    Check.GetFieldNames(Fields);
    EXPECT_EQ(Fields, (QStringList{"CLAIMID", "Number", "Amount", "Note"}));
    EXPECT_TRUE(Check.FieldDefs().Find("Amount")->Required);
    EXPECT_FALSE(Check.FieldDefs().Find("ClaimId")->Required);
    EXPECT_FALSE(Check.FieldDefs().Find("Number")->Required);
    QStringList Indexes;
    Check.GetIndexNames(Indexes);
    EXPECT_EQ(Indexes, (QStringList{"", "ByNumber"}));
    EXPECT_EQ(Check.IndexDefs().Find("ByNumber")->Fields, "Number");
}

TEST_F(QVDBTest, RestructureWithoutFieldDefinitionsOnlyAddsTheIndexes)
{
    Folder.Exec("Shared", "INSERT INTO Contact VALUES (1, 0, 'Agent')");
    TTable Table;
    Table.SetDatabaseName("Shared");
    Table.SetTableName("Contact");
    Table.IndexDefs().Add("ByName", "Name", ixCaseInsensitive);
    RestructureTable(Table, false, false, "secret");

    EXPECT_EQ(Folder.Rows("Shared", "SELECT * FROM Contact"), QStringList{"1|0|Agent"});
    TTable Check;
    Check.SetDatabaseName("Shared");
    Check.SetTableName("Contact");
    QStringList Indexes;
    Check.GetIndexNames(Indexes);
    EXPECT_EQ(Indexes, (QStringList{"", "ByName"}));
    EXPECT_TRUE(Session.Passwords().contains("secret"));
}

TEST_F(QVDBTest, RestructureFailuresReachTheCaller)
{
    // An open table keeps the exclusive open out; nothing changes.
    TTable Open;
    Open.SetDatabaseName("Shared");
    Open.SetTableName("Claim");
    Open.Open();
    TTable Table;
    Table.SetDatabaseName("Shared");
    Table.SetTableName("Claim");
    Table.FieldDefs().Add("ClaimId", ftInteger);
    EXPECT_THROW(RestructureTable(Table, false, false, ""), EDBEngineError);
    Open.Close();
    EXPECT_EQ(Folder.Rows("Shared", "SELECT COUNT(*) FROM Claim"), QStringList{"0"});
    Open.Open();
    EXPECT_EQ(Open.FieldCount(), 4);
    Open.Close();

    // A new unique index that the kept rows break: the fields are changed,
    // the index is missing and the engine's key violation is raised.
    Folder.Exec("Shared", "INSERT INTO Contact VALUES (1, 0, 'Same'), (2, 0, 'Same')");
    TTable Contact;
    Contact.SetDatabaseName("Shared");
    Contact.SetTableName("Contact");
    Contact.FieldDefs().Add("ClaimId", ftInteger, 0, true);
    Contact.FieldDefs().Add("ContactId", ftInteger, 0, true);
    Contact.FieldDefs().Add("Name", ftString, 30);
    Contact.IndexDefs().Add("", "Name", ixPrimary | ixUnique);
    try {
        RestructureTable(Contact, false, false, "");
        FAIL() << "no error";
    } catch (const EDBEngineError& E) {
        EXPECT_EQ(E.LastErrorCode(), DBIERR_KEYVIOL);
    }
    EXPECT_EQ(Folder.Rows("Shared", "SELECT COUNT(*) FROM Contact"), QStringList{"2"});
}

// --- Ids

TEST_F(QVDBTest, NextIdCountsPerTableAndFieldNameFromOne)
{
    EXPECT_EQ(NextId("Shared", "Generate", "Claim", "ClaimId"), 1);
    EXPECT_EQ(NextId("Shared", "Generate", "Claim", "ClaimId"), 2);
    EXPECT_EQ(NextId("Shared", "Generate", "Photo", "ClaimId"), 1);
    EXPECT_EQ(NextId("Shared", "Generate", "Claim", "ClaimId"), 3);
    EXPECT_EQ(Folder.Rows("Shared", "SELECT * FROM Generate ORDER BY TableName"),
              (QStringList{"Claim|ClaimId|3", "Photo|ClaimId|1"}));
    EXPECT_THROW(NextId("Shared", "NoGenerator", "Claim", "ClaimId"), EDatabaseError);
}

TEST_F(QVDBTest, NextIdRetriesEngineRefusalsTwiceAndRaisesOtherErrorsAtOnce)
{
    Folder.Exec("Shared", "INSERT INTO Generate VALUES ('Claim', 'ClaimId', 7)");
    TTable Generator;
    Generator.SetDatabaseName("Shared");
    Generator.SetTableName("Generate");
    int Posts = 0;
    int Refusals = 0;
    Generator.BeforePost = [&](TDataSet&) {
        ++Posts;
        if (Refusals > 0) {
            --Refusals;
            throw EDBEngineError("Record locked by another user.", 10245);
        }
    };
    Generator.Open();

    Refusals = 2;  // two refusals, the third try passes
    EXPECT_EQ(NextIdFromTable(Generator, "Claim", "ClaimId"), 8);
    EXPECT_EQ(Posts, 3);

    Posts = 0;
    Refusals = 3;
    try {
        NextIdFromTable(Generator, "Claim", "ClaimId");
        FAIL() << "no error";
    } catch (const EDBEngineError& E) {
        EXPECT_EQ(E.LastErrorCode(), 10245);
    }
    EXPECT_EQ(Posts, 3);
    EXPECT_EQ(Generator.State(), dsBrowse);
    EXPECT_EQ(Folder.Rows("Shared", "SELECT Counter FROM Generate"), QStringList{"8"});

    // A failure that is not the engine's (here a field that must have a
    // value) is raised at the first try.
    Generator.Close();
    Generator.BeforePost = [&](TDataSet& D) {
        ++Posts;
        D.FieldByName("Counter").Clear();
    };
    Generator.Open();
    Posts = 0;
    EXPECT_THROW(NextIdFromTable(Generator, "Claim", "ClaimId"), EDatabaseError);
    EXPECT_EQ(Posts, 1);
    EXPECT_EQ(Folder.Rows("Shared", "SELECT Counter FROM Generate"), QStringList{"8"});
}

TEST_F(QVDBTest, NextIdRetrySeesTheCounterRowThatAnotherProgramAppended)
{
    TTable Generator;
    Generator.SetDatabaseName("Shared");
    Generator.SetTableName("Generate");
    Generator.Open();
    // Another program appends the first row of the counter after this one
    // opened its table: the first try's append clashes, the next finds it.
    Folder.Exec("Shared", "INSERT INTO Generate VALUES ('Claim', 'ClaimId', 5)");
    EXPECT_EQ(NextIdFromTable(Generator, "Claim", "ClaimId"), 6);
    EXPECT_EQ(Folder.Rows("Shared", "SELECT Counter FROM Generate"), QStringList{"6"});
    // Its increments since are counted on, not overwritten.
    Folder.Exec("Shared", "UPDATE Generate SET Counter = 20");
    EXPECT_EQ(NextIdFromTable(Generator, "Claim", "ClaimId"), 21);
}

TEST_F(QVDBTest, PostWithFreeIdTakesTheLowestFreeValueAfterKeyViolations)
{
    Folder.Exec("Shared", "INSERT INTO Contact VALUES (1, 0, 'a'), (1, 1, 'b'), (1, 3, 'd'), (2, 0, 'x')");
    TTable Contact;
    Contact.SetDatabaseName("Shared");
    Contact.SetTableName("Contact");
    int Posts = 0;
    Contact.BeforePost = [&](TDataSet&) { ++Posts; };
    Contact.Open();

    struct TCase {
        int ClaimId;
        int Expected;
        int Posts;
    };
    for (const TCase& C : {TCase{1, 2, 3}, TCase{3, 0, 1}, TCase{1, 4, 5}}) {
        Posts = 0;
        Contact.Append();
        Contact.FieldByName("ClaimId").SetAsInteger(C.ClaimId);
        Contact.FieldByName("Name").SetAsString("new");
        EXPECT_EQ(PostWithFreeId(Contact, "ContactId"), C.Expected);
        EXPECT_EQ(Posts, C.Posts);
        EXPECT_EQ(Contact.State(), dsBrowse);
    }
    EXPECT_EQ(Folder.Rows("Shared", "SELECT ContactId FROM Contact WHERE ClaimId = 1 ORDER BY 1"),
              (QStringList{"0", "1", "2", "3", "4"}));
}

TEST_F(QVDBTest, PostWithFreeIdRaisesEveryOtherErrorWithoutTryingOn)
{
    TTable Contact;
    Contact.SetDatabaseName("Shared");
    Contact.SetTableName("Contact");
    int Posts = 0;
    Contact.BeforePost = [&](TDataSet&) { ++Posts; };
    Contact.Open();

    // A required parent key left empty.
    Contact.Append();
    EXPECT_THROW(PostWithFreeId(Contact, "ContactId"), EDatabaseError);
    EXPECT_LE(Posts, 1);
    EXPECT_EQ(Contact.State(), dsInsert);
    EXPECT_EQ(Contact.FieldByName("ContactId").AsInteger(), 0);
    Contact.Cancel();

    // A clash on a unique key without the field never ends by trying on.
    Contact.Close();
    Folder.Exec("Shared", "INSERT INTO Contact VALUES (1, 0, 'Taken')");
    Contact.AddIndex("ByName", "Name", ixUnique);
    Contact.Open();
    Contact.Append();
    Contact.FieldByName("ClaimId").SetAsInteger(2);
    Contact.FieldByName("Name").SetAsString("Taken");
    try {
        PostWithFreeId(Contact, "ContactId");
        FAIL() << "no error";
    } catch (const EDBEngineError& E) {
        EXPECT_EQ(E.LastErrorCode(), DBIERR_KEYVIOL);
    }
    EXPECT_EQ(Contact.State(), dsInsert);
    Contact.Cancel();
}

// --- SQL text

TEST(QVDBSQLText, ValuesAsSQLText)
{
    const TFormatSettings Saved = FormatSettings;
    FormatSettings.DecimalSeparator = ',';  // a regional comma changes nothing
    struct TCase {
        TVarRec Value;
        QString Text;
    };
    const TCase Cases[] = {
        {0, "0"},
        {-42, "-42"},
        {2147483647, "2147483647"},
        {true, "TRUE"},
        {false, "FALSE"},
        {QChar('x'), "'x'"},
        {QChar('\''), "''''"},
        {2.5, "2.5"},
        {-0.125, "-0.125"},
        {1.0 / 3.0, "0.333333333333333"},
        {1e20, "1e+20"},
        {QString("O'Brien"), "'O''Brien'"},
        {QString("say \"hi\""), "'say \"hi\"'"},
        {"", "''"},
        {TVarRec(vtString, QString("short")), "'short'"},
        {TVarRec(vtPChar, QString("p")), "'p'"},
        {nullptr, "NULL"},
        {TVarRec(vtObject, QVariant()), "NULL"},
        {TVarRec(vtClass, QVariant()), "NULL"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(SQLValueAsString(C.Value), C.Text) << C.Text.toStdString();
    FormatSettings = Saved;

    for (const int Kind : {9, 10, 12, 13, 14, 15, 16, 99}) {
        try {
            SQLValueAsString(TVarRec(Kind, 1));
            ADD_FAILURE() << Kind;
        } catch (const EDatabaseError& E) {
            EXPECT_EQ(E.Message(), "Unhandled data type " + QString::number(Kind) + " in SQLValueAsString");
        }
    }
}

TEST(QVDBSQLText, WhereClauses)
{
    struct TCase {
        QStringList Names;
        TVarRecs Values;
        QString Clause;
    };
    const TCase Cases[] = {
        {{}, {}, ""},
        {{"ClaimId"}, {12}, "ClaimId = 12"},
        {{"ClaimId", "ContactId"}, {12, -3}, "ClaimId = 12 AND ContactId = -3"},
        {{"", "ContactId"}, {12, 3}, "ContactId = 3"},  // later pairs keep their positions
        {{"ClaimId", "Name"}, {12}, "ClaimId = 12 AND Name = NULL"},
        {{"A", "B"}, {QString("x'y"), true}, "A = 'x''y' AND B = TRUE"},
        {{""}, {}, ""},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(SQLWhereClause(C.Names, C.Values), C.Clause) << C.Clause.toStdString();
    EXPECT_THROW(SQLWhereClause({"A"}, {TVarRec(vtCurrency, 1.5)}), EDatabaseError);
}

TEST_F(QVDBTest, WhereClauseTextIsSQLThatTheEngineReadsAsMeant)
{
    Folder.Exec("Shared",
                "INSERT INTO Claim (ClaimId, FileNumber, Amount, Closed) VALUES (1, 'say \"hi\"', 2.5, 1)");
    Folder.Exec("Shared",
                "INSERT INTO Claim (ClaimId, FileNumber, Amount, Closed) VALUES (2, 'O''Brien', -1, 0)");
    Folder.Exec("Shared",
                "INSERT INTO Claim (ClaimId, FileNumber, Amount, Closed) VALUES (3, 'FileNumber', 0, 0)");
    struct TCase {
        QStringList Names;
        TVarRecs Values;
        QString Ids;
    };
    const TCase Cases[] = {
        {{"FileNumber"}, {QString("say \"hi\"")}, "1"},
        {{"FileNumber", "Closed"}, {QString("O'Brien"), false}, "2"},
        {{"FileNumber"}, {QString("FileNumber")}, "3"},  // a value, not the column
        {{"Amount"}, {2.5}, "1"},
        {{"ClaimId", "FileNumber"}, {1}, ""},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(
            Folder.Rows("Shared", "SELECT ClaimId FROM Claim WHERE " + SQLWhereClause(C.Names, C.Values))
                .join(','),
            C.Ids);
}

// --- Copy and delete

class QVDBTablesTest : public QVDBTest {
protected:
    void SetUp() override
    {
        QVDBTest::SetUp();
        Folder.CreateClaimTables("Local");
        Folder.Exec("Shared",
                    "INSERT INTO Claim (ClaimId, FileNumber, Amount, Closed) VALUES "
                    "(1, 'a:b', 1.5, 0), (2, 'F-2', 2, 1), (3, 'F-3', NULL, 0)");
        Folder.Exec("Shared", "INSERT INTO Contact VALUES (1, 0, 'A'), (1, 1, 'B'), (2, 0, 'C')");
    }
};

TEST_F(QVDBTablesTest, CopyTablesCopiesTheMatchingRowsOfEachTable)
{
    CopyTables("Shared", "Local", {"Claim", "Contact"}, {"", ""}, {"ClaimId"}, {1});
    EXPECT_EQ(Folder.Rows("Local", "SELECT * FROM Claim"), QStringList{"1|a:b|1.5|False"});
    EXPECT_EQ(Folder.Rows("Local", "SELECT * FROM Contact ORDER BY ContactId"),
              (QStringList{"1|0|A", "1|1|B"}));

    // No conditions: every row; a text value is compared as text.
    DeleteTables("Local", {"Claim", "Contact"}, {}, {});
    Folder.Exec("Shared", "CREATE TABLE ClaimCopy AS SELECT * FROM Claim WHERE 0");
    CopyTables("Shared", "", {"Claim"}, {"ClaimCopy"}, {"FileNumber"}, {QString("a:b")});
    EXPECT_EQ(Folder.Rows("Shared", "SELECT ClaimId FROM ClaimCopy"), QStringList{"1"});
    CopyTables("Shared", "Local", {"Claim", "Contact"}, {"", ""}, {}, {});
    EXPECT_EQ(Folder.Rows("Local", "SELECT COUNT(*) FROM Claim"), QStringList{"3"});
    EXPECT_EQ(Folder.Rows("Local", "SELECT COUNT(*) FROM Contact"), QStringList{"3"});
}

TEST_F(QVDBTablesTest, CopyStopsAtTheFirstFailingTable)
{
    Folder.Exec("Local", "INSERT INTO Contact VALUES (1, 0, 'already')");
    EXPECT_THROW(
        CopyTables("Shared", "Local", {"Claim", "Contact", "Generate"}, {"", "", ""}, {"ClaimId"}, {1}),
        EDBEngineError);
    EXPECT_EQ(Folder.Rows("Local", "SELECT ClaimId FROM Claim"), QStringList{"1"});
    EXPECT_EQ(Folder.Rows("Local", "SELECT Name FROM Contact"), QStringList{"already"});
}

TEST_F(QVDBTablesTest, DeleteTablesDeletesTheMatchingRows)
{
    DeleteTables("Shared", {"Contact"}, {"ClaimId", "ContactId"}, {1, 1});
    EXPECT_EQ(Folder.Rows("Shared", "SELECT Name FROM Contact ORDER BY 1"), (QStringList{"A", "C"}));
    DeleteTables("Shared", {"Claim", "Contact"}, {"ClaimId"}, {1});
    EXPECT_EQ(Folder.Rows("Shared", "SELECT ClaimId FROM Claim ORDER BY 1"), (QStringList{"2", "3"}));
    EXPECT_EQ(Folder.Rows("Shared", "SELECT Name FROM Contact ORDER BY 1"), (QStringList{"C"}));

    // Rows that are not there, a name without a value (compares with NULL,
    // so nothing matches), a Boolean condition.
    DeleteTables("Shared", {"Claim", "Contact"}, {"ClaimId"}, {99});
    DeleteTables("Shared", {"Claim"}, {"ClaimId", "FileNumber"}, {2});
    EXPECT_EQ(Folder.Rows("Shared", "SELECT COUNT(*) FROM Claim"), QStringList{"2"});
    DeleteTables("Shared", {"Claim"}, {"Closed"}, {true});
    EXPECT_EQ(Folder.Rows("Shared", "SELECT ClaimId FROM Claim"), QStringList{"3"});

    DeleteTables("Shared", {"Claim", "Contact"}, {}, {});
    EXPECT_EQ(Folder.Rows("Shared", "SELECT COUNT(*) FROM Contact"), QStringList{"0"});
    EXPECT_THROW(DeleteTables("Shared", {"Claim"}, {"ClaimId"}, {TVarRec(vtInt64, 1)}), EDatabaseError);
}

TEST_F(QVDBTablesTest, FieldNamesAreNamesNotSQL)
{
    // A name that reads as a condition must not widen the statement, and a
    // misspelt name fails instead of matching nothing.
    EXPECT_THROW(DeleteTables("Shared", {"Contact"}, {"1 = 1 OR ClaimId"}, {99}), EDBEngineError);
    EXPECT_THROW(CopyTables("Shared", "Local", {"Claim"}, {""}, {"1 = 1 OR ClaimId"}, {99}), EDBEngineError);
    EXPECT_THROW(DeleteTables("Shared", {"Contact"}, {"ClaimIdd"}, {1}), EDBEngineError);
    EXPECT_EQ(Folder.Rows("Shared", "SELECT COUNT(*) FROM Contact"), QStringList{"3"});
    EXPECT_EQ(Folder.Rows("Local", "SELECT COUNT(*) FROM Claim"), QStringList{"0"});

    // A table name holding a double quote is still one name.
    Folder.Exec("Shared", "CREATE TABLE \"Odd\"\"Name\" (ClaimId INT)");
    Folder.Exec("Shared", "INSERT INTO \"Odd\"\"Name\" VALUES (1), (2)");
    DeleteTables("Shared", {"Odd\"Name"}, {"ClaimId"}, {1});
    EXPECT_EQ(Folder.Rows("Shared", "SELECT ClaimId FROM \"Odd\"\"Name\""), QStringList{"2"});
}

}  // namespace
