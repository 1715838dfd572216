#include "workspace/Claim.h"

#include "platform/ui/Application.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "workspace/ClaimControls.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The pages of the claim row that hold only its fields: "Assignment",
// "Closing", "Policy" and "Subrogation".

using namespace claimui;

void TClaimForm::BuildAssignmentPage()
{
    TDataSource* S = ClaimDataSource.get();
    QWidget* P = AssignmentTab;
    AssignedTodayBtn = TodayButton(P, QStringLiteral("AssignedTodayBtn"));
    connect(AssignedTodayBtn, &QPushButton::clicked, this, GuardedSlot([this] { AssignedTodayBtnClick(); }));

    auto* Left = new QFormLayout;
    Row(Left, P, S, QStringLiteral("Assigned"), QStringLiteral("DateTimeAssigned"), false, AssignedTodayBtn);
    Row(Left, P, S, QStringLiteral("File#"), QStringLiteral("FileNumber"), true);
    Row(Left, P, S, QStringLiteral("Claim#"), QStringLiteral("ClaimNumber"), true);
    Row(Left, P, S, QStringLiteral("Cat#"), QStringLiteral("CatNumber"), true);
    Row(Left, P, S, QStringLiteral("Desk Code"), QStringLiteral("DeskCode"), true);
    Row(Left, P, S, QStringLiteral("Loss Type"), QStringLiteral("LossType"));
    Row(Left, P, S, QStringLiteral("Date/Time Loss"), QStringLiteral("DateTimeLoss"));
    Row(Left, P, S, QStringLiteral("Last Name"), QStringLiteral("LastName"));
    Row(Left, P, S, QStringLiteral("First Name"), QStringLiteral("FirstName"));

    auto* Right = new QFormLayout;
    Row(Right, P, S, QStringLiteral("Loss Address 1"), QStringLiteral("LossAddress1"));
    Row(Right, P, S, QStringLiteral("Loss Address 2"), QStringLiteral("LossAddress2"));
    Row(Right, P, S, QStringLiteral("City"), QStringLiteral("LossCity"));
    Row(Right, P, S, QStringLiteral("State"), QStringLiteral("LossState"), true);
    Row(Right, P, S, QStringLiteral("Postal Code"), QStringLiteral("LossPostalCode"));
    Row(Right, P, S, QStringLiteral("Adjuster Code"), QStringLiteral("AdjusterCode"), true);
    Row(Right, P, S, QStringLiteral("Adjuster"), QStringLiteral("Adjuster"));
    Right->addRow(
        Check(P, S, QStringLiteral("Send activity updates to company"), QStringLiteral("SendUpdates")));

    auto* Layout = new QVBoxLayout(P);
    Layout->addLayout(TwoColumns(Left, Right));
    Layout->addStretch();
}

void TClaimForm::BuildClosingPage()
{
    TDataSource* S = ClaimDataSource.get();
    QWidget* P = ClosingTab;
    DateClosedTodayBtn = TodayButton(P, QStringLiteral("DateClosedTodayBtn"));
    connect(DateClosedTodayBtn, &QPushButton::clicked, this,
            GuardedSlot([this] { DateClosedTodayBtnClick(); }));

    auto* Top = new QFormLayout;
    Row(Top, P, S, QStringLiteral("Date Closed"), QStringLiteral("DateClosed"), false, DateClosedTodayBtn);

    auto* Mortgagee = new QHBoxLayout;
    Mortgagee->addWidget(Edit(P, S, QStringLiteral("Mortgagee")), 1);
    Mortgagee->addWidget(
        Check(P, S, QStringLiteral("Mortgagee Verified"), QStringLiteral("MortgageeVerified")));
    auto* Loss = new QFormLayout;
    Row(Loss, P, S, QStringLiteral("Loss (for billing)"), QStringLiteral("LossAmount"));

    auto* Layout = new QVBoxLayout(P);
    Layout->addLayout(Top);
    Layout->addWidget(Check(P, S, QStringLiteral("Salvage (Explain)"), QStringLiteral("Salvage")));
    Layout->addWidget(Memo(P, S, QStringLiteral("SalvageDescription")), 1);
    Layout->addLayout(Mortgagee);
    Layout->addLayout(Loss);
    Layout->addWidget(BuildPaymentGrid(
        P, QStringLiteral("Final"),
        QStringLiteral("Payment Information (Advance payments will be deducted automatically)")));
}

void TClaimForm::BuildPolicyPage()
{
    TDataSource* S = ClaimDataSource.get();
    QWidget* P = PolicyTab;
    auto* Form = new QFormLayout;
    Row(Form, P, S, QStringLiteral("Carrier"), QStringLiteral("Carrier"));
    Row(Form, P, S, QStringLiteral("Carrier Location (City, State)"), QStringLiteral("CarrierLocation"));
    Row(Form, P, S, QStringLiteral("Policy Number"), QStringLiteral("PolicyNumber"));
    Row(Form, P, S, QStringLiteral("Inception"), QStringLiteral("DateInception"));
    Row(Form, P, S, QStringLiteral("Expiration"), QStringLiteral("DateExpiration"));
    Row(Form, P, S, QStringLiteral("Agent"), QStringLiteral("Agent"));
    Row(Form, P, S, QStringLiteral("Agent Location (City, State)"), QStringLiteral("AgentLocation"));
    Row(Form, P, S, QStringLiteral("Coverage Amount"), QStringLiteral("CoverageAmount"));
    auto* Layout = new QVBoxLayout(P);
    Layout->addLayout(Form);
    Layout->addStretch();
}

void TClaimForm::BuildSubrogationPage()
{
    TDataSource* S = ClaimDataSource.get();
    QWidget* P = SubrogationTab;
    auto* Adverse = new QGroupBox(QStringLiteral("Adverse Party Information"), P);  // owned by its page
    Adverse->setObjectName(QStringLiteral("AdversePartyGroupBox"));
    auto* Left = new QFormLayout;
    Row(Left, Adverse, S, QStringLiteral("Name"), QStringLiteral("SubroName"));
    Row(Left, Adverse, S, QStringLiteral("Work Phone"), QStringLiteral("SubroWorkPhone"));
    Row(Left, Adverse, S, QStringLiteral("Home Phone"), QStringLiteral("SubroHomePhone"));
    Row(Left, Adverse, S, QStringLiteral("Full Address"), QStringLiteral("SubroAddress"));
    auto* Right = new QFormLayout;
    Row(Right, Adverse, S, QStringLiteral("Carrier"), QStringLiteral("SubroCarrier"));
    Row(Right, Adverse, S, QStringLiteral("Policy #"), QStringLiteral("SubroPolicyNumber"));
    Row(Right, Adverse, S, QStringLiteral("Carrier Phone"), QStringLiteral("SubroCarrierPhone"));
    Row(Right, Adverse, S, QStringLiteral("Carrier Full Address"), QStringLiteral("SubroCarrierAddress"));
    auto* AdverseLayout = new QHBoxLayout(Adverse);
    AdverseLayout->addLayout(Left, 1);
    AdverseLayout->addLayout(Right, 1);

    auto* Cause = new TDBRadioGroup(QStringLiteral("Cause of Subrogation"), P);  // owned by its page
    Cause->setObjectName(QStringLiteral("SubroCauseDBRadioGroup"));
    Cause->SetItems({QStringLiteral("Negligence/Contractor Liability"), QStringLiteral("Product Liability")});
    Cause->SetValues({QStringLiteral("0"), QStringLiteral("1")});
    Cause->SetDataField(QStringLiteral("SubroCause"));
    Cause->SetDataSource(S);

    auto* Layout = new QVBoxLayout(P);
    Layout->addWidget(
        Check(P, S, QStringLiteral("Subrogation (Explain theory below)"), QStringLiteral("Subrogation")));
    Layout->addWidget(Memo(P, S, QStringLiteral("SubrogationDescription")), 1);
    Layout->addWidget(Adverse);
    Layout->addWidget(Cause);
}
