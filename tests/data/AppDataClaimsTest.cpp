#include "AppDataFixture.h"

#include "platform/db/DBError.h"

#include <sqlite3.h>

namespace {

QString Ids(TAppDataTest&, const QString& DatabaseName, const QString& TableName, const QString& Field)
{
    TQuery Q;
    Q.SetSQL("SELECT " + Field + " FROM \":" + DatabaseName + ":" + TableName + "\" ORDER BY " + Field);
    Q.Open();
    QStringList Out;
    for (Q.First(); !Q.Eof(); Q.Next())
        Out << Q.Fields(0).AsString();
    return Out.join(',');
}

}  // namespace

TEST_F(TAppDataTest, CheckOutAndInMoveTheWholeClaimWithItsIds)
{
    TAppDataModule& M = Start();
    AddClaim("Shared", 7, "A");
    AddClaim("Shared", 8, "B");
    M.EmptyClaimTables("Local");
    M.CheckOutClaim(7, "Shared", "Local");
    EXPECT_TRUE(Value("Shared", "SELECT Accessed FROM Claim WHERE ClaimId = 7").toBool());
    EXPECT_FALSE(Value("Shared", "SELECT Accessed FROM Claim WHERE ClaimId = 8").toBool());
    for (const char* T : {"Claim", "Contact", "CntctLoc", "Activity", "Photo", "Attach"})
        EXPECT_EQ(Count("Local", T), Count("Shared", T, "ClaimId = 7")) << T;
    EXPECT_EQ(Ids(*this, "Local", "Activity", "ActivityId"), "7000,7001,7002");
    EXPECT_EQ(Ids(*this, "Local", "Contact", "ContactId"), "0,1");
    EXPECT_EQ(Value("Local", "SELECT Photo FROM Photo").toByteArray(), QByteArray(64, 'a'));

    // Edit the working copy, then check it in: the claim is replaced whole.
    Exec("Local", "UPDATE Claim SET FileNumber = 'A2'");
    Exec("Local", "DELETE FROM Activity WHERE ActivityId = 7001");
    M.CheckInClaim(7, "Local", "Shared");
    EXPECT_EQ(Value("Shared", "SELECT FileNumber FROM Claim WHERE ClaimId = 7").toString(), "A2");
    EXPECT_EQ(Count("Shared", "Activity", "ClaimId = 7"), 2);
    EXPECT_EQ(Count("Shared", "Activity", "ClaimId = 8"), 3);

    // A claim the target does not hold yet is simply inserted; an unknown one copies nothing.
    AddClaim("Local", 9, "N");
    M.CheckInClaim(9, "Local", "Shared");
    EXPECT_EQ(Count("Shared", "Claim", "ClaimId = 9"), 1);
    M.CheckOutClaim(42, "Shared", "Local");
    EXPECT_EQ(Count("Local", "Claim", "ClaimId = 42"), 0);

    M.DeleteClaim(7, "Local");
    M.DeleteClaim(7, "Local");  // nothing left: no error
    EXPECT_EQ(Count("Local", "Claim", "ClaimId = 7"), 0);
    M.EmptyClaimTables("Local");
    for (const char* T : {"Claim", "Contact", "CntctLoc", "Activity", "Photo", "Attach"})
        EXPECT_EQ(Count("Local", T), 0) << T;
    EXPECT_EQ(Count("Local", "App"), 1);
}

TEST_F(TAppDataTest, CopiesMatchColumnsByName)
{
    Start();
    AddClaim("Shared", 3, "X");
    // A Local Contact table whose fields stand in another order.
    Stop();
    RawExec(DbFile("Local"), "DROP TABLE Contact");
    RawExec(DbFile("Local"),
            "CREATE TABLE Contact (ContactLastName \"STRING(40)\", ContactId \"REQUIRED INTEGER4\", "
            "ClaimId \"REQUIRED INTEGER4\", ContactFirstName \"STRING(40)\", ContactTypeId INTEGER4, "
            "ContactPerson BOOLEAN, ContactCellular \"STRING(21)\", ContactPager \"STRING(30)\")");
    TAppDataModule& N = Start();
    N.CheckOutClaim(3, "Shared", "Local");
    EXPECT_EQ(Value("Local", "SELECT ContactLastName FROM Contact WHERE ContactId = 1").toString(), "X");
    EXPECT_EQ(Value("Local", "SELECT ClaimId FROM Contact WHERE ContactId = 1").toInt(), 3);
    Exec("Local", "UPDATE Contact SET ContactLastName = 'Y'");
    N.CheckInClaim(3, "Local", "Shared");
    EXPECT_EQ(Ids(*this, "Shared", "Contact", "ContactLastName"), "Y,Y");
    EXPECT_EQ(Ids(*this, "Shared", "Contact", "ContactId"), "0,1");
}

TEST_F(TAppDataTest, TransactionRuleNestsAndRollsBackOnlyItsOwn)
{
    TAppDataModule& M = Start();
    AddClaim("Shared", 5, "Old");
    // Inside a caller's transaction nothing is committed by the operation.
    M.SharedDatabase->StartTransaction();
    M.DeleteClaim(5, "Shared");
    EXPECT_TRUE(M.SharedDatabase->InTransaction());
    EXPECT_EQ(Count("Shared", "Claim", "ClaimId = 5"), 0);
    M.SharedDatabase->Rollback();
    EXPECT_EQ(Count("Shared", "Activity", "ClaimId = 5"), 3);

    // A check-in whose copy fails part way leaves the store as it was.
    AddClaim("Local", 5, "New", 4, 5);
    Exec("Shared", "DROP TABLE Attach");
    EXPECT_THROW(M.CheckInClaim(5, "Local", "Shared"), EDBEngineError);
    EXPECT_FALSE(M.SharedDatabase->InTransaction());
    EXPECT_EQ(Value("Shared", "SELECT FileNumber FROM Claim WHERE ClaimId = 5").toString(), "Old");
    EXPECT_EQ(Count("Shared", "Contact", "ClaimId = 5"), 2);
    EXPECT_EQ(Count("Shared", "Activity", "ClaimId = 5"), 3);

    // The caller's transaction stays open after the failure; its owner decides.
    M.SharedDatabase->StartTransaction();
    EXPECT_THROW(M.CheckInClaim(5, "Local", "Shared"), EDBEngineError);
    EXPECT_TRUE(M.SharedDatabase->InTransaction());
    M.SharedDatabase->Rollback();

    try {
        M.DeleteClaim(5, "Nowhere");
        FAIL();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Database Nowhere not found");
    }
}

TEST_F(TAppDataTest, CheckOutRollsBackTheMarkingWhenTheCopyFails)
{
    TAppDataModule& M = Start();
    AddClaim("Shared", 5, "S");
    AddClaim("Local", 5, "L");  // the copy collides with the rows already there
    EXPECT_THROW(M.CheckOutClaim(5, "Shared", "Local"), EDBEngineError);
    EXPECT_FALSE(Value("Shared", "SELECT Accessed FROM Claim WHERE ClaimId = 5").toBool());
    EXPECT_EQ(Value("Local", "SELECT FileNumber FROM Claim WHERE ClaimId = 5").toString(), "L");
}

TEST_F(TAppDataTest, DeleteContactTakesItsLocations)
{
    TAppDataModule& M = Start();
    AddClaim("Local", 2, "C", 3);
    M.DeleteContact(2, 1, "Local", true);
    EXPECT_EQ(Ids(*this, "Local", "Contact", "ContactId"), "0,2");
    EXPECT_EQ(Ids(*this, "Local", "CntctLoc", "ContactId"), "0,2");
    EXPECT_FALSE(M.LocalDatabase->InTransaction());

    M.LocalDatabase->StartTransaction();
    M.DeleteContact(2, 0, "Local", false);
    M.LocalDatabase->Rollback();
    EXPECT_EQ(Ids(*this, "Local", "Contact", "ContactId"), "0,2");
    EXPECT_THROW(M.DeleteContact(2, 0, "Nowhere", true), EDatabaseError);
}

TEST_F(TAppDataTest, CheckOutWhoseCommitFailsLeavesNeitherDatabaseChanged)
{
    TAppDataModule& M = Start();
    AddClaim("Shared", 5, "S");
    // The engine refuses the one commit that follows.
    sqlite3_commit_hook(
        Session.Handle(),
        [](void*) {
            sqlite3_commit_hook(Session.Handle(), nullptr, nullptr);
            return 1;
        },
        nullptr);
    EXPECT_THROW(M.CheckOutClaim(5, "Shared", "Local"), EDBEngineError);
    EXPECT_FALSE(M.SharedDatabase->InTransaction());
    EXPECT_FALSE(M.LocalDatabase->InTransaction());
    EXPECT_FALSE(Value("Shared", "SELECT Accessed FROM Claim WHERE ClaimId = 5").toBool());
    for (const char* T : {"Claim", "Contact", "CntctLoc", "Activity", "Photo", "Attach"})
        EXPECT_EQ(Count("Local", T), 0) << T;
    // Both databases stay usable.
    M.CheckOutClaim(5, "Shared", "Local");
    EXPECT_EQ(Count("Local", "Activity"), 3);
}

TEST_F(TAppDataTest, DeleteContactThatFailsPartWayRollsBackItsOwnTransaction)
{
    TAppDataModule& M = Start();
    AddClaim("Local", 2, "C", 3);
    Exec("Local", "DROP TABLE CntctLoc");
    EXPECT_THROW(M.DeleteContact(2, 1, "Local", true), EDBEngineError);
    EXPECT_FALSE(M.LocalDatabase->InTransaction());
    EXPECT_EQ(Ids(*this, "Local", "Contact", "ContactId"), "0,1,2");
}

TEST_F(TAppDataTest, ACopyFailsOnAFieldTheTargetLacksAndChangesNothing)
{
    TAppDataModule& M = Start();
    AddClaim("Shared", 4, "S");
    Exec("Shared", "UPDATE Claim SET Estimate = X'0102' WHERE ClaimId = 4");
    Exec("Local", "ALTER TABLE Claim DROP COLUMN Estimate");
    try {
        M.CheckOutClaim(4, "Shared", "Local");
        FAIL() << "the estimate would be lost";
    } catch (const EAppDataError& E) {
        EXPECT_EQ(QString::fromUtf8(E.what()),
                  "Cannot copy table Claim from Shared to Local: the target has no field Estimate");
    }
    EXPECT_EQ(Count("Local", "Claim"), 0);
    EXPECT_FALSE(Value("Shared", "SELECT Accessed FROM Claim WHERE ClaimId = 4").toBool());
    // The other way a field the source lacks stays empty in the target.
    AddClaim("Local", 6, "L");
    M.CheckInClaim(6, "Local", "Shared");
    EXPECT_EQ(Value("Shared", "SELECT FileNumber FROM Claim WHERE ClaimId = 6").toString(), "L");
}
