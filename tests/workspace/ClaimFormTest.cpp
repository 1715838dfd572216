#include "WorkspaceFixture.h"

#include "data/AppData.h"
#include "lib/QVForm.h"
#include "platform/db/DBTable.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "workspace/Claim.h"
#include "workspace/Organize.h"

#include <QTabWidget>

namespace {

const QDateTime Now(QDate(2026, 6, 15), QTime(10, 0));

class ClaimFormTest : public TWorkspaceTest {
protected:
    void SetUp() override
    {
        TWorkspaceTest::SetUp();
        Clock = std::make_unique<TClockOverride>(Now);
        StartData();
        WriteNormalShutdownInteger(1);
    }
    void TearDown() override
    {
        TWorkspaceTest::TearDown();
        Clock.reset();
    }

    TClaimForm* ClaimWindow() const { return Main ? FindMDIChild<TClaimForm>(Main.get()) : nullptr; }

    std::unique_ptr<TClockOverride> Clock;
};

}  // namespace

TEST_F(ClaimFormTest, PagesInOrderWithTheirCaptions)
{
    StartMain();
    Organizer()->ClaimNewAction->Execute();
    TClaimForm* C = ClaimWindow();
    ASSERT_NE(C, nullptr);
    QStringList Captions;
    for (int I = 0; I < C->PageControl->count(); ++I)
        Captions << C->PageControl->tabText(I) + (C->PageControl->isTabVisible(I) ? "" : "(hidden)");
    EXPECT_EQ(Captions.join(","),
              "Assignment,Activity,Attachment,Closing,Billing,Contact(hidden),Diagram(hidden),"
              "Estimate,Photo,Policy,Progress,Subrogation,Valuation(hidden)");
    QStringList Inner;
    for (int I = 0; I < C->ProgressPageControl->count(); ++I)
        Inner << C->ProgressPageControl->tabText(I);
    EXPECT_EQ(Inner.join(","), "Reserve,Status,Advance,Proof,RC Proof");
    EXPECT_EQ(C->PageControl->currentWidget(), C->AssignmentTab);
    EXPECT_TRUE(C->FModified);
}
