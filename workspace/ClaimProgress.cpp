#include "workspace/Claim.h"

#include "platform/ui/Application.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBMemo.h"
#include "workspace/ClaimControls.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The "Progress" page and its inner pages.

using namespace claimui;

void TClaimForm::BuildProgressPage()
{
    TDataSource* S = ClaimDataSource.get();
    QWidget* P = ProgressTab;
    InspectedTodayBtn = TodayButton(P, QStringLiteral("InspectedTodayBtn"));
    ContactedTodayBtn = TodayButton(P, QStringLiteral("ContactedTodayBtn"));
    connect(InspectedTodayBtn, &QPushButton::clicked, this,
            GuardedSlot([this] { InspectedTodayBtnClick(); }));
    connect(ContactedTodayBtn, &QPushButton::clicked, this,
            GuardedSlot([this] { ContactedTodayBtnClick(); }));

    auto* Left = new QFormLayout;
    Row(Left, P, S, QStringLiteral("Inspected"), QStringLiteral("DateTimeInspected"), false,
        InspectedTodayBtn);
    Row(Left, P, S, QStringLiteral("Contacted"), QStringLiteral("DateTimeContacted"), false,
        ContactedTodayBtn);
    Row(Left, P, S, QStringLiteral("Appointment Date/Time"), QStringLiteral("DateTimeAppointment"));
    Row(Left, P, S, QStringLiteral("Initial Reserve"), QStringLiteral("InitialReserve"));
    auto* Right = new QFormLayout;
    Row(Right, P, S, QStringLiteral("Anticipated Close Date"), QStringLiteral("DateTimeAnticipated"));
    Right->addRow(Check(P, S, QStringLiteral("P.A. Involved"), QStringLiteral("PAInvolved")));
    Row(Right, P, S, QStringLiteral("Reserves"), QStringLiteral("Reserves"), true);

    // "Reserve"
    QWidget* R = ReserveTab;
    ReserveTodayBtn = TodayButton(R, QStringLiteral("ReserveTodayBtn"));
    connect(ReserveTodayBtn, &QPushButton::clicked, this, GuardedSlot([this] { ReserveTodayBtnClick(); }));
    auto* ReserveForm = new QFormLayout(R);
    Row(ReserveForm, R, S, QStringLiteral("Reserve Date"), QStringLiteral("DateTimeReserve"), false,
        ReserveTodayBtn);
    auto ReserveLine
        = [&](const char* Label, const char* Field, const char* Revised, const char* RevisedField) {
              auto* Line = new QHBoxLayout;
              Line->addWidget(Edit(R, S, QLatin1String(Field)), 1);
              Line->addWidget(Check(R, S, QLatin1String(Revised), QLatin1String(RevisedField)));
              ReserveForm->addRow(QLatin1String(Label), Line);
          };
    ReserveLine("Building", "BuildingReserve", "Building Revised", "BuildingRevised");
    ReserveLine("Contents", "ContentsReserve", "Contents Revised", "ContentsRevised");
    ReserveLine("ALE", "ALEReserve", "ALE Revised", "ALERevised");
    ReserveForm->addRow(QStringLiteral("Reserve Comments"), Memo(R, S, QStringLiteral("ReserveComments")));

    // "Status"
    QWidget* St = StatusTab;
    StatusTodayBtn = TodayButton(St, QStringLiteral("StatusTodayBtn"));
    connect(StatusTodayBtn, &QPushButton::clicked, this, GuardedSlot([this] { StatusTodayBtnClick(); }));
    auto* StatusForm = new QFormLayout(St);
    Row(StatusForm, St, S, QStringLiteral("Status Date"), QStringLiteral("DateTimeStatus"), false,
        StatusTodayBtn);
    Row(StatusForm, St, S, QStringLiteral("Last Status Date"), QStringLiteral("DateTimeLastStatus"));
    StatusForm->addRow(QStringLiteral("Status Comments"), Memo(St, S, QStringLiteral("StatusComments")));

    // "Advance"
    QWidget* A = AdvanceTab;
    AdvanceTodayButton = TodayButton(A, QStringLiteral("AdvanceTodayButton"));
    connect(AdvanceTodayButton, &QPushButton::clicked, this,
            GuardedSlot([this] { AdvanceTodayButtonClick(); }));
    auto* AdvanceForm = new QFormLayout;
    Row(AdvanceForm, A, S, QStringLiteral("Advance Date"), QStringLiteral("DateTimeAdvance"), false,
        AdvanceTodayButton);
    AdvanceForm->addRow(QStringLiteral("Advance Comments"), Memo(A, S, QStringLiteral("AdvanceComments")));
    auto* AdvanceLayout = new QVBoxLayout(A);
    AdvanceLayout->addLayout(AdvanceForm);
    AdvanceLayout->addWidget(BuildPaymentGrid(A, QStringLiteral("Advance"), QString()));

    // "Proof"
    QWidget* Pr = ProofTab;
    auto* ProofForm = new QFormLayout(Pr);
    Row(ProofForm, Pr, S, QStringLiteral("Insured Perils"), QStringLiteral("InsuredPerils"));
    Row(ProofForm, Pr, S, QStringLiteral("Total Insurance"), QStringLiteral("TotalInsurance"));
    Row(ProofForm, Pr, S, QStringLiteral("Insured Interest"), QStringLiteral("InsuredInterest"));
    ProofForm->addRow(QStringLiteral("Cause and Origin"), Memo(Pr, S, QStringLiteral("CauseOrigin")));
    ProofForm->addRow(QStringLiteral("Other Parties"), Memo(Pr, S, QStringLiteral("OtherParties")));
    ProofForm->addRow(QStringLiteral("Changes"), Memo(Pr, S, QStringLiteral("Changes")));
    ProofForm->addRow(QStringLiteral("Occupancy"), Memo(Pr, S, QStringLiteral("Occupancy")));
    Row(ProofForm, Pr, S, QStringLiteral("ACV"), QStringLiteral("ACV"));

    // "RC Proof"
    QWidget* Rc = RCProofTab;
    auto* RCForm = new QFormLayout(Rc);
    Row(RCForm, Rc, S, QStringLiteral("Building Holdback"), QStringLiteral("Holdback"));
    Row(RCForm, Rc, S, QStringLiteral("Contents Holdback"), QStringLiteral("HoldbackCnt"));
    RCForm->addRow(QStringLiteral("Property Involved"), Memo(Rc, S, QStringLiteral("PropertyInvolved")));
    Row(RCForm, Rc, S, QStringLiteral("RCV"), QStringLiteral("RCV"));

    auto* Layout = new QVBoxLayout(P);
    Layout->addLayout(TwoColumns(Left, Right));
    Layout->addWidget(ProgressPageControl, 1);
    ProgressPageControl->setCurrentIndex(0);
}
