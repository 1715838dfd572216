#include "workspace/Organize.h"

#include "platform/db/DBTable.h"
#include "platform/ui/MDIFrame.h"
#include "platform/ui/Action.h"
#include "platform/ui/MessageDlg.h"

// The claim-level commands of the organizer. The ones whose work is not
// in this build yet say so instead of doing nothing.

namespace {

void NotAvailableYet()
{
    MessageDlg(QStringLiteral("This command is not available yet."), mtInformation, {mbOK});
}

}  // namespace

void TOrganizerForm::ClaimNewActionExecute()
{
    NotAvailableYet();
}

void TOrganizerForm::ClaimOpenActionExecute()
{
    NotAvailableYet();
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

#include "exchange/Synchronize.h"

#include <QComboBox>

void TOrganizerForm::SynchronizeActionExecute()
{
    {
        auto Form = MakeForm<TSynchronizeForm>(this);
        Form->ShowModal();
    }
    // Whatever came of it: the imported claims are the new ones.
    ClaimTable->Refresh();
    ViewComboBox->setCurrentIndex(ovNewClaims);
    ViewComboBoxClick();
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
