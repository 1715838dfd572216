#include "WorkspaceFixture.h"

#include "data/AppData.h"
#include "exchange/Synchronize.h"
#include "platform/db/DBTable.h"
#include "platform/ftp/FTPClient.h"
#include "platform/registry/SecretStore.h"
#include "platform/ui/Action.h"
#include "tests/fixtures/FtpServer.h"
#include "workspace/Organize.h"

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class OrganizerSynchronizeTest : public TWorkspaceTest {
protected:
    void SetUp() override
    {
        TWorkspaceTest::SetUp();
        StartData();
        Server = std::make_unique<TFtpTestServer>("adj7", "pw");
        TTable T;
        T.SetDatabaseName("Local");
        T.SetTableName("App");
        T.Open();
        T.Edit();
        T.FieldByName("FTPHost").SetAsString("127.0.0.1");
        T.FieldByName("FTPUserID").SetAsString("adj7");
        T.FieldByName("FTPPassword").SetAsString(ProtectSecret("pw"));
        T.Post();
    }
    void TearDown() override
    {
        TWorkspaceTest::TearDown();
        Server.reset();
    }

    // A claim file from the home office: a whole claim under a file number.
    QByteArray ClaimFile(int ClaimId)
    {
        AddClaim(ClaimId);
        const QString Name = Dir.filePath("c.qve");
        AppDataModule->ExportClaim(ClaimId, "Shared", Name);
        AppDataModule->DeleteClaim(ClaimId, "Shared");
        QFile F(Name);
        EXPECT_TRUE(F.open(QIODevice::ReadOnly));
        return F.readAll();
    }

    std::unique_ptr<TFtpTestServer> Server;
};

TEST_F(OrganizerSynchronizeTest, TheOrganizerShowsNewClaimsOnceTheDialogCloses)
{
    Server->Put("Fieldbox", "A.QVE", ClaimFile(900));
    AddClaim(5000, {{"Accessed", true}});
    StartMain();
    TOrganizerForm* O = Organizer();
    ASSERT_NE(O, nullptr);
    ASSERT_EQ(O->ViewComboBox->currentIndex(), ovAllClaims);

    // With a run that downloads, and closed without a run.
    for (const bool RunFirst : {true, false}) {
        SCOPED_TRACE(RunFirst);
        O->ViewComboBox->setCurrentIndex(ovAllClaims);
        O->ViewComboBoxClick();
        QStringList Log;
        WhenModalShown([&](QWidget* W) {
            auto* F = qobject_cast<TSynchronizeForm*>(W);
            ASSERT_NE(F, nullptr);
            EXPECT_EQ(F->windowTitle(), "Synchronize");
            F->FTP->SetPort(Server->Port());
            if (RunFirst)
                F->Btn->click();
            Log = F->LogMemo->toPlainText().split('\n');
            F->CloseBtn->click();
        });
        O->SynchronizeAction->Execute();
        EXPECT_EQ(O->ViewComboBox->currentIndex(), ovNewClaims);
        ASSERT_EQ(O->ClaimTable->RecordCount(), 1);
        EXPECT_EQ(O->ClaimTable->FieldByName("FileNumber").AsString(), "F900");
        if (RunFirst) {
            EXPECT_EQ(Log.last(), "Disconnected");
        }
    }
    EXPECT_EQ(SharedClaimCount(), 2);
}

}  // namespace
