#include "ClaimPagesFixture.h"

#include "exchange/BCSInterface.h"
#include "platform/db/DBField.h"
#include "platform/db/DBTable.h"
#include "platform/sys/DesktopApps.h"
#include "platform/sys/Exception.h"
#include "platform/ui/testing/ScriptedUi.h"
#include "tests/fixtures/ShellDesktop.h"
#include "workspace/Claim.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <sys/resource.h>

namespace {

const QString ClearQuestion
    = QStringLiteral("This will delete all data in BCS for this claim.\r\nAre you sure?");

// Stands in for Wine opening the batch file: runs line 4's program from
// line 3's folder with the parameters.
const char* const StandInWine = R"SH(#!/bin/sh
bat="$1"; shift
dir=$(sed -n 3p "$bat" | tr -d '\r'); dir=$(printf '%s' "${dir#CD c:}" | tr '\\' '/')
exe=$(sed -n 4p "$bat"); exe=${exe%% *}
cd "$WINEPREFIX/drive_c$dir" && exec "./$exe" "$@"
)SH";

// Stands in for the estimating program: says it runs, waits for the gate
// file, then leaves an estimate in the claim folder of the key it was given.
const char* const GatedBCS = R"SH(#!/bin/sh
f=${2#/f}
touch "$GATE/started"
while [ ! -e "$GATE/go" ]; do sleep 0.05; done
for x in LOSSDATA/*/*/; do [ "$(cat "$x/NAME.TXT")" = "$f" ] && echo estimate > "$x/EST.DAT"; done
)SH";

class ClaimEstimateTest : public TClaimPagesTest {
protected:
    void Install()
    {
        qputenv("WINEPREFIX", QFile::encodeName(Base() + "wine"));
        qputenv("GATE", QFile::encodeName(Base() + "gate"));
        QDir().mkpath(Base() + "gate");
        QDir().mkpath(Base() + "wine/drive_c/bcs31/LOSSDATA");
        Desk.Write("bin/wine", StandInWine, true);
        QFile Exe(Base() + "wine/drive_c/bcs31/bcs.exe");
        ASSERT_TRUE(Exe.open(QIODevice::WriteOnly));
        Exe.write(GatedBCS);
        Exe.close();
        Exe.setPermissions(Exe.permissions() | QFileDevice::ExeOwner);
        const QString Type = MimeTypeOfFile(BCSBatchFileName(), true);
        Desk.App("wine.desktop", Desk.Path("bin/wine") + " %f", Type);
        Desk.Defaults("config", {{Type, "wine.desktop"}});
    }
    void TearDown() override
    {
        qunsetenv("WINEPREFIX");
        qunsetenv("GATE");
        TClaimPagesTest::TearDown();
    }
    TShellDesktop Desk;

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

// While the estimating program runs the claim must stay open: the run
// writes into its claim row when the program ends.
TEST_F(ClaimEstimateTest, WhileTheProgramRunsNeitherWindowCloses)
{
    Install();
    TClaimForm& C = OpenWithEstimate({});
    QPointer<TClaimForm> Alive(&C);
    bool Tried = false;
    QTimer Poll;
    Poll.setInterval(10);
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        if (!QFile::exists(Base() + "gate/started"))
            return;
        Poll.stop();
        Tried = true;
        EXPECT_FALSE(Main->isEnabled());
        EXPECT_TRUE(Main->windowState() & Qt::WindowMinimized);
        C.Close();
        C.window()->close();
        Main->close();
        if (QWidget* Frame = C.parentWidget())
            Frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(Alive);
        EXPECT_TRUE(Main->isVisible());
        QFile Go(Base() + "gate/go");
        EXPECT_TRUE(Go.open(QIODevice::WriteOnly));
    });
    Poll.start();
    C.BCSBtn->click();
    ASSERT_TRUE(Tried);
    ASSERT_TRUE(Alive);
    EXPECT_TRUE(Main->isEnabled());
    EXPECT_FALSE(Main->windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(C.ClaimTable->FieldByName("Estimate").IsNull());
    EXPECT_EQ(C.ClaimTable->State(), TDataSetState::dsEdit);
    EXPECT_TRUE(C.FModified);

    // Once it has ended the window closes as ever, asking about the change.
    TExpectedPrompts Prompts;
    Prompts.Expect(mtConfirmation, QStringLiteral("Claim has changed.  Save?"), {mbYes, mbNo, mbCancel},
                   mrNo);
    C.Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Alive);
}

// A disk that fills up while the estimate is extracted keeps the file it
// was to replace and says so.
TEST_F(ClaimEstimateTest, ExtractOntoAFullDiskKeepsTheOldFile)
{
    TClaimForm& C = OpenWithEstimate(QByteArray(4096, 'z'));
    const QString Target = WriteFile("estimate.zip", "the old file");
    TExpectedFileDialogs Dialogs;
    Dialogs.ExpectSave(Target);
    struct rlimit Old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit Small = Old;
    Small.rlim_cur = 100;  // fails part of the way, as a full disk does
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    EXPECT_THROW(C.Button2Click(), Exception);
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);
    EXPECT_EQ(ReadFileBytes(Target), "the old file");
}
