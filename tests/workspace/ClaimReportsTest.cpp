#include "ClaimPagesFixture.h"

#include "platform/db/DBError.h"
#include "platform/db/DBField.h"
#include "platform/db/DBTable.h"
#include "platform/sys/FormatSettings.h"
#include "platform/report/ReportCapture.h"
#include "platform/sys/Exception.h"
#include "platform/ui/testing/QtTestApplication.h"
#include "reports/ActOpt.h"
#include "reports/ProofOpt.h"
#include "workspace/Claim.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

namespace {

class ClaimReportsTest : public TClaimPagesTest {
protected:
    TFormatSettingsOverride Regional{TFormatSettings::USDefaults()};
    TReportCapture Pages;

    TClaimForm& OpenClaim()
    {
        AddClaimWithAdjuster(7, QStringLiteral("Pat Adjuster"));
        return Open(7);
    }
    static QStringList Texts(const TReportDocument& Document, const QString& ComponentName)
    {
        QStringList L;
        for (const auto& [Page, Item] : Document.ItemsOf(ComponentName))
            L << Item->Text;
        return L;
    }
    static void Set(TClaimForm& C, const char* Field, const QVariant& Value)
    {
        C.ClaimTable->Edit();
        C.ClaimTable->FieldByName(QLatin1String(Field)).SetValue(Value);
    }
};

}  // namespace

TEST_F(ClaimReportsTest, TheMenuHoldsTheNineReportsInOrder)
{
    TClaimForm& C = OpenClaim();
    QStringList Captions;
    for (QAction* A : C.ReportsMenu->actions())
        Captions << A->text();
    EXPECT_EQ(Captions,
              (QStringList{"&Billing", "&Activity", "Ad&vance", "&Reserve", "Proo&f", "R&C Proof", "&Diagram",
                           "&Photos", "&Status"}));
    EXPECT_EQ(C.ReportsMenu->title(), "&Reports");
}

TEST_F(ClaimReportsTest, AReportPrintsTheEditNotYetPosted)
{
    TClaimForm& C = OpenClaim();
    Set(C, "FileNumber", "F-TYPED");
    C.ReportsMenu->actions().at(0)->trigger();  // "&Billing"
    ASSERT_EQ(Pages.Documents.size(), 1u);
    EXPECT_EQ(Texts(Pages.Last(), "FileNumberText"), QStringList{"F-TYPED"});
    EXPECT_EQ(C.ClaimTable->State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(C.FModified);
}

TEST_F(ClaimReportsTest, EveryItemWithoutOptionsPrintsOneReport)
{
    TClaimForm& C = OpenClaim();
    for (int I : {0, 2, 3, 5, 6, 7, 8}) {
        SCOPED_TRACE(C.ReportsMenu->actions().at(I)->text().toStdString());
        const size_t Before = Pages.Documents.size();
        C.ReportsMenu->actions().at(I)->trigger();
        EXPECT_EQ(Pages.Documents.size(), Before + 1);
    }
}

TEST_F(ClaimReportsTest, CancelInTheOptionsMakesNoReport)
{
    TClaimForm& C = OpenClaim();
    WhenModalShown([](QWidget* W) {
        auto* F = qobject_cast<TActOptForm*>(W);
        ASSERT_NE(F, nullptr);
        EXPECT_EQ(F->windowTitle(), "Activity Options");
        F->CancelBtn->click();
    });
    C.Activity1Click();
    EXPECT_TRUE(Pages.Documents.empty());

    WhenModalShown([](QWidget* W) {
        auto* F = qobject_cast<TActOptForm*>(W);
        ASSERT_NE(F, nullptr);
        F->ShowPaymentCheckBox->setChecked(true);
        F->OkBtn->click();
    });
    C.Activity1Click();
    EXPECT_EQ(Pages.Documents.size(), 1u);
    for (QWidget* W : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TActOptForm*>(W), nullptr) << "the dialog is freed";
}

TEST_F(ClaimReportsTest, ProofAsReplacementCostKeepsTheHoldbackInTheClaim)
{
    TClaimForm& C = OpenClaim();
    Set(C, "FinalBldIns", 1000.0);
    Set(C, "Holdback", 250.0);
    auto Proof = [&](int Item) {
        WhenModalShown([Item](QWidget* W) {
            auto* F = qobject_cast<TProofOptForm*>(W);
            ASSERT_NE(F, nullptr);
            F->SetItemIndex(Item);
            F->OkBtn->click();
        });
        C.Proof1Click();
        return Texts(Pages.Last(), "Para8Amount");
    };
    EXPECT_EQ(Proof(1), QStringList{"$1,000.00"});  // "RC Claim"
    EXPECT_EQ(Proof(0), QStringList{"$750.00"});  // "ACV Claim"
}

TEST_F(ClaimReportsTest, AReportThatFailsReachesTheUserAndLeavesTheWindowWorking)
{
    TClaimForm& C = OpenClaim();
    Pages.OnDocument = [](const TReportDocument&) { throw Exception(QStringLiteral("printer on fire")); };
    EXPECT_THROW(C.Status1Click(), Exception);
    Pages.OnDocument = nullptr;
    C.Status1Click();
    EXPECT_EQ(Pages.Documents.size(), 2u);
}

// A row that cannot be posted stops a report item before any dialog or form.
TEST_F(ClaimReportsTest, APostThatFailsStopsBeforeAnyForm)
{
    TClaimForm& C = OpenClaim();
    C.PhotoTable->Append();
    C.PhotoTable->FieldByName("PhotoId").Clear();  // required
    bool OptionsShown = false;
    WhenModalShown([&](QWidget* W) {
        OptionsShown = true;
        if (auto* F = qobject_cast<TActOptForm*>(W))
            F->CancelBtn->click();
        else if (auto* P = qobject_cast<TProofOptForm*>(W))
            P->CancelBtn->click();
    });
    EXPECT_THROW(C.Billing1Click(), EDatabaseError);
    EXPECT_THROW(C.Activity1Click(), EDatabaseError);
    EXPECT_THROW(C.Proof1Click(), EDatabaseError);
    EXPECT_FALSE(OptionsShown);
    EXPECT_TRUE(Pages.Documents.empty());
}
