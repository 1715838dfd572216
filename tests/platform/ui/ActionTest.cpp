#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolbarImages.h"
#include "platform/ui/testing/ScriptedUi.h"

#include "UiTestSupport.h"

#include <QMenu>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class Actions : public testing::Test {
protected:
    void SetUp() override
    {
        Application().SetTitle(QStringLiteral("Stormledger"));
        Form.resize(300, 200);
        Form.show();
    }
    QWidget Form;
};

TEST_F(Actions, UpdateHandlersRunWhenTheApplicationGoesIdle)
{
    bool ListHoldsRow = false;
    auto* Edit = new TAction(&Form, QStringLiteral("&Edit"), QStringLiteral("Edit Claim"), tiEdit);
    int Updates = 0;
    Edit->OnUpdate = [&](TAction& A) {
        ++Updates;
        A.SetEnabled(ListHoldsRow);
    };
    ASSERT_TRUE(WaitUntil([&] { return Updates > 0; }));
    EXPECT_FALSE(Edit->Enabled());

    ListHoldsRow = true;
    EXPECT_FALSE(Edit->Enabled());  // nothing runs until the loop is idle
    EXPECT_TRUE(WaitUntil([&] { return Edit->Enabled(); }));
}

TEST_F(Actions, IdleUpdatesStopWhenNothingHappens)
{
    auto* A = new TAction(&Form, QStringLiteral("&Find"));
    int Updates = 0;
    A->OnUpdate = [&](TAction&) { ++Updates; };
    SpinEventLoop(150);
    int Settled = Updates;
    EXPECT_GT(Settled, 0);
    // A quiet loop does not spin the handlers.
    SpinEventLoop(300);
    EXPECT_LE(Updates - Settled, 2);
}

TEST_F(Actions, IdleWorkWaitsWhileAMessageBoxIsUp)
{
    auto* A = new TAction(&Form, QStringLiteral("&Save"));
    int Updates = 0;
    A->OnUpdate = [&](TAction&) { ++Updates; };
    ASSERT_TRUE(WaitUntil([&] { return Updates > 0; }));
    int Before = -1;
    int During = -1;
    WhenModalShown([&](QWidget* Box) {
        Before = Updates;
        SpinEventLoop(150);
        During = Updates;
        Box->close();
    });
    MessageDlg(QStringLiteral("Claim has changed.  Save?"), mtConfirmation, {mbYes, mbNo, mbCancel});
    EXPECT_EQ(During, Before);
    int After = Updates;
    EXPECT_TRUE(WaitUntil([&] { return Updates > After; }));
}

TEST_F(Actions, ActionsOfHiddenFormsAreNotUpdated)
{
    QWidget Hidden;
    auto* A = new TAction(&Hidden, QStringLiteral("&Delete"));
    int Updates = 0;
    A->OnUpdate = [&](TAction&) { ++Updates; };
    // An action of the shown form tells when the idle pass has run.
    auto* Shown = new TAction(&Form, QStringLiteral("&Save"));
    int ShownUpdates = 0;
    Shown->OnUpdate = [&](TAction&) { ++ShownUpdates; };
    ASSERT_TRUE(WaitUntil([&] { return ShownUpdates > 0; }));
    EXPECT_EQ(Updates, 0);
}

TEST_F(Actions, ExecuteRunsGuardedAndNotWhileDisabled)
{
    TExpectedPrompts Prompts;
    Prompts.ExpectError(QStringLiteral("Claim is locked."));
    auto* Delete = new TAction(&Form, QStringLiteral("&Delete"));
    int Runs = 0;
    Delete->OnExecute = [&](TAction&) {
        ++Runs;
        throw std::runtime_error("Claim is locked");
    };
    Delete->trigger();  // through Qt: the error box, nothing escapes
    EXPECT_EQ(Runs, 1);
    Delete->SetEnabled(false);
    Delete->trigger();
    EXPECT_FALSE(Delete->Execute());
    EXPECT_EQ(Runs, 1);
}

TEST_F(Actions, FailingUpdateHandlerIsShownAndOthersStillUpdate)
{
    TExpectedPrompts Prompts;
    Prompts.ExpectError(QStringLiteral("Table is not open."));
    auto* Bad = new TAction(&Form, QStringLiteral("&Bad"));
    auto* Good = new TAction(&Form, QStringLiteral("&Good"));
    Bad->OnUpdate = [](TAction& A) {
        A.OnUpdate = nullptr;  // fail once
        throw std::runtime_error("Table is not open");
    };
    Good->SetEnabled(false);
    Good->OnUpdate = [](TAction& A) { A.SetEnabled(true); };
    Application().UpdateActions();
    EXPECT_TRUE(Good->Enabled());
}

TEST_F(Actions, ToolBarButtonsTakeTheActionsPictureAndState)
{
    TImageList* Images = CreateToolbarImageList(&Form);
    auto* Layout = new QVBoxLayout(&Form);
    auto* Bar = new TToolBar(&Form, Images);
    Bar->SetShowCaptions(true);
    Layout->addWidget(Bar);
    auto* New = new TAction(&Form, QStringLiteral("&New"), QStringLiteral("New Claim"), tiNew);
    auto* Edit = new TAction(&Form, QStringLiteral("&Edit"), QStringLiteral("Edit Claim"), tiEdit);
    TToolButton* NewBtn = Bar->AddAction(New);
    TToolButton* EditBtn = Bar->AddAction(Edit);
    Bar->AddSeparator();
    TToolButton* Alarm = Bar->AddButton(QStringLiteral("A&larm"), tiAlarm);

    EXPECT_EQ(NewBtn->icon().pixmap(16, 16).toImage(), Images->Pixmap(tiNew).toImage());
    EXPECT_EQ(EditBtn->toolTip(), QStringLiteral("Edit Claim"));
    EXPECT_EQ(NewBtn->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_FALSE(New->isIconVisibleInMenu());

    Edit->OnUpdate = [](TAction& A) { A.SetEnabled(false); };
    EXPECT_TRUE(WaitUntil([&] { return !EditBtn->isEnabled(); }));

    int Clicks = 0;
    Alarm->OnClick = [&] { ++Clicks; };
    Alarm->SetImageIndex(((Alarm->ImageIndex() + 1) % 2) + 10);
    EXPECT_EQ(Alarm->ImageIndex(), tiAlarmFlash);
    Alarm->SetMarked(!Alarm->Marked());
    EXPECT_TRUE(Alarm->Marked());
    Alarm->click();
    EXPECT_EQ(Clicks, 1);
    Alarm->setEnabled(false);
    Alarm->click();
    EXPECT_EQ(Clicks, 1);
}

TEST(ToolbarImages, ThirteenDistinctPicturesOfSixteenPixels)
{
    QObject Owner;
    TImageList* Images = CreateToolbarImageList(&Owner);
    ASSERT_EQ(Images->Count(), 13);
    QList<QImage> Seen;
    for (int I = 0; I < Images->Count(); ++I) {
        QImage Image = Images->Pixmap(I).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(Image.size(), QSize(16, 16)) << I;
        int Opaque = 0;
        for (int Y = 0; Y < 16; ++Y)
            for (int X = 0; X < 16; ++X)
                Opaque += qAlpha(Image.pixel(X, Y)) > 128;
        EXPECT_GT(Opaque, 20) << "picture " << I << " is nearly empty";
        for (int J = 0; J < Seen.size(); ++J)
            EXPECT_NE(Image, Seen[J]) << "pictures " << J << " and " << I << " are the same";
        Seen.append(Image);
    }
    EXPECT_TRUE(Images->Pixmap(13).isNull());
}

}  // namespace
