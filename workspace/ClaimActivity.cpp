#include "workspace/Claim.h"

#include "data/AppData.h"
#include "platform/db/DBTable.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Action.h"
#include "platform/ui/DBControl.h"
#include "platform/ui/DBCtrlGrid.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolbarImages.h"
#include "workspace/ClaimControls.h"
#include "workspace/ClaimRules.h"
#include "workspace/Main.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

// The activity log: a dated entry per piece of work, marked for the home
// office when it is new or its date or text changed.

namespace {

constexpr int ActivityPanelHeight = 77;

}  // namespace

void TClaimForm::BuildActivityPage()
{
    TImageList* Images = nullptr;
    if (auto* Main = qobject_cast<TMainForm*>(Frame()))
        Images = Main->ToolbarImageList;
    QWidget* P = ActivityTab;

    ActivityNewAction = new TAction(this, QStringLiteral("&New"), QStringLiteral("New Activity"), tiNew);
    ActivityNewAction->setObjectName(QStringLiteral("ActivityNewAction"));
    ActivityNewAction->OnExecute = [this](TAction&) { ActivityNewActionExecute(); };
    ActivityNewAction->OnUpdate = [this](TAction&) { ActivityNewActionUpdate(); };
    ActivityDeleteAction = new TAction(this, QStringLiteral("&Delete"), QStringLiteral("Delete"), tiDelete);
    ActivityDeleteAction->setObjectName(QStringLiteral("ActivityDeleteAction"));
    ActivityDeleteAction->OnExecute = [this](TAction&) { ActivityDeleteActionExecute(); };
    ActivityDeleteAction->OnUpdate = [this](TAction&) { ActivityDeleteActionUpdate(); };

    ActivityToolBar = new TToolBar(P, Images);  // owned by its page
    ActivityToolBar->setObjectName(QStringLiteral("ActivityToolBar"));
    ActivityToolBar->SetShowCaptions(true);
    NewActivityBtn = ActivityToolBar->AddAction(ActivityNewAction);
    NewActivityBtn->setObjectName(QStringLiteral("NewActivityBtn"));
    DeleteActivityBtn = ActivityToolBar->AddAction(ActivityDeleteAction);
    DeleteActivityBtn->setObjectName(QStringLiteral("DeleteActivityBtn"));
    // The button's tip names the entry; the action keeps its own hint.
    ActivityDeleteAction->setToolTip(QStringLiteral("Delete Activity"));

    ActivityDBCtrlGrid = claimui::CtrlGrid(P, QStringLiteral("ActivityDBCtrlGrid"), ActivityPanelHeight, 3);
    QWidget* Panel = ActivityDBCtrlGrid->Panel();
    ActivityDateTimeDBEdit
        = claimui::Edit(Panel, ActivityDataSource.get(), QStringLiteral("ActivityDateTime"));
    ActivityDescriptionDBMemo
        = claimui::Memo(Panel, ActivityDataSource.get(), QStringLiteral("ActivityDescription"));
    for (TDBControl* C :
         std::initializer_list<TDBControl*>{ActivityDateTimeDBEdit, ActivityDescriptionDBMemo})
        C->OnEnter = [this](QWidget& Sender) { PhotoTakenByDBComboBoxEnter(Sender); };
    ActivityDateTimeDBEdit->setMinimumWidth(
        ActivityDateTimeDBEdit->fontMetrics().horizontalAdvance(QStringLiteral("12/31/2026 12:59:59 PM"))
        + 16);
    auto* PanelLayout = new QGridLayout(Panel);
    PanelLayout->setContentsMargins(4, 4, 4, 4);
    PanelLayout->addWidget(new QLabel(QStringLiteral("Date/Time"), Panel), 0, 0);
    PanelLayout->addWidget(ActivityDateTimeDBEdit, 1, 0, Qt::AlignTop);
    PanelLayout->addWidget(new QLabel(QStringLiteral("Activity"), Panel), 0, 1);
    PanelLayout->addWidget(ActivityDescriptionDBMemo, 1, 1);
    PanelLayout->setColumnStretch(1, 1);
    ActivityDBCtrlGrid->OnPaintControl = claimui::PaintLabelCopy;
    ActivityDBCtrlGrid->SetDataSource(ActivityDataSource.get());

    // Both stand aligned to the top of the page; the resize handler places
    // them and fits the grid's rows to the page.
    ActivityTabResize();
    claimui::WatchResize(P, [this] { ActivityTabResize(); });
}

void TClaimForm::ActivityTableNewRecord(TDataSet& D)
{
    const int ClaimId = ClaimTable->FieldByName(QStringLiteral("ClaimId")).AsInteger();
    D.FieldByName(QStringLiteral("ClaimId")).SetAsInteger(ClaimId);
    // A claim from the home office keeps its ids: a drawn id that the
    // claim holds already is passed over.
    D.FieldByName(QStringLiteral("ActivityId"))
        .SetAsInteger(AppDataModule->NextClaimDetailId(ClaimId, AppDataModule->LocalDatabase->DatabaseName(),
                                                       QStringLiteral("Activity"),
                                                       QStringLiteral("ActivityId")));
    D.FieldByName(QStringLiteral("ActivityDateTime")).SetAsDateTime(TClock::Instance().NowValue());
}

void TClaimForm::ActivityTableBeforeEdit(TDataSet& D)
{
    FActivityDateTime = ClaimTrackedValue(D.FieldByName(QStringLiteral("ActivityDateTime")));
    FActivityDescription = ClaimTrackedValue(D.FieldByName(QStringLiteral("ActivityDescription")));
}

void TClaimForm::ActivityTableBeforePost(TDataSet& D)
{
    TField& Dirty = D.FieldByName(QStringLiteral("DirtyActivity"));
    if (D.State() == dsInsert) {
        Dirty.SetAsBoolean(true);
        return;
    }
    if (ClaimTrackedValueDiffers(ClaimTrackedValue(D.FieldByName(QStringLiteral("ActivityDateTime"))),
                                 FActivityDateTime)
        || ClaimTrackedValueDiffers(ClaimTrackedValue(D.FieldByName(QStringLiteral("ActivityDescription"))),
                                    FActivityDescription))
        Dirty.SetAsBoolean(true);
}

void TClaimForm::ActivityNewActionExecute()
{
    ActivityTable->Append();
    // The new entry holds its defaults: moving to another entry posts it
    // rather than dropping it.
    ActivityTable->SetModified(true);
    if (!ActivityDateTimeDBEdit->hasFocus())
        ActivityDateTimeDBEdit->setFocus(Qt::OtherFocusReason);
}

void TClaimForm::ActivityNewActionUpdate()
{
    ActivityNewAction->SetEnabled(ActivityTable->Active() && ActivityTable->CanModify()
                                  && PageControl->currentWidget() == ActivityTab);
}

void TClaimForm::ActivityDeleteActionExecute()
{
    if (MessageDlg(QStringLiteral("Delete activity entry?"), mtConfirmation, {mbOK, mbCancel}) != mrOk)
        return;
    ActivityTable->Delete();
}

void TClaimForm::ActivityDeleteActionUpdate()
{
    ActivityDeleteAction->SetEnabled(ActivityTable->Active() && ActivityTable->CanModify()
                                     && !ActivityTable->IsEmpty()
                                     && PageControl->currentWidget() == ActivityTab);
}

void TClaimForm::ActivityTabResize()
{
    TDBCtrlGrid& Grid = *ActivityDBCtrlGrid;
    const int Width = ActivityTab->width();
    const int BarHeight = ActivityToolBar->sizeHint().height();
    ActivityToolBar->setGeometry(0, 0, Width, BarHeight);
    Grid.setGeometry(0, BarHeight, Width, Grid.height());
    const int PanelHeight = Grid.PanelHeight();
    const int Rows = (ActivityTab->height() - Grid.y() - Grid.x()) / PanelHeight;
    if (Rows > 0 && Rows != Grid.RowCount()) {
        Grid.SetPanelHeight(PanelHeight);
        Grid.SetRowCount(Rows);
    }
}

void TClaimForm::PhotoTakenByDBComboBoxEnter(QWidget& Sender)
{
    auto* Control = dynamic_cast<TDBControl*>(&Sender);
    if (!Control || !Control->DataSource())
        return;
    TDataSet* D = Control->DataSource()->DataSet();
    Control->DataSource()->AutoEdit = D && !(D->Bof() && D->Eof());
}
