#include "platform/ui/Application.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/testing/ScriptedUi.h"

#include "UiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

struct TButtonCase {
    TMsgDlgButtons Buttons;
    TMsgDlgBtn Enter;
    TMsgDlgBtn Escape;
};

class MessageDlgKeys : public testing::TestWithParam<TButtonCase> { };

TEST_P(MessageDlgKeys, EnterAndEscapeMapLikeTheClassLibrary)
{
    TMessagePrompt P = MakeMessagePrompt(QStringLiteral("Q"), mtConfirmation, GetParam().Buttons);
    EXPECT_EQ(P.DefaultButton, GetParam().Enter);
    EXPECT_EQ(P.EscapeButton, GetParam().Escape);
}

INSTANTIATE_TEST_SUITE_P(ButtonSets, MessageDlgKeys,
                         testing::Values(TButtonCase{{mbOK}, mbOK, mbOK},
                                         TButtonCase{{mbOK, mbCancel}, mbOK, mbCancel},
                                         TButtonCase{{mbYes, mbNo}, mbYes, mbNo},
                                         TButtonCase{{mbYes, mbNo, mbCancel}, mbYes, mbCancel},
                                         TButtonCase{{mbYes, mbNo, mbCancel, mbAll}, mbYes, mbCancel},
                                         TButtonCase{{}, mbOK, mbOK}));

TEST(MessageDlg, KindsGiveTheirTitlesAndCustomTakesTheApplicationTitle)
{
    Application().SetTitle(QStringLiteral("Stormledger"));
    EXPECT_EQ(MsgDlgCaption(mtWarning), QStringLiteral("Warning"));
    EXPECT_EQ(MsgDlgCaption(mtError), QStringLiteral("Error"));
    EXPECT_EQ(MsgDlgCaption(mtInformation), QStringLiteral("Information"));
    EXPECT_EQ(MsgDlgCaption(mtConfirmation), QStringLiteral("Confirm"));
    EXPECT_EQ(MsgDlgCaption(mtCustom), QStringLiteral("Stormledger"));
}

// The real Qt box: what it shows and what Enter and Esc answer.
struct TShownBox {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QStringList Buttons;
};

TModalResult ShowAndPress(const QString& Text, TMsgDlgType Kind, TMsgDlgButtons Buttons, int Key,
                          TShownBox& Seen)
{
    WhenModalShown([&Seen, Key](QWidget* W) {
        auto* Box = qobject_cast<QMessageBox*>(W);
        ASSERT_NE(Box, nullptr);
        Seen.Title = Box->windowTitle();
        Seen.Text = Box->text();
        Seen.Icon = Box->icon();
        for (QAbstractButton* B : Box->buttons())
            Seen.Buttons.append(B->text());
        QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier);
        QWidget* Target = Box->focusWidget() ? Box->focusWidget() : Box;
        QApplication::sendEvent(Target, &Press);
        QKeyEvent Release(QEvent::KeyRelease, Key, Qt::NoModifier);
        QApplication::sendEvent(Target, &Release);
    });
    return MessageDlg(Text, Kind, Buttons);
}

TEST(MessageDlgQt, ShowsTextTitleIconAndButtonTexts)
{
    TShownBox Seen;
    TModalResult R = ShowAndPress(QStringLiteral("Overwrite /tmp/a.qve"), mtConfirmation,
                                  {mbYes, mbNo, mbCancel, mbAll}, Qt::Key_Escape, Seen);
    EXPECT_EQ(R, mrCancel);
    EXPECT_EQ(Seen.Title, QStringLiteral("Confirm"));
    EXPECT_EQ(Seen.Text, QStringLiteral("Overwrite /tmp/a.qve"));
    EXPECT_EQ(Seen.Icon, QMessageBox::Question);
    Seen.Buttons.sort();
    EXPECT_EQ(Seen.Buttons, (QStringList{"&All", "&No", "&Yes", "Cancel"}));
}

TEST(MessageDlgQt, EnterPressesTheDefaultAndEscapeTheCancelOrNo)
{
    struct TCase {
        TMsgDlgButtons Buttons;
        int Key;
        TModalResult Expected;
    } Cases[] = {
        {{mbOK, mbCancel}, Qt::Key_Return, mrOk},
        {{mbOK, mbCancel}, Qt::Key_Escape, mrCancel},
        {{mbYes, mbNo}, Qt::Key_Return, mrYes},
        {{mbYes, mbNo}, Qt::Key_Escape, mrNo},
        {{mbYes, mbNo, mbCancel}, Qt::Key_Escape, mrCancel},
        {{mbOK}, Qt::Key_Escape, mrOk},
    };
    for (const TCase& C : Cases) {
        TShownBox Seen;
        EXPECT_EQ(ShowAndPress(QStringLiteral("Q"), mtWarning, C.Buttons, C.Key, Seen), C.Expected)
            << "key " << C.Key << " buttons " << Seen.Buttons.join(u',').toStdString();
        EXPECT_EQ(Seen.Title, QStringLiteral("Warning"));
        EXPECT_EQ(Seen.Icon, QMessageBox::Warning);
    }
}

TEST(ScriptedMessages, AnswersExpectedPromptsInOrder)
{
    TExpectedPrompts Prompts;
    Prompts.Expect(mtConfirmation, QStringLiteral("Delete claim?"), {mbOK, mbCancel}, mrOk)
        .Expect(mtConfirmation, QStringLiteral("Claim has changed.  Save?"), {mbYes, mbNo, mbCancel}, mrNo);
    EXPECT_EQ(MessageDlg(QStringLiteral("Delete claim?"), mtConfirmation, {mbOK, mbCancel}), mrOk);
    EXPECT_EQ(
        MessageDlg(QStringLiteral("Claim has changed.  Save?"), mtConfirmation, {mbYes, mbNo, mbCancel}),
        mrNo);
    ASSERT_EQ(Prompts.Shown().size(), 2);
    EXPECT_EQ(Prompts.Shown()[1].Caption, QStringLiteral("Confirm"));
}

TEST(ScriptedMessages, ReportsUnexpectedAndMismatchedPromptsAndAnswersThemAsEscape)
{
    TScriptedMessages Prompts;
    Prompts.Expect(mtInformation, QStringLiteral("No matches found."), {mbOK}, mrOk);
    // Wrong text: reported, answered as Esc would (No here).
    EXPECT_EQ(MessageDlg(QStringLiteral("No more matches found."), mtConfirmation, {mbYes, mbNo}), mrNo);
    // Nothing left in the script.
    EXPECT_EQ(MessageDlg(QStringLiteral("Delete photo?"), mtConfirmation, {mbOK, mbCancel}), mrCancel);
    ASSERT_EQ(Prompts.Problems().size(), 2);
    EXPECT_TRUE(Prompts.Problems()[0].contains(QStringLiteral("No more matches found.")));
    EXPECT_TRUE(Prompts.Problems()[1].startsWith(QStringLiteral("unexpected")));
    EXPECT_TRUE(Prompts.Problems()[1].contains(QStringLiteral("Delete photo?")));
}

TEST(ScriptedMessages, ReportsWrongKindButtonsOrAnAnswerThatIsNotOffered)
{
    TScriptedMessages Prompts;
    Prompts.Expect(mtConfirmation, QStringLiteral("Q"), {mbOK, mbCancel}, mrOk)
        .Expect(mtConfirmation, QStringLiteral("Q"), {mbOK, mbCancel}, mrOk);
    MessageDlg(QStringLiteral("Q"), mtWarning, {mbOK, mbCancel});
    MessageDlg(QStringLiteral("Q"), mtConfirmation, {mbYes, mbNo});
    EXPECT_EQ(Prompts.Problems().size(), 2);
    Prompts.Expect(mtConfirmation, QStringLiteral("Q"), {mbOK, mbCancel}, mrYes);
    EXPECT_EQ(Prompts.Problems().size(), 3);
}

TEST(ScriptedMessages, UnconsumedScriptAndUnexpectedPromptFailTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            TExpectedPrompts Prompts;
            Prompts.Expect(mtWarning, QStringLiteral("Never asked"), {mbOK}, mrOk);
        },
        "prompt never shown");
    EXPECT_NONFATAL_FAILURE(
        {
            TExpectedPrompts Prompts;
            MessageDlg(QStringLiteral("Surprise"), mtInformation, {mbOK});
        },
        "unexpected");
}

TEST(ScriptedMessages, PutsBackTheServiceItReplaced)
{
    TMessageService* Before = &MessageService();
    {
        TScriptedMessages Outer;
        {
            TScriptedMessages Inner;
            EXPECT_EQ(&MessageService(), &Inner);
        }
        EXPECT_EQ(&MessageService(), &Outer);
    }
    EXPECT_EQ(&MessageService(), Before);
}

}  // namespace
