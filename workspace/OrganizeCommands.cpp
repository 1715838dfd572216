#include "workspace/Organize.h"

#include "data/AppData.h"
#include "exchange/Synchronize.h"
#include "lib/QVForm.h"
#include "platform/db/DBTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/Action.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MDIFrame.h"
#include "platform/ui/MessageDlg.h"
#include "reports/AptRpt.h"
#include "reports/EventRpt.h"
#include "reports/ProgressRpt.h"
#include "workspace/Claim.h"
#include "workspace/Find.h"
#include "workspace/OrganizeList.h"

#include <QComboBox>

// The claim-level commands of the organizer. The ones whose work is not
// in this build yet say so instead of doing nothing. Export, import and
// the map export are in OrganizeExport.cpp and OrganizeMapExport.cpp.

namespace {

const QString SharedName = QStringLiteral("Shared");

// Upper case for the letters a to z only; every other character stays.
QChar UpperCaseAZ(QChar C)
{
    return C >= u'a' && C <= u'z' ? QChar(C.unicode() - (u'a' - u'A')) : C;
}

QString UpperCaseAZ(const QString& Text)
{
    QString Result = Text;
    for (QChar& C : Result)
        C = UpperCaseAZ(C);
    return Result;
}

// Whether Text holds Wanted (upper-cased already) with its letters a to z
// upper-cased, without making the upper-cased copy.
bool ContainsUpperAZ(const QString& Text, const QString& Wanted)
{
    const qsizetype N = Wanted.size();
    for (qsizetype Start = 0; Start + N <= Text.size(); ++Start) {
        qsizetype I = 0;
        while (I < N && UpperCaseAZ(Text[Start + I]) == Wanted[I])
            ++I;
        if (I == N)
            return true;
    }
    return false;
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
    TBookmarkList& Selected = ClaimDBGrid->SelectedRows();
    const int N = Selected.Count();
    // The claim the list shows now: another may take its place once the
    // list takes in what other programs wrote.
    const std::optional<int> Current = N >= 1 ? std::nullopt : ShownClaimId(*ClaimTable);
    const QString Question = N >= 1
        ? QStringLiteral("Delete ") + QString::number(N) + QStringLiteral(" claim(s)?")
        : QStringLiteral("Delete claim?");
    if (MessageDlg(Question, mtConfirmation, {mbOK, mbCancel}) != mrOk)
        return;
    Repaint();
    TCursorGuard Hourglass;
    TTable& T = *ClaimTable;
    // The list shows what is left even when a deletion fails part way; the
    // error is still shown.
    auto RefreshList = [&] {
        T.Refresh();
        Selected.Refresh();
    };
    try {
        if (N >= 1) {
            TControlsDetached Detached(T);
            for (const TBookmark& B : SelectedClaims(T, Selected))
                if (GotoSelectedClaim(T, B))
                    AppDataModule->DeleteClaim(T.FieldByName(QStringLiteral("ClaimId")).AsInteger(),
                                               SharedName);
        } else if (Current) {
            AppDataModule->DeleteClaim(*Current, SharedName);
        }
    } catch (...) {
        try {
            RefreshList();
        } catch (...) {
            // The first error is the one to show.
        }
        throw;
    }
    RefreshList();
}

void TOrganizerForm::ClaimDeleteActionUpdate()
{
    ClaimDeleteAction->SetEnabled(ClaimTable->Active() && ClaimTable->CanModify() && !ClaimTable->IsEmpty());
}

void TOrganizerForm::FindActionExecute()
{
    auto FindForm = MakeForm<TFindForm>(this);
    FFindField = ClaimDBGrid->SelectedField();
    FFindValue.clear();
    if (ExecuteFindDialog(*FindForm, *ClaimTable, FFindField, FFindValue)) {
        FFindRestart = true;
        if (!FindNextMatch())
            MessageDlg(QStringLiteral("No matches found."), mtInformation, {mbOK});
    } else {
        FFindField = nullptr;
        FFindValue.clear();
    }
}

void TOrganizerForm::FindAgainActionExecute()
{
    if (FFindField && !FindNextMatch())
        MessageDlg(QStringLiteral("No more matches found."), mtInformation, {mbOK});
}

bool TOrganizerForm::FindNextMatch()
{
    TTable& T = *ClaimTable;
    if (!FFindField || !T.Active())
        return false;
    const TField& Field = T.FieldByName(FFindField->FieldName());
    const QString Wanted = UpperCaseAZ(FFindValue);
    TCursorGuard Hourglass;
    int From = 1;
    if (!FFindRestart) {
        // Asking after the last match takes in what was written since.
        const bool MatchGone = FFindAt.IsValid() && !T.BookmarkValid(FFindAt);
        From = MatchGone ? FFindAtRecNo : T.RecNo() + 1;
    }
    FFindRestart = false;
    FFindAt = TBookmark();
    // An empty value matches nothing: the search ends on the last row.
    const int Found = Wanted.isEmpty()
        ? 0
        : T.FindRecord(From, Field, [&] { return ContainsUpperAZ(Field.DisplayText(), Wanted); });
    if (Found == 0) {
        T.Last();
        return false;
    }
    FFindAt = T.BookmarkAt(Found);
    FFindAtRecNo = Found;
    T.GotoBookmark(FFindAt);
    return true;
}

void TOrganizerForm::FindAgainActionUpdate()
{
    FindAgainAction->SetEnabled(FFindField != nullptr);
}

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

void TOrganizerForm::InitialEventReserves1Click()
{
    ShowEventReport();
}

void TOrganizerForm::ProgressReport1Click()
{
    ShowProgressReport();
}

void TOrganizerForm::Appointments1Click()
{
    ShowAppointmentReport();
}

void TOrganizerForm::ClaimDBGridDblClick()
{
    if (ClaimOpenAction->Enabled())
        ClaimOpenAction->Execute();
}
