#include "ClaimPagesFixture.h"

#include "platform/db/DBField.h"
#include "platform/db/DBTable.h"
#include "platform/ui/testing/ScriptedUi.h"
#include "workspace/Claim.h"

#include <QFile>
#include <QPushButton>

namespace {

const QString ClearQuestion
    = QStringLiteral("This will delete all data in BCS for this claim.\r\nAre you sure?");

class ClaimEstimateTest : public TClaimPagesTest {
protected:
    TClaimForm& OpenWithEstimate(const QByteArray& Estimate)
    {
        AddClaimWithAdjuster(7, QStringLiteral("Pat Adjuster"));
        if (!Estimate.isNull()) {
            TTable T;
            T.SetDatabaseName(QStringLiteral("Shared"));
            T.SetTableName(QStringLiteral("Claim"));
            T.Open();
            T.Edit();
            T.FieldByName(QStringLiteral("Estimate")).SetAsBytes(Estimate);
            T.Post();
        }
        TClaimForm& C = Open(7);
        C.PageControl->setCurrentWidget(C.EstimateTab);
        return C;
    }
    static QByteArray Estimate(TClaimForm& C) { return C.ClaimTable->FieldByName("Estimate").AsBytes(); }
};

}  // namespace

TEST_F(ClaimEstimateTest, ThePageHoldsItsThreeButtonsOneHidden)
{
    TClaimForm& C = OpenWithEstimate({});
    EXPECT_EQ(C.BCSBtn->text(), "Start BCS");
    EXPECT_EQ(C.Button1->text(), "Clear");
    EXPECT_EQ(C.Button2->text(), "Extract");
    EXPECT_TRUE(C.Button2->isHidden());
}

TEST_F(ClaimEstimateTest, ClearAsksAndEmptiesOnlyOnYes)
{
    TClaimForm& C = OpenWithEstimate(QByteArray("PK-archive"));
    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtConfirmation, ClearQuestion, {mbYes, mbNo}, mrNo);
        C.Button1->click();
    }
    EXPECT_EQ(Estimate(C), "PK-archive");
    EXPECT_EQ(C.ClaimTable->State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(C.FModified);
    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtConfirmation, ClearQuestion, {mbYes, mbNo}, mrYes);
        C.Button1->click();
    }
    EXPECT_TRUE(C.ClaimTable->FieldByName("Estimate").IsNull());
    EXPECT_EQ(C.ClaimTable->State(), TDataSetState::dsEdit);
    EXPECT_TRUE(C.FModified);
}

TEST_F(ClaimEstimateTest, ClearOnAClaimWithoutEstimateStillMarksTheWindowModified)
{
    TClaimForm& C = OpenWithEstimate({});
    TExpectedPrompts Prompts;
    Prompts.Expect(mtConfirmation, ClearQuestion, {mbYes, mbNo}, mrYes);
    C.Button1->click();
    EXPECT_TRUE(C.ClaimTable->FieldByName("Estimate").IsNull());
    EXPECT_EQ(C.ClaimTable->State(), TDataSetState::dsEdit);
    EXPECT_TRUE(C.FModified);
}

TEST_F(ClaimEstimateTest, StartWithoutTheProgramSaysSoAndKeepsTheRowInEdit)
{
    qputenv("WINEPREFIX", QFile::encodeName(Base() + "no-wine"));
    TClaimForm& C = OpenWithEstimate({});
    {
        TExpectedPrompts Prompts;
        Prompts.ExpectError(QStringLiteral("BCS is not installed properly."));
        C.BCSBtn->click();
    }
    EXPECT_EQ(C.ClaimTable->State(), TDataSetState::dsEdit);
    qunsetenv("WINEPREFIX");
}

TEST_F(ClaimEstimateTest, ExtractWritesTheArchiveBytes)
{
    TClaimForm& C = OpenWithEstimate(QByteArray("PK\x03\x04 estimate bytes", 20));
    const QString Target = Base() + "estimate.zip";
    {
        TExpectedFileDialogs Dialogs;
        Dialogs.ExpectSave(Target);
        C.Button2Click();
        ASSERT_EQ(Dialogs.Requests().size(), 1);
        EXPECT_EQ(Dialogs.Requests().first().DefaultExt, ".zip");
        EXPECT_EQ(Dialogs.Requests().first().Filter, "zip files (*.zip)|*.zip");
    }
    QFile F(Target);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_EQ(F.readAll(), QByteArray("PK\x03\x04 estimate bytes", 20));
}
