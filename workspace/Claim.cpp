#include "workspace/Claim.h"

#include "data/AppData.h"
#include "data/AppDataSchema.h"
#include "lib/QVFile.h"
#include "lib/QVForm.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBTable.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageDlg.h"
#include "workspace/ClaimControls.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

// The window, its tables and the working-copy cycle. The pages are built
// in ClaimPages.cpp and the files named after what they hold.

namespace {

const QString PlacementKey = QStringLiteral("TClaimForm");

QString LocalName()
{
    return AppDataModule->LocalDatabase->DatabaseName();
}

QString SharedName()
{
    return AppDataModule->SharedDatabase->DatabaseName();
}

std::unique_ptr<TTable> MakeTable(const char* Name, const QString& Database, const QString& Table)
{
    auto T = std::make_unique<TTable>();
    T->Name = QString::fromLatin1(Name);
    T->SetDatabaseName(Database);
    T->SetTableName(Table);
    return T;
}

std::unique_ptr<TDataSource> MakeSource(const char* Name, TTable* Table)
{
    auto S = std::make_unique<TDataSource>(Table);
    S->Name = QString::fromLatin1(Name);
    return S;
}

void PostIfEditing(TTable& Table)
{
    if (Table.State() == dsEdit || Table.State() == dsInsert)
        Table.Post();
}

}  // namespace

TClaimForm::TClaimForm(QWidget* Owner) : TForm(Owner, fsMDIChild)
{
    setObjectName(QStringLiteral("ClaimForm"));
    SetCaption(QStringLiteral("Claim"));
    const QString Local = QStringLiteral("Local");
    const QString Shared = QStringLiteral("Shared");

    ClaimTable = MakeTable("ClaimTable", Local, QStringLiteral("Claim"));
    ContactTable = MakeTable("ContactTable", Local, QStringLiteral("Contact"));
    CLocTable = MakeTable("CLocTable", Local, QStringLiteral("CntctLoc"));
    ActivityTable = MakeTable("ActivityTable", Local, QStringLiteral("Activity"));
    PhotoTable = MakeTable("PhotoTable", Local, QStringLiteral("Photo"));
    AttachmentTable = MakeTable("AttachmentTable", Local, QStringLiteral("Attach"));
    AppTable = MakeTable("AppTable", Local, QStringLiteral("App"));
    ContactTypeTable = MakeTable("ContactTypeTable", Shared, QStringLiteral("CntType"));
    CLocTypeTable = MakeTable("CLocTypeTable", Shared, QStringLiteral("CLocType"));
    ActivityTypeTable = MakeTable("ActivityTypeTable", Shared, QStringLiteral("ActvType"));

    ClaimDataSource = MakeSource("ClaimDataSource", ClaimTable.get());
    ContactDataSource = MakeSource("ContactDataSource", ContactTable.get());
    CLocDataSource = MakeSource("CLocDataSource", CLocTable.get());
    ActivityDataSource = MakeSource("ActivityDataSource", ActivityTable.get());
    PhotoDataSource = MakeSource("PhotoDataSource", PhotoTable.get());
    AttachmentDataSource = MakeSource("AttachmentDataSource", AttachmentTable.get());
    DataSource1 = MakeSource("DataSource1", AppTable.get());

    ContactTable->SetIndexFieldNames(QStringLiteral("ClaimId"));
    ContactTable->SetMasterSource(ClaimDataSource.get());
    ContactTable->SetMasterFields(QStringLiteral("ClaimId"));
    CLocTable->SetIndexFieldNames(QStringLiteral("ClaimId;ContactId"));
    CLocTable->SetMasterSource(ContactDataSource.get());
    CLocTable->SetMasterFields(QStringLiteral("ClaimId;ContactId"));
    ActivityTable->SetIndexName(QStringLiteral("ClaimDateTimeIndex"));
    ActivityTable->SetMasterSource(ClaimDataSource.get());
    ActivityTable->SetMasterFields(QStringLiteral("ClaimId"));
    PhotoTable->SetIndexName(QStringLiteral("Order"));
    PhotoTable->SetMasterSource(ClaimDataSource.get());
    PhotoTable->SetMasterFields(QStringLiteral("ClaimId"));
    AttachmentTable->SetIndexName(QStringLiteral("Order"));
    AttachmentTable->SetMasterSource(ClaimDataSource.get());
    AttachmentTable->SetMasterFields(QStringLiteral("ClaimId"));

    for (TDataSource* S :
         {ClaimDataSource.get(), ContactDataSource.get(), CLocDataSource.get(), DataSource1.get()})
        S->OnStateChange = [this](TDataSource&) { ClaimDataSourceStateChange(); };
    ActivityDataSource->OnStateChange = [this](TDataSource&) { ActivityDataSourceStateChange(); };
    PhotoDataSource->OnStateChange = [this](TDataSource&) { PhotoDataSourceStateChange(); };
    AttachmentDataSource->OnStateChange = [this](TDataSource&) { AttachmentDataSourceStateChange(); };

    DefineFields();
    BuildActions();
    BuildPages();
}

TClaimForm::~TClaimForm()
{
    FormDestroy();
    // The controls let go of their data sources before the tables go;
    // details close before their masters.
    delete PageControl;
    PageControl = nullptr;
    for (TTable* T : {CLocTable.get(), ContactTable.get(), ActivityTable.get(), PhotoTable.get(),
                      AttachmentTable.get(), ClaimTable.get()})
        T->Close();
    for (auto* S : {&DataSource1, &AttachmentDataSource, &PhotoDataSource, &ActivityDataSource,
                    &CLocDataSource, &ContactDataSource, &ClaimDataSource})
        S->reset();
    for (auto* T : {&CLocTable, &ContactTable, &ActivityTable, &PhotoTable, &AttachmentTable, &ClaimTable,
                    &AppTable, &ContactTypeTable, &CLocTypeTable, &ActivityTypeTable})
        T->reset();
}

void TClaimForm::DefineFields()
{
    // Every column of the claim row, so that the handlers stay bound to
    // their fields across every open.
    for (const TAppFieldDefinition& F : AppTableDefinition(QStringLiteral("Claim"))->Fields) {
        TField& Field = ClaimTable->AddField(QLatin1String(F.Name));
        Field.SetRequired(F.Required);
    }
    for (const char* Total : {"AdvanceIns", "AdvanceMtg", "AdvanceOth", "FinalIns", "FinalMtg", "FinalOth"})
        ClaimTable->AddCalcField(QLatin1String(Total), ftCurrency);

    ClaimTable->OnNewRecord = [this](TDataSet& D) { ClaimTableNewRecord(D); };
    ClaimTable->BeforeEdit = [this](TDataSet& D) { ClaimTableBeforeEdit(D); };
    ClaimTable->BeforePost = [this](TDataSet& D) { ClaimTableBeforePost(D); };
    ClaimTable->OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    for (const char* Name :
         {"DateTimeAssigned", "DateClosed", "DateTimeInspected", "DateTimeContacted", "DateTimeLoss",
          "DateTimeReserve", "DateTimeStatus", "DateTimeLastStatus", "DateTimeAdvance"})
        ClaimTable->FieldByName(QLatin1String(Name)).OnValidate = [this](TField& F) { ValidateDateTime(F); };
    ClaimTable->FieldByName(QStringLiteral("Reserves")).OnValidate
        = [this](TField& F) { ClaimTableReservesValidate(F); };
    ClaimTable->FieldByName(QStringLiteral("CompanyBilling")).OnChange
        = [this](TField& F) { ClaimTableCompanyBillingChange(F); };
    ClaimTable->FieldByName(QStringLiteral("Photos")).OnChange
        = [this](TField& F) { ClaimTablePhotosChange(F); };
    ClaimTable->FieldByName(QStringLiteral("Mileage")).OnChange
        = [this](TField& F) { ClaimTableMileageChange(F); };
    ClaimTable->FieldByName(QStringLiteral("MileageDeduction")).OnChange
        = [this](TField& F) { ClaimTableMileageDeductionChange(F); };
    ClaimTable->FieldByName(QStringLiteral("MileageRate")).OnChange
        = [this](TField& F) { ClaimTableMileageRateChange(F); };

    for (const TAppFieldDefinition& F : AppTableDefinition(QStringLiteral("Activity"))->Fields) {
        TField& Field = ActivityTable->AddField(QLatin1String(F.Name));
        Field.SetRequired(F.Required);
    }
    ActivityTable->FieldByName(QStringLiteral("ActivityDateTime"))
        .SetDisplayLabel(QStringLiteral("Activity Date/Time"));
    ActivityTable->FieldByName(QStringLiteral("ActivityDateTime")).OnValidate
        = [this](TField& F) { ValidateDateTime(F); };
    ActivityTable->OnNewRecord = [this](TDataSet& D) { ActivityTableNewRecord(D); };
    ActivityTable->BeforeEdit = [this](TDataSet& D) { ActivityTableBeforeEdit(D); };
    ActivityTable->BeforePost = [this](TDataSet& D) { ActivityTableBeforePost(D); };

    for (const TAppFieldDefinition& F : AppTableDefinition(QStringLiteral("Contact"))->Fields) {
        TField& Field = ContactTable->AddField(QLatin1String(F.Name));
        Field.SetRequired(F.Required);
    }
    ContactTable->AddLookupField(QStringLiteral("TypeDescription"), ftString, 20, ContactTypeTable.get(),
                                 QStringLiteral("ContactTypeId"), QStringLiteral("ContactTypeId"),
                                 QStringLiteral("ContactTypeDescription"));
    for (const TAppFieldDefinition& F : AppTableDefinition(QStringLiteral("CntctLoc"))->Fields) {
        TField& Field = CLocTable->AddField(QLatin1String(F.Name));
        Field.SetRequired(F.Required);
    }
    CLocTable->AddLookupField(QStringLiteral("TypeLookup"), ftString, 20, CLocTypeTable.get(),
                              QStringLiteral("CLocTypeId"), QStringLiteral("CLocTypeId"),
                              QStringLiteral("CLocTypeDescription"));
}

void TClaimForm::BuildActions()
{
    ClaimSaveAction = new TAction(this, QStringLiteral("&Save"));  // owned by the form
    ClaimSaveAction->setObjectName(QStringLiteral("ClaimSaveAction"));
    ClaimSaveAction->OnExecute = [this](TAction&) { ClaimSaveActionExecute(); };
    ClaimSaveAction->OnUpdate = [this](TAction&) { ClaimSaveActionUpdate(); };
    ClaimSaveAction->SetEnabled(false);

    ClaimMenu = new QMenu(QStringLiteral("&Claim"), this);  // owned by the form
    ClaimMenu->setObjectName(QStringLiteral("Claim1"));
    ClaimMenu->addAction(ClaimSaveAction);
    AddMenu(ClaimMenu, 1);
    BuildReportsMenu();
}

void TClaimForm::BuildPages()
{
    PageControl = new QTabWidget(this);  // owned by the form
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto Page = [this](QTabWidget* Control, const char* Name, const char* Caption) {
        auto* W = new QWidget(Control);  // owned by the page control
        W->setObjectName(QString::fromLatin1(Name));
        Control->addTab(W, QString::fromLatin1(Caption));
        return W;
    };
    AssignmentTab = Page(PageControl, "AssignmentTab", "Assignment");
    ActivityTab = Page(PageControl, "ActivityTab", "Activity");
    AttachmentTab = Page(PageControl, "AttachmentTab", "Attachment");
    ClosingTab = Page(PageControl, "ClosingTab", "Closing");
    BillingTab = Page(PageControl, "BillingTab", "Billing");
    ContactTab = Page(PageControl, "ContactTab", "Contact");
    DiagramTab = Page(PageControl, "DiagramTab", "Diagram");
    EstimateTab = Page(PageControl, "EstimateTab", "Estimate");
    PhotoTab = Page(PageControl, "PhotoTab", "Photo");
    PolicyTab = Page(PageControl, "PolicyTab", "Policy");
    ProgressTab = Page(PageControl, "ProgressTab", "Progress");
    SubrogationTab = Page(PageControl, "SubrogationTab", "Subrogation");
    ValuationTab = Page(PageControl, "ValuationTab", "Valuation");
    for (QWidget* Hidden : {ContactTab, DiagramTab, ValuationTab})
        PageControl->setTabVisible(PageControl->indexOf(Hidden), false);

    ProgressPageControl = new QTabWidget(ProgressTab);  // owned by its page
    ProgressPageControl->setObjectName(QStringLiteral("ProgressPageControl"));
    ReserveTab = Page(ProgressPageControl, "ReserveTab", "Reserve");
    StatusTab = Page(ProgressPageControl, "StatusTab", "Status");
    AdvanceTab = Page(ProgressPageControl, "AdvanceTab", "Advance");
    ProofTab = Page(ProgressPageControl, "ProofTab", "Proof");
    RCProofTab = Page(ProgressPageControl, "RCProofTab", "RC Proof");

    BuildAssignmentPage();
    BuildActivityPage();
    BuildAttachmentPage();
    BuildClosingPage();
    BuildBillingPage();
    BuildContactPage();
    BuildEstimatePage();
    BuildPhotoPage();
    BuildPolicyPage();
    BuildProgressPage();
    BuildSubrogationPage();

    PageControl->setCurrentIndex(0);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(PageControl);
    Window()->resize(880, 600);
}

void TClaimForm::FormCreate()
{
    for (TTable* T : {AppTable.get(), ClaimTable.get(), ContactTable.get(), CLocTable.get(), PhotoTable.get(),
                      AttachmentTable.get(), ContactTypeTable.get(), CLocTypeTable.get(), ActivityTable.get(),
                      ActivityTypeTable.get()})
        T->Open();
    FModified = false;
    FReleased = false;
    // Without a stored placement the window opens in the frame's top left
    // corner, as large as the frame lets it be, up to its designed size.
    if (Frame() && Frame()->MdiArea()) {
        const QSize Area = Frame()->MdiArea()->size();
        Window()->setGeometry(0, 0, std::min(Window()->width(), Area.width()),
                              std::min(Window()->height(), Area.height()));
    }
    Guarded([this] { RestoreFormPlacement(this, PlacementKey); });
}

void TClaimForm::FormActivate()
{
    // Once the frame has made the window the active one (and put back the
    // focus it had), a window whose focus is on no box (or on the page
    // tabs, where Qt puts it first) gives it to the first box of its page,
    // so that the keys reach the claim.
    QTimer::singleShot(0, this, GuardedSlot([this] {
                           QWidget* Focused = QApplication::focusWidget();
                           if (Window()->isVisible()
                               && (!isAncestorOf(Focused) || qobject_cast<QTabBar*>(Focused)))
                               claimui::FocusFirstControl(PageControl->currentWidget());
                       }));
}

int TClaimForm::CurrentClaimId() const
{
    if (!ClaimTable->Active() || (ClaimTable->IsEmpty() && ClaimTable->State() != dsInsert))
        return 0;
    return ClaimTable->FieldByName(QStringLiteral("ClaimId")).AsInteger();
}

void TClaimForm::OpenClaim(int ClaimId)
{
    AppDataModule->EmptyClaimTables(LocalName());
    AppDataModule->CheckOutClaim(ClaimId, SharedName(), LocalName());
    RefreshAll();
    FModified = false;
}

void TClaimForm::NewClaim()
{
    AppDataModule->EmptyClaimTables(LocalName());
    // The emptied working copy shows before the new row is appended.
    RefreshAll();
    ClaimTable->Append();
    FModified = true;
}

void TClaimForm::SaveClaim()
{
    PostAll();
    // A window whose new row or check-out failed holds no claim: checking
    // in its id 0 would wipe a claim of that id from Shared.
    if (!ClaimTable->Active() || (ClaimTable->IsEmpty() && ClaimTable->State() != dsInsert)) {
        FModified = false;
        return;
    }
    const int ClaimId = CurrentClaimId();
    AppDataModule->CheckInClaim(ClaimId, LocalName(), SharedName());
    FModified = false;
    if (!AppTable->IsEmpty() && AppTable->FieldByName(QStringLiteral("AutoExport")).AsBoolean()) {
        try {
            const QString Name = StripFileNameChars(
                ClaimTable->FieldByName(QStringLiteral("FileNumber")).AsString() + QLatin1Char(',')
                + ClaimTable->FieldByName(QStringLiteral("LastName")).AsString() + QLatin1Char(',')
                + ClaimTable->FieldByName(QStringLiteral("ClaimId")).AsString());
            AppDataModule->ExportClaim(ClaimId, SharedName(),
                                       AppDataModule->AutoExportPath() + Name + QStringLiteral(".qve"));
        } catch (...) {
            MessageDlg(QStringLiteral("AutoExport error: ") + ExceptionMessage(std::current_exception()),
                       mtError, {mbOK});
        }
    }
}

void TClaimForm::PostAll()
{
    for (TTable* T : {ClaimTable.get(), ContactTable.get(), CLocTable.get(), PhotoTable.get(),
                      AttachmentTable.get(), ActivityTable.get()})
        PostIfEditing(*T);
}

void TClaimForm::RefreshAll()
{
    for (TTable* T : {AppTable.get(), ClaimTable.get(), ContactTable.get(), CLocTable.get(), PhotoTable.get(),
                      AttachmentTable.get(), ActivityTable.get()})
        T->Refresh();
}

void TClaimForm::ReleaseClaim()
{
    if (FReleased)
        return;
    FReleased = true;
    AppDataModule->DeleteClaim(FClosingClaimId >= 0 ? FClosingClaimId : CurrentClaimId(), LocalName());
}

void TClaimForm::ClaimDataSourceStateChange()
{
    FModified = true;
}

void TClaimForm::ActivityDataSourceStateChange()
{
    FModified = true;
}

void TClaimForm::PhotoDataSourceStateChange()
{
    FModified = true;
}

void TClaimForm::AttachmentDataSourceStateChange()
{
    FModified = true;
}

void TClaimForm::ClaimSaveActionUpdate()
{
    ClaimSaveAction->SetEnabled(FModified);
}

void TClaimForm::ClaimSaveActionExecute()
{
    SaveClaim();
}

void TClaimForm::FormCloseQuery(bool& CanClose)
{
    // While the estimating program runs the main window is disabled and
    // the claim stays open, without a word.
    QWidget* Main = Application().MainForm();
    CanClose = CanClose && (!Main || Main->isEnabled());
    if (!CanClose || !FModified)
        return;
    switch (
        MessageDlg(QStringLiteral("Claim has changed.  Save?"), mtConfirmation, {mbYes, mbNo, mbCancel})) {
    case mrYes: SaveClaim(); break;
    case mrNo: FModified = false; break;
    default: CanClose = false; break;
    }
}

void TClaimForm::FormClose(TCloseAction& Action)
{
    Action = caFree;
    // A new claim's row goes with the cancel below, not its posted entries.
    FClosingClaimId = CurrentClaimId();
    // What was not saved goes with the working copy: a box still holding
    // typed text must not hand it to its field (and refuse it) as the
    // focus leaves the closing window.
    Guarded([this] {
        for (TTable* T : {ActivityTable.get(), AttachmentTable.get(), PhotoTable.get(), CLocTable.get(),
                          ContactTable.get(), ClaimTable.get()})
            if (T->State() == dsEdit || T->State() == dsInsert)
                T->Cancel();
    });
    // A working copy that cannot be deleted is shown and the window still
    // closes: the next claim opened empties the working copy anyway.
    Guarded([this] { ReleaseClaim(); });
    // A claim window opened next restores this placement before this one
    // is freed.
    Guarded([this] { SaveFormPlacement(this, PlacementKey); });
}

void TClaimForm::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    Guarded([this] { ReleaseClaim(); });
    Guarded([this] { SaveFormPlacement(this, PlacementKey); });
}
