#include "WorkspaceFixture.h"

#include "data/AppData.h"
#include "lib/QVVer.h"
#include "platform/db/DBTable.h"
#include "platform/registry/SecretStore.h"
#include "platform/sys/SysFiles.h"
#include "platform/sys/VersionInfo.h"
#include "platform/ui/ScriptedMessages.h"
#include "workspace/AppAbout.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBMemo.h"
#include "workspace/Preferences.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class PreferencesTest : public TWorkspaceTest {
protected:
    void SetUp() override
    {
        TWorkspaceTest::SetUp();
        StartData();
    }

    std::unique_ptr<TPreferencesForm> OpenDialog()
    {
        auto F = MakeForm<TPreferencesForm>(nullptr);
        F->show();
        return F;
    }

    static QLineEdit* Box(TPreferencesForm& F, const QString& Field)
    {
        auto* E = F.findChild<QLineEdit*>(Field + "DBEdit");
        EXPECT_NE(E, nullptr) << Field.toStdString();
        return E;
    }

    static void Focus(TPreferencesForm& F, QWidget* W)
    {
        if (!F.isActiveWindow()) {
            F.activateWindow();
            WaitUntil([&] { return F.isActiveWindow(); }, 1000);
        }
        W->setFocus(Qt::OtherFocusReason);
        WaitUntil([&] { return W->hasFocus(); }, 1000);
    }

    // Types into the box of Field (entering it selects its text) and leaves it.
    static void Type(TPreferencesForm& F, const QString& Field, const QString& Text)
    {
        QLineEdit* E = Box(F, Field);
        Focus(F, E);
        QTest::keyClicks(E, Text);
        Focus(F, F.CancelBtn);
    }

    // The settings row as stored.
    QVariant Stored(const QString& Field)
    {
        TTable T;
        T.SetDatabaseName("Local");
        T.SetTableName("App");
        T.Open();
        EXPECT_EQ(T.RecordCount(), 1);
        return T.FieldByName(Field).Value();
    }

    void StoreRaw(const QString& Field, const QVariant& Value)
    {
        TTable T;
        T.SetDatabaseName("Local");
        T.SetTableName("App");
        T.Open();
        T.Edit();
        T.FieldByName(Field).SetValue(Value);
        T.Post();
    }

    QByteArray LocalFileHash()
    {
        QFile F(Base() + "Local/tables.sqlite");
        EXPECT_TRUE(F.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(F.readAll(), QCryptographicHash::Sha256);
    }
};

}  // namespace

TEST_F(PreferencesTest, OkPostsAndCancelDrops)
{
    {
        auto F = OpenDialog();
        EXPECT_EQ(F->Caption(), "Preferences");
        EXPECT_EQ(F->PageControl1->tabText(F->PageControl1->currentIndex()), "User");
        Type(*F, "AdjusterCode", "jd42");
        EXPECT_EQ(Box(*F, "AdjusterCode")->text(), "JD42") << "typed letters become capitals";
        Type(*F, "AdjusterName", "Jane Doe");
        F->CancelBtn->click();
        EXPECT_EQ(F->ModalResult(), mrCancel);
        EXPECT_EQ(F->AppTable->State(), dsBrowse);
    }
    EXPECT_TRUE(Stored("AdjusterCode").isNull());
    EXPECT_TRUE(Stored("AdjusterName").isNull());

    {
        auto F = OpenDialog();
        Type(*F, "AdjusterCode", "jd42");
        Type(*F, "BillingState", "tx");
        Type(*F, "MileageRate", "0.55");
        F->findChild<QCheckBox*>("AutoExportCheckBox")->click();
        auto* Memo = F->findChild<QPlainTextEdit*>("FirstActivityDBMemo");
        Focus(*F, Memo);
        QTest::keyClicks(Memo, "Assignment received");
        F->OkBtn->click();
        EXPECT_EQ(F->ModalResult(), mrOk);
    }
    EXPECT_EQ(Stored("AdjusterCode").toString(), "JD42");
    EXPECT_EQ(Stored("BillingState").toString(), "TX");
    EXPECT_DOUBLE_EQ(Stored("MileageRate").toDouble(), 0.55);
    EXPECT_TRUE(Stored("AutoExport").toBool());
    EXPECT_EQ(Stored("FirstActivity").toString(), "Assignment received");
    EXPECT_EQ(Stored("DBVersion").toInt(), 7) << "fields not shown keep their values";

    // A string box takes no more than its field holds.
    auto F = OpenDialog();
    EXPECT_EQ(Box(*F, "BillingState")->maxLength(), 2);
    EXPECT_EQ(Box(*F, "AdjusterCode")->text(), "JD42");
}

TEST_F(PreferencesTest, OkWithoutTypingWritesNothing)
{
    StoreRaw("AdjusterName", "Jane Doe");
    StoreRaw("FTPPassword", ProtectSecret("hunter2"));
    const QByteArray Before = LocalFileHash();
    const QString Sealed = Stored("FTPPassword").toString();
    {
        auto F = OpenDialog();
        F->OkBtn->click();
        EXPECT_EQ(F->ModalResult(), mrOk);
    }
    EXPECT_EQ(LocalFileHash(), Before);
    EXPECT_EQ(Stored("FTPPassword").toString(), Sealed);
}

TEST_F(PreferencesTest, ThePasswordIsStoredOnlyProtected)
{
    {
        auto F = OpenDialog();
        EXPECT_EQ(F->FTPPasswordDBEdit->echoMode(), QLineEdit::Password);
        Type(*F, "FTPPassword", "s3cret!pw");
        EXPECT_EQ(F->FTPPasswordDBEdit->displayText(), "*********") << "every character shown as *";
        F->OkBtn->click();
    }
    const QString Kept = Stored("FTPPassword").toString();
    EXPECT_TRUE(IsProtectedSecret(Kept));
    EXPECT_FALSE(Kept.contains("s3cret"));
    EXPECT_EQ(UnprotectSecret(Kept), "s3cret!pw");
    QFile Db(Base() + "Local/tables.sqlite");
    ASSERT_TRUE(Db.open(QIODevice::ReadOnly));
    EXPECT_FALSE(Db.readAll().contains("s3cret")) << "never in clear in the file";

    // The box edits the clear password; clearing it clears the field.
    {
        auto F = OpenDialog();
        EXPECT_EQ(F->FTPPasswordDBEdit->text(), "s3cret!pw");
        Type(*F, "FTPPassword", "new one");
        F->OkBtn->click();
    }
    EXPECT_EQ(UnprotectSecret(Stored("FTPPassword").toString()), "new one");
    {
        auto F = OpenDialog();
        Focus(*F, F->FTPPasswordDBEdit);
        QTest::keyClick(F->FTPPasswordDBEdit, Qt::Key_Delete);
        Focus(*F, F->CancelBtn);
        F->OkBtn->click();
    }
    EXPECT_TRUE(Stored("FTPPassword").isNull());
}

TEST_F(PreferencesTest, AnOlderClearPasswordIsReadAsIsAndProtectedAtTheNextOk)
{
    StoreRaw("FTPPassword", "oldpass");
    {
        auto F = OpenDialog();
        EXPECT_EQ(F->FTPPasswordDBEdit->text(), "oldpass");
        F->CancelBtn->click();
    }
    EXPECT_EQ(Stored("FTPPassword").toString(), "oldpass") << "Cancel changes nothing";
    {
        auto F = OpenDialog();
        F->OkBtn->click();
    }
    const QString Kept = Stored("FTPPassword").toString();
    EXPECT_TRUE(IsProtectedSecret(Kept));
    EXPECT_EQ(UnprotectSecret(Kept), "oldpass");
}

TEST_F(PreferencesTest, ARefusedNumberKeepsTheDialogOpen)
{
    StoreRaw("MinPhoto", 12);
    TScriptedMessages Prompts;
    Prompts.OnProblem = [](const QString&) {};
    auto F = OpenDialog();
    Type(*F, "MinPhoto", "abc");
    ASSERT_EQ(Prompts.Shown().size(), 1);
    EXPECT_EQ(Prompts.Shown()[0].Kind, mtError);
    F->OkBtn->click();
    EXPECT_EQ(F->ModalResult(), mrNone) << "a failed post keeps the dialog open";
    EXPECT_TRUE(F->isVisible());
    EXPECT_EQ(Prompts.Shown().size(), 2);
    F->CancelBtn->click();
    EXPECT_EQ(F->ModalResult(), mrCancel);
    EXPECT_EQ(Stored("MinPhoto").toInt(), 12);
}

TEST_F(PreferencesTest, TheAboutBoxShowsTheFileVersion)
{
    auto A = MakeForm<TAboutBox>(nullptr);
    EXPECT_EQ(A->Caption(), "About");
    EXPECT_EQ(A->ProductName->text(), "Stormledger");
    EXPECT_EQ(A->Version->text(), "Version " + CompiledFileVersion());
    EXPECT_EQ(CompiledFileVersion(), "1.0.0.0");

    // From the menu: modal, OK closes it.
    TTestMainForm& M = StartMain();
    bool Seen = false;
    WhenModalShown([&](QWidget* W) {
        auto* Box = qobject_cast<TAboutBox*>(W);
        Seen = Box != nullptr;
        if (Box)
            Box->OKButton->click();
        else
            W->close();
    });
    M.About1->trigger();
    EXPECT_TRUE(Seen);
}

TEST_F(PreferencesTest, PreferencesFromTheMenuIsModal)
{
    TTestMainForm& M = StartMain();
    bool Seen = false;
    WhenModalShown([&](QWidget* W) {
        auto* P = qobject_cast<TPreferencesForm*>(W);
        Seen = P != nullptr;
        if (P) {
            QTest::keyClicks(P->findChild<QLineEdit*>("AdjusterNameDBEdit"), "From Menu");
            P->OkBtn->click();
        } else {
            W->close();
        }
    });
    M.OptionsPreferences->trigger();
    EXPECT_TRUE(Seen);
    EXPECT_EQ(Stored("AdjusterName").toString(), "From Menu");
}

// A dialog border: neither can be resized, and the title bar holds the
// close box alone.
TEST_F(PreferencesTest, PreferencesAndTheAboutBoxHaveADialogBorder)
{
    auto P = MakeForm<TPreferencesForm>(nullptr);
    auto A = MakeForm<TAboutBox>(nullptr);
    QDialog* Dialogs[] = {P.get(), A.get()};
    for (QDialog* D : Dialogs) {
        SCOPED_TRACE(D->windowTitle().toStdString());
        D->show();
        EXPECT_EQ(D->minimumSize(), D->maximumSize());
        EXPECT_EQ(D->size(), D->minimumSize());
        const Qt::WindowFlags F = D->windowFlags();
        EXPECT_TRUE(F.testFlag(Qt::CustomizeWindowHint)) << "else the window system adds every button";
        EXPECT_TRUE(F.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(F.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(F.testFlag(Qt::WindowMaximizeButtonHint));
        D->hide();
    }
    // Every page's controls fit the fixed size.
    for (int I = 0; I < P->PageControl1->count(); ++I) {
        QWidget* Page = P->PageControl1->widget(I);
        EXPECT_LE(Page->minimumSizeHint().width(), P->PageControl1->width()) << I;
        EXPECT_LE(Page->minimumSizeHint().height(), P->PageControl1->height()) << I;
    }
}
