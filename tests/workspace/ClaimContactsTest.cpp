#include "ClaimFixture.h"

#include "platform/db/DBError.h"
#include "platform/db/DBQuery.h"
#include "platform/db/DBTable.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/ToolBar.h"
#include "workspace/Claim.h"
#include "workspace/CntctLoc.h"
#include "workspace/Contact.h"

#include <QPushButton>
#include <QTabWidget>

// The claim window's contacts and their locations, with the two dialogs.

namespace {

class ClaimContactsTest : public TClaimTest {
protected:
    // Answers the next contact dialog: fills the last name, then OK or Cancel.
    static void AnswerContact(const QString& LastName, bool Ok = true)
    {
        WhenModalShown([LastName, Ok](QWidget* W) {
            auto* F = qobject_cast<TContactForm*>(W);
            ASSERT_NE(F, nullptr);
            EXPECT_EQ(F->Caption(), "Contact");
            F->ContactTable->FieldByName("ContactLastName").SetAsString(LastName);
            (Ok ? F->OkBtn : F->CancelBtn)->click();
        });
    }
    static void AnswerLocation(const QString& Description, bool Ok = true)
    {
        WhenModalShown([Description, Ok](QWidget* W) {
            auto* F = qobject_cast<TContactLocationForm*>(W);
            ASSERT_NE(F, nullptr);
            EXPECT_EQ(F->Caption(), "Contact Location");
            EXPECT_EQ(F->PageControl1->tabText(0), "Physical Address");
            EXPECT_EQ(F->PageControl1->tabText(1), "Mailing Address");
            F->CLocTable->FieldByName("CLocDescription").SetAsString(Description);
            (Ok ? F->OkBtn : F->CancelBtn)->click();
        });
    }
    // The first column of every row of a query on "Local", joined.
    static QString Rows(const QString& Sql)
    {
        TQuery Q;
        Q.SetDatabaseName("Local");
        Q.SetSQL(Sql);
        Q.Open();
        QStringList Result;
        for (; !Q.Eof(); Q.Next())
            Result << Q.Fields(0).AsString();
        return Result.join(",");
    }
};

}  // namespace

TEST_F(ClaimContactsTest, ContactsTakeTheLowestFreeId)
{
    AddClaim(5);
    TClaimForm* C = EditClaim(5);
    ASSERT_NE(C, nullptr);
    EXPECT_FALSE(C->PageControl->isTabVisible(C->PageControl->indexOf(C->ContactTab)));
    EXPECT_TRUE(C->NewContactBtn->isEnabled());
    EXPECT_FALSE(C->EditContactBtn->isEnabled());
    EXPECT_FALSE(C->DeleteContactBtn->isEnabled());
    EXPECT_FALSE(C->NewContactLocationBtn->isEnabled());
    C->ContactDBGridDblClick();  // nothing to edit: no dialog

    AnswerContact("Smith");
    C->NewContactBtn->click();
    EXPECT_TRUE(C->FModified);
    AnswerContact("Jones");
    C->NewContactBtn->click();
    EXPECT_EQ(Rows("SELECT ContactId || ContactLastName FROM Contact ORDER BY ContactId"), "0Smith,1Jones");
    EXPECT_EQ(C->ContactTable->FieldByName("ContactLastName").AsString(), "Jones") << "moved to the new row";
    EXPECT_EQ(C->ContactTable->FieldByName("TypeDescription").AsString(), "Insured");
    EXPECT_EQ(C->ContactTable->FieldByName("ContactPerson").DisplayText(), "No");
    EXPECT_TRUE(C->EditContactBtn->isEnabled());
    EXPECT_TRUE(C->NewContactLocationBtn->isEnabled());

    ASSERT_TRUE(C->ContactTable->Locate("ContactId", 0));
    C->DeleteContactBtn->click();
    AnswerContact("Brown");
    C->NewContactBtn->click();
    EXPECT_EQ(Rows("SELECT ContactId || ContactLastName FROM Contact ORDER BY ContactId"), "0Brown,1Jones");

    // Editing through a double-click.
    ASSERT_TRUE(C->ContactTable->Locate("ContactId", 1));
    AnswerContact("Jonas");
    C->ContactDBGridDblClick();
    EXPECT_EQ(C->ContactTable->FieldByName("ContactLastName").AsString(), "Jonas");
    C->SaveClaim();
    EXPECT_EQ(Value("Shared", "SELECT COUNT(*) FROM Contact WHERE ClaimId = 5").toInt(), 2);
}

TEST_F(ClaimContactsTest, LocationsBelongToTheirContact)
{
    AddClaim(5);
    AddRow("Shared", "Contact", {{"ClaimId", 5}, {"ContactId", 0}, {"ContactLastName", "Smith"}});
    AddRow("Shared", "Contact", {{"ClaimId", 5}, {"ContactId", 1}, {"ContactLastName", "Jones"}});
    AddRow("Shared", "CntctLoc",
           {{"ClaimId", 5}, {"ContactId", 0}, {"ContactLocationId", 0}, {"CLocTypeId", 1}});
    AddRow("Shared", "CntctLoc",
           {{"ClaimId", 5}, {"ContactId", 0}, {"ContactLocationId", 1}, {"CLocTypeId", 2}});
    TClaimForm* C = EditClaim(5);
    ASSERT_NE(C, nullptr);
    ASSERT_TRUE(C->ContactTable->Locate("ContactId", 0));
    EXPECT_EQ(C->CLocTable->RecordCount(), 2);
    EXPECT_EQ(C->CLocTable->FieldByName("TypeLookup").AsString(), "Work");
    EXPECT_TRUE(C->EditContactLocationBtn->isEnabled());

    ASSERT_TRUE(C->ContactTable->Locate("ContactId", 1));
    EXPECT_EQ(C->CLocTable->RecordCount(), 0);
    EXPECT_FALSE(C->EditContactLocationBtn->isEnabled());
    EXPECT_FALSE(C->DeleteContactLocationBtn->isEnabled());
    AnswerLocation("Office");
    C->NewContactLocationBtn->click();
    EXPECT_EQ(Rows("SELECT ContactId || '.' || ContactLocationId || CLocDescription FROM CntctLoc "
                   "WHERE CLocDescription IS NOT NULL"),
              "1.0Office");
    EXPECT_EQ(C->CLocTable->FieldByName("TypeLookup").AsString(), "Home");
    EXPECT_EQ(C->CLocTable->FieldByName("CLocPlace").DisplayText(), "No");

    // Cancel leaves the lists and the modified flag as they were.
    C->FModified = false;
    AnswerLocation("Cabin", false);
    C->NewContactLocationBtn->click();
    AnswerContact("Nobody", false);
    C->NewContactBtn->click();
    EXPECT_FALSE(C->FModified);
    EXPECT_EQ(Count("Local", "CntctLoc"), 3);
    EXPECT_EQ(Count("Local", "Contact"), 2);

    // A location deleted alone, then a contact with its locations.
    C->DeleteContactLocationBtn->click();
    EXPECT_TRUE(C->FModified);
    EXPECT_EQ(C->CLocTable->RecordCount(), 0);
    ASSERT_TRUE(C->ContactTable->Locate("ContactId", 0));
    C->DeleteContactBtn->click();
    EXPECT_EQ(Count("Local", "Contact"), 1);
    EXPECT_EQ(Count("Local", "CntctLoc"), 0);
    EXPECT_EQ(C->ContactTable->FieldByName("ContactLastName").AsString(), "Jones");
}

TEST_F(ClaimContactsTest, AFailedDeleteLeavesContactAndLocations)
{
    AddClaim(5);
    AddRow("Shared", "Contact", {{"ClaimId", 5}, {"ContactId", 0}, {"ContactLastName", "Smith"}});
    AddRow("Shared", "CntctLoc", {{"ClaimId", 5}, {"ContactId", 0}, {"ContactLocationId", 0}});
    TClaimForm* C = EditClaim(5);
    ASSERT_NE(C, nullptr);
    C->FModified = false;
    Exec("Local",
         "CREATE TRIGGER \"Local\".KeepLocations BEFORE DELETE ON CntctLoc BEGIN SELECT RAISE(ABORT, "
         "'locked'); END");
    {
        TScriptedMessages Prompts;  // the engine's own text
        C->DeleteContactBtn->click();
        EXPECT_EQ(Prompts.Shown().size(), 1);
    }
    EXPECT_EQ(Count("Local", "Contact"), 1);
    EXPECT_EQ(Count("Local", "CntctLoc"), 1);
    EXPECT_EQ(C->ContactTable->RecordCount(), 1);
    EXPECT_FALSE(C->FModified);
    Exec("Local", "DROP TRIGGER \"Local\".KeepLocations");
}

TEST_F(ClaimContactsTest, EditingARowOfAnotherTableIsRefused)
{
    AddClaim(5);
    TClaimForm* C = EditClaim(5);
    ASSERT_NE(C, nullptr);
    auto Dialog = MakeForm<TContactForm>(C);
    EXPECT_THROW(Dialog->EditContact(*C->CLocTable), EDatabaseError);
}
