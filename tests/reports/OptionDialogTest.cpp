#include "ClaimReportsFixture.h"

#include "platform/ui/FormTypes.h"
#include "reports/ActOpt.h"
#include "reports/AptOpt.h"
#include "reports/EventRptOptions.h"
#include "reports/ProofOpt.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class OptionDialogTest : public TClaimReportsTest { };

}  // namespace

TEST_F(OptionDialogTest, ActivityAndProofOptionsStartAsTheFormsExpect)
{
    auto A = MakeForm<TActOptForm>(nullptr);
    EXPECT_EQ(A->Caption(), "Activity Options");
    EXPECT_FALSE(A->ShowPayment());
    A->ShowPaymentCheckBox->click();
    EXPECT_TRUE(A->ShowPayment());
    EXPECT_TRUE(A->OkBtn->isDefault());

    auto P = MakeForm<TProofOptForm>(nullptr);
    EXPECT_EQ(P->Caption(), "Proof Options");
    EXPECT_TRUE(P->ClaimAsACV());
    P->SetItemIndex(1);
    EXPECT_FALSE(P->ClaimAsACV());
}

TEST_F(OptionDialogTest, EventOptionsRefuseATextThatIsNoDate)
{
    auto F = MakeForm<TEventRptOptionsForm>(nullptr);
    EXPECT_EQ(F->DateEdit->text(), "6/15/2026") << "today in the short date format";
    for (const QString Bad : {QStringLiteral("13/1/2026"), QStringLiteral("soon")}) {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtError, Bad + " is not a valid date.", {mbOK}, mrOk);
        F->show();
        F->DateEdit->setText(Bad);
        F->OkBtn->click();
        ASSERT_EQ(Prompts.Shown().size(), 1);
        EXPECT_EQ(Prompts.Shown()[0].Caption, "Error");
        EXPECT_EQ(F->ModalResult(), mrNone) << "the dialog stays open";
        EXPECT_TRUE(F->isVisible());
    }
    F->CancelBtn->click();
    EXPECT_EQ(F->ModalResult(), mrCancel) << "Cancel closes with any text";
    F->show();
    F->DateEdit->setText("6/10/2026");
    F->OkBtn->click();
    EXPECT_EQ(F->ModalResult(), mrOk);
}

TEST_F(OptionDialogTest, AppointmentPeriods)
{
    const double Today = At(2026, 6, 15);
    auto F = MakeForm<TAptOptForm>(nullptr);
    EXPECT_TRUE(F->TodayRadioButton->isChecked());
    EXPECT_FALSE(F->StartDateEdit->isEnabled());
    EXPECT_EQ(F->StartDateEdit->date(), QDate(2026, 6, 15));
    F->StartDateEdit->setDate(QDate(2026, 6, 3));
    F->EndDateEdit->setDate(QDate(2026, 6, 5));
    struct TCase {
        QRadioButton* Button;
        double Start, End;
        bool AllCurrent;
    };
    const TCase Cases[] = {
        {F->TodayRadioButton, Today, Today + 1, false},
        {F->TomorrowRadioButton, Today + 1, Today + 2, false},
        {F->CurrentRadioButton, Today, Today, true},
        {F->RangeRadioButton, At(2026, 6, 3), At(2026, 6, 6), false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Button->text().toStdString());
        C.Button->click();
        EXPECT_DOUBLE_EQ(F->GetStartDate(), C.Start);
        EXPECT_DOUBLE_EQ(F->GetEndDate(), C.End);
        EXPECT_EQ(F->IsAllCurrent(), C.AllCurrent);
        EXPECT_EQ(F->StartDateEdit->isEnabled(), C.Button == F->RangeRadioButton);
        EXPECT_EQ(F->EndDateEdit->isEnabled(), C.Button == F->RangeRadioButton);
    }
}

// Fixed in size and wide enough for the window manager to write the caption
// whole ("Initial... eport" otherwise), the layout still filling the width.
TEST_F(OptionDialogTest, TheDialogsAreFixedInSizeAndShowTheirCaptionWhole)
{
    std::vector<std::unique_ptr<TDialogForm>> Dialogs;
    Dialogs.push_back(MakeForm<TActOptForm>(nullptr));
    Dialogs.push_back(MakeForm<TProofOptForm>(nullptr));
    Dialogs.push_back(MakeForm<TEventRptOptionsForm>(nullptr));
    Dialogs.push_back(MakeForm<TAptOptForm>(nullptr));
    for (auto& D : Dialogs) {
        SCOPED_TRACE(D->Caption().toStdString());
        D->show();
        EXPECT_EQ(D->minimumSize(), D->maximumSize());
        EXPECT_FALSE(D->size().isEmpty());
        EXPECT_GE(D->width(), TDialogForm::CaptionWidth(D->Caption()));
        const auto* Ok = D->findChild<QPushButton*>(QStringLiteral("OkBtn"));
        const auto* Cancel = D->findChild<QPushButton*>(QStringLiteral("CancelBtn"));
        ASSERT_TRUE(Ok && Cancel);
        EXPECT_LE(Ok->geometry().right(), Cancel->geometry().left());
        EXPECT_GE(Cancel->geometry().right(), D->width() - 2 * D->layout()->contentsMargins().right())
            << "the buttons stay at the right edge";
    }
}
