#include "workspace/Claim.h"

#include "platform/ui/Application.h"
#include "platform/ui/DialogForm.h"
#include "platform/ui/FormTypes.h"
#include "reports/ActOpt.h"
#include "reports/ActivityRpt.h"
#include "reports/AdvanceRpt.h"
#include "reports/BillingRpt.h"
#include "reports/DiagramRpt.h"
#include "reports/PhotoRpt.h"
#include "reports/ProofOpt.h"
#include "reports/ProofRpt.h"
#include "reports/RCProofRpt.h"
#include "reports/ReserveRpt.h"
#include "reports/StatusRpt.h"

#include <QMenu>

namespace {

// A report without options: the window's edits posted first, so the report
// sees them; the form goes however the printing ends.
template <class TForm> void PrintReport(TClaimForm& Window, TppReport TForm::*Report)
{
    Window.PostAll();
    auto Form = TReportForm::Create<TForm>(&Window);
    ((*Form).*Report).Print();
}

}  // namespace

void TClaimForm::BuildReportsMenu()
{
    ReportsMenu = new QMenu(QStringLiteral("&Reports"), this);  // owned by the form
    ReportsMenu->setObjectName(QStringLiteral("Reports1"));
    auto Item = [this](const char* Name, const char* Caption, void (TClaimForm::*Click)()) {
        QAction* A = ReportsMenu->addAction(QString::fromLatin1(Caption));
        A->setObjectName(QString::fromLatin1(Name));
        connect(A, &QAction::triggered, this, GuardedSlot([this, Click] { (this->*Click)(); }));
    };
    Item("Billing1", "&Billing", &TClaimForm::Billing1Click);
    Item("Activity1", "&Activity", &TClaimForm::Activity1Click);
    Item("Advance1", "Ad&vance", &TClaimForm::Advance1Click);
    Item("Reserve1", "&Reserve", &TClaimForm::Reserve1Click);
    Item("Proof1", "Proo&f", &TClaimForm::Proof1Click);
    Item("RCProof1", "R&C Proof", &TClaimForm::RCProof1Click);
    Item("Diagram1", "&Diagram", &TClaimForm::Diagram1Click);
    Item("PhotoSheet1", "&Photos", &TClaimForm::PhotoSheet1Click);
    Item("Status1", "&Status", &TClaimForm::Status1Click);
    AddMenu(ReportsMenu, 1);
}

void TClaimForm::Billing1Click()
{
    PrintReport(*this, &TBillingReportForm::BillingReport);
}

void TClaimForm::Activity1Click()
{
    PostAll();
    auto Options = MakeForm<TActOptForm>(this);
    if (Options->ShowModal() != mrOk)
        return;
    auto Form = TReportForm::Create<TActivityReportForm>(this);
    Form->ShowPayment = Options->ShowPayment();
    Form->ActivityReport.Print();
}

void TClaimForm::Advance1Click()
{
    PrintReport(*this, &TAdvanceReportForm::AdvanceReport);
}

void TClaimForm::Reserve1Click()
{
    PrintReport(*this, &TReserveReportForm::ReserveReport);
}

void TClaimForm::Proof1Click()
{
    PostAll();
    auto Options = MakeForm<TProofOptForm>(this);
    if (Options->ShowModal() != mrOk)
        return;
    auto Form = TReportForm::Create<TProofReportForm>(this);
    Form->SetClaimAsACV(Options->ClaimAsACV());
    Form->ProofReport.Print();
}

void TClaimForm::RCProof1Click()
{
    PrintReport(*this, &TRCProofReportForm::RCProofReport);
}

void TClaimForm::Diagram1Click()
{
    PrintReport(*this, &TDiagramReportForm::DiagramReport);
}

void TClaimForm::PhotoSheet1Click()
{
    PrintReport(*this, &TPhotoReportForm::PhotoReport);
}

void TClaimForm::Status1Click()
{
    PrintReport(*this, &TStatusReportForm::StatusReport);
}
