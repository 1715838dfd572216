#include "workspace/Organize.h"

#include "lib/QVForm.h"
#include "platform/db/DBTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/MDIFrame.h"
#include "platform/ui/Action.h"
#include "platform/ui/MessageDlg.h"
#include "workspace/Claim.h"

// The claim-level commands of the organizer. The ones whose work is not
// in this build yet say so instead of doing nothing.

namespace {

void NotAvailableYet()
{
    MessageDlg(QStringLiteral("This command is not available yet."), mtInformation, {mbOK});
}

}  // namespace

// Closes the claim window there is (it asks its save question); false when
// it stays open.
static bool CloseClaimWindow(QWidget* Main)
{
    for (QWidget* Child : MDIChildren(Main)) {
        auto* Claim = dynamic_cast<TClaimForm*>(Child);
        if (!Claim || Claim->Released())
            continue;
        Claim->Close();
        if (!Claim->FReleased)
            return false;
    }
    return true;
}

void TOrganizerForm::ClaimNewActionExecute()
{
    QWidget* Main = Application().MainForm();
    if (!CloseClaimWindow(Main))
        return;
    CreateForm<TClaimForm>(Main)->NewClaim();
}

void TOrganizerForm::ClaimOpenActionExecute()
{
    QWidget* Main = Application().MainForm();
    const int ClaimId = ClaimTable->FieldByName(QStringLiteral("ClaimId")).AsInteger();
    if (!CloseClaimWindow(Main))
        return;
    CreateForm<TClaimForm>(Main)->OpenClaim(ClaimId);
}

void TOrganizerForm::ClaimOpenActionUpdate()
{
    ClaimOpenAction->SetEnabled(ClaimTable->Active() && !ClaimTable->IsEmpty());
}

void TOrganizerForm::ClaimDeleteActionExecute()
{
    NotAvailableYet();
}

void TOrganizerForm::ClaimDeleteActionUpdate()
{
    ClaimDeleteAction->SetEnabled(ClaimTable->Active() && ClaimTable->CanModify() && !ClaimTable->IsEmpty());
}

void TOrganizerForm::FindActionExecute()
{
    NotAvailableYet();
}

void TOrganizerForm::FindAgainActionExecute()
{
    NotAvailableYet();
}

void TOrganizerForm::FindAgainActionUpdate()
{
    FindAgainAction->SetEnabled(FFindField != nullptr);
}

void TOrganizerForm::ExportActionExecute()
{
    NotAvailableYet();
}

void TOrganizerForm::ImportActionExecute()
{
    NotAvailableYet();
}

void TOrganizerForm::SynchronizeActionExecute()
{
    NotAvailableYet();
}

void TOrganizerForm::MapExportActionExecute()
{
    NotAvailableYet();
}

void TOrganizerForm::InitialEventReserves1Click()
{
    NotAvailableYet();
}

void TOrganizerForm::ProgressReport1Click()
{
    NotAvailableYet();
}

void TOrganizerForm::Appointments1Click()
{
    NotAvailableYet();
}

void TOrganizerForm::ClaimDBGridDblClick()
{
    if (ClaimOpenAction->Enabled())
        ClaimOpenAction->Execute();
}
