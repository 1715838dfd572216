#include "platform/ui/Abort.h"
#include "platform/ui/Application.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/testing/ScriptedUi.h"

#include "UiTestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct TTextCase {
    const char16_t* Message;
    const char16_t* Shown;
};

class ErrorBoxText_ : public testing::TestWithParam<TTextCase> { };

TEST_P(ErrorBoxText_, AddsFullStopOnlyAfterCharactersSortingAfterDot)
{
    EXPECT_EQ(ErrorBoxText(QString::fromUtf16(GetParam().Message)), QString::fromUtf16(GetParam().Shown));
}

INSTANTIATE_TEST_SUITE_P(LastCharacter, ErrorBoxText_,
                         testing::Values(TTextCase{u"Disk full", u"Disk full."},  // letter
                                         TTextCase{u"Done.", u"Done."},  // the full stop itself
                                         TTextCase{u"Stop!", u"Stop!"},  // "!" sorts before "."
                                         TTextCase{u"Really?", u"Really?."},  // "?" sorts after "."
                                         TTextCase{u"Error (5)", u"Error (5)"},  // ")" before
                                         TTextCase{u"QVMutex error 5", u"QVMutex error 5."},  // digit after
                                         TTextCase{u"a,", u"a,"},  // "," before
                                         TTextCase{u"x-", u"x-"},  // "-" before
                                         TTextCase{u"C:/Outbox/", u"C:/Outbox/."},  // "/" after
                                         TTextCase{u"Trailing ", u"Trailing "},  // blank before
                                         TTextCase{u"Line\n", u"Line\n"},  // control character before
                                         TTextCase{u"Datei \u00fc", u"Datei \u00fc."},  // beyond ASCII after
                                         TTextCase{u"", u""}));

class ErrorBox : public testing::Test {
protected:
    void SetUp() override { Application().SetTitle(QStringLiteral("Stormledger")); }
};

TEST_F(ErrorBox, EscapedExceptionIsShownWithTheApplicationsTitleAndErrorIcon)
{
    TExpectedPrompts Prompts;
    Prompts.ExpectError(QStringLiteral("Disk full."));
    Guarded([] { throw std::runtime_error("Disk full"); });
    ASSERT_EQ(Prompts.Shown().size(), 1);
    const TMessagePrompt& P = Prompts.Shown()[0];
    EXPECT_EQ(P.Caption, QStringLiteral("Stormledger"));
    EXPECT_EQ(P.Kind, mtError);
    EXPECT_TRUE(P.Buttons == (TMsgDlgButtons{mbOK}));
}

TEST_F(ErrorBox, AbortShowsNothing)
{
    TExpectedPrompts Prompts;  // any prompt fails the test
    Guarded([] { Abort(); });
    Guarded([] { throw EAbort(); });
    EXPECT_TRUE(Prompts.Shown().isEmpty());
}

TEST_F(ErrorBox, MessagesAreReadAsUtf8AndUnknownThrowsGetAGenericText)
{
    TExpectedPrompts Prompts;
    Prompts.ExpectError(QString::fromUtf8("Fichier introuvable: \xc3\xa9t\xc3\xa9."));
    Prompts.ExpectError(QStringLiteral("Unknown error."));
    Guarded([] { throw std::runtime_error("Fichier introuvable: \xc3\xa9t\xc3\xa9"); });
    Guarded([] { throw 42; });
}

TEST_F(ErrorBox, ThrowingSlotsDoNotEscapeTheEventLoopAndTheProgramGoesOn)
{
    TExpectedPrompts Prompts;
    Prompts.ExpectError(QStringLiteral("Timer failed."));
    Prompts.ExpectError(QStringLiteral("Click failed."));
    bool LaterRan = false;
    QTimer::singleShot(0, qApp, GuardedSlot([] { throw std::runtime_error("Timer failed"); }));
    QTimer::singleShot(20, qApp, [&] { LaterRan = true; });
    EXPECT_TRUE(WaitUntil([&] { return LaterRan; }));

    QPushButton Button;
    int Clicks = 0;
    QObject::connect(&Button, &QPushButton::clicked, &Button, GuardedSlot([&] {
        ++Clicks;
        throw std::runtime_error("Click failed");
    }));
    Button.click();
    EXPECT_EQ(Clicks, 1);
}

}  // namespace
