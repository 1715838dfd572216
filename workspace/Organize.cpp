#include "workspace/Organize.h"

#include "lib/QVForm.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBQuery.h"
#include "platform/db/DBTable.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolbarImages.h"
#include "platform/ui/DBGrid.h"
#include "workspace/Main.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString PlacementKey = QStringLiteral("TOrganizerForm");

// The days before a status report falls due; due at 5 or fewer.
constexpr qint64 StatusInterval = 25;
constexpr qint64 StatusDueDays = 5;

qint64 Day(double Value)
{
    return qint64(std::trunc(Value));
}

int ToInt32(qint64 Value)
{
    return int(std::clamp<qint64>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

struct TViewDef {
    const char* Item;
    const char* Filter;
};

const TViewDef Views[] = {
    {"All Claims", ""},
    {"Open Claims", "DateClosed IS NULL"},
    {"Open Claims (No Contact)", "DateClosed IS NULL AND DateTimeContacted IS NULL"},
    {"Open Claims (No Appointment)", "DateClosed IS NULL AND DateTimeAppointment IS NULL"},
    {"Open Claims (Status Due)", "DateClosed IS NULL AND DateTimeAssigned IS NOT NULL"},
    {"Closed Claims", "DateClosed IS NOT NULL"},
    {"New Claims", "Accessed = False"},
};

// The status-due view's filter text. Besides the view's own condition it
// holds a bound implied by the status rule (a base 20 whole days back or
// more), so that the engine hands the rule only the rows that may be due;
// the rule itself still decides.
QString StatusDueFilter(double Today)
{
    const qint64 Limit = Day(Today) - (StatusInterval - StatusDueDays) + 1;
    const QString T = QString::number(Limit);
    return QStringLiteral("DateClosed IS NULL AND DateTimeAssigned IS NOT NULL AND "
                          "((DateTimeStatus IS NOT NULL AND DateTimeStatus < %1) OR "
                          "(DateTimeStatus IS NULL AND DateTimeAssigned < %1))")
        .arg(T);
}

struct TColumnDef {
    const char* Field;
    const char* Title;
    int Width;
    bool Calculated;
};

const TColumnDef Columns[] = {
    {"FileNumber", "File Number", 10, false},
    {"ClaimNumber", "Claim Number", 15, false},
    {"LastName", "Last Name", 20, false},
    {"FirstName", "First Name", 20, false},
    {"DateTimeAssigned", "Assigned", 10, false},
    {"DateTimeContacted", "Contacted", 10, false},
    {"DateClosed", "Closed", 10, false},
    {"Age", "Age", 5, true},
    {"DaysTillStatus", "Days Till Status", 10, true},
};

const char* const HiddenFields[] = {
    "ClaimId",
    "AdjusterCode",
    "Adjuster",
    "CatNumber",
    "Salvage",
    "SalvageDescription",
    "Subrogation",
    "SubrogationDescription",
    "Mortgagee",
    "MortgageeVerified",
    "DateTimeLoss",
    "DateTimeInspected",
    "DateTimeAppointment",
    "DeskCode",
    "DateTimeStatus",
    "Accessed",
    "LossAddress1",
    "LossCity",
    "LossState",
    "LossPostalCode",
};

double StatusBase(TDataSet& D)
{
    TField& Status = D.FieldByName(QStringLiteral("DateTimeStatus"));
    return Status.IsNull() ? D.FieldByName(QStringLiteral("DateTimeAssigned")).AsDateTime()
                           : Status.AsDateTime();
}

// Whether the status-due view would hold a row: the rows its filter text
// lets through, read in no order until the rule accepts one, so a long list
// is not read in its order for the question.
bool AnyStatusDue(double Today)
{
    TQuery Q;
    Q.SetDatabaseName(QStringLiteral("Shared"));
    Q.SetSQL(QStringLiteral("SELECT DateTimeAssigned, DateTimeStatus FROM Claim WHERE ")
             + StatusDueFilter(Today));
    Q.Open();
    for (; !Q.Eof(); Q.Next())
        if (!Q.FieldByName(QStringLiteral("DateTimeAssigned")).IsNull()
            && OrganizerStatusDue(StatusBase(Q), Today))
            return true;
    return false;
}

}  // namespace

qint64 OrganizerDaysTillStatus(double Base, double Today)
{
    return std::max<qint64>(Day(Base) - Day(Today) + StatusInterval, 0);
}

bool OrganizerStatusDue(double Base, double Today)
{
    return OrganizerDaysTillStatus(Base, Today) <= StatusDueDays;
}

TOrganizerForm::TOrganizerForm(QWidget* Owner)
    : TForm(Owner, fsMDIChild), ClaimTable(std::make_unique<TTable>()),
      ClaimDataSource(std::make_unique<TDataSource>(ClaimTable.get()))
{
    setObjectName(QStringLiteral("OrganizerForm"));
    SetCaption(QStringLiteral("Organizer"));
    ClaimTable->Name = QStringLiteral("ClaimTable");
    ClaimTable->SetDatabaseName(QStringLiteral("Shared"));
    ClaimTable->SetTableName(QStringLiteral("Claim"));
    ClaimTable->OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    ClaimDataSource->Name = QStringLiteral("ClaimDataSource");
    DefineFields();

    AnimateTimer = new QTimer(this);  // owned by the form
    AnimateTimer->setObjectName(QStringLiteral("AnimateTimer"));
    AnimateTimer->setInterval(1000);
    connect(AnimateTimer, &QTimer::timeout, this, GuardedSlot([this] { AnimateTimerTimer(); }));

    BuildActions();
    BuildWindow();
}

TOrganizerForm::~TOrganizerForm()
{
    FormDestroy();
    // The grid lets go of the data source before the table goes.
    delete PageControl1;
    PageControl1 = nullptr;
    ClaimDataSource.reset();
    ClaimTable.reset();
}

void TOrganizerForm::DefineFields()
{
    for (const TColumnDef& C : Columns) {
        TField& F = C.Calculated ? ClaimTable->AddCalcField(QString::fromLatin1(C.Field), ftInteger)
                                 : ClaimTable->AddField(QString::fromLatin1(C.Field));
        F.SetDisplayLabel(QString::fromLatin1(C.Title));
    }
    for (const char* Name : HiddenFields) {
        TField& F = ClaimTable->AddField(QString::fromLatin1(Name));
        F.SetVisible(false);
        if (qstrcmp(Name, "ClaimId") == 0)
            F.SetRequired(true);
    }
}

void TOrganizerForm::BuildActions()
{
    auto Make = [this](const char* Name, const QString& Caption, const QString& Hint, int Image,
                       void (TOrganizerForm::*Execute)()) {
        auto* A = new TAction(this, Caption, Hint, Image);  // owned by the form
        A->setObjectName(QString::fromLatin1(Name));
        A->OnExecute = [this, Execute](TAction&) { (this->*Execute)(); };
        return A;
    };
    ClaimNewAction = Make("ClaimNewAction", QStringLiteral("&New"), QStringLiteral("New Claim"), tiNew,
                          &TOrganizerForm::ClaimNewActionExecute);
    ClaimOpenAction = Make("ClaimOpenAction", QStringLiteral("&Edit"), QStringLiteral("Edit Claim"), tiEdit,
                           &TOrganizerForm::ClaimOpenActionExecute);
    ClaimOpenAction->OnUpdate = [this](TAction&) { ClaimOpenActionUpdate(); };
    ClaimDeleteAction = Make("ClaimDeleteAction", QStringLiteral("&Delete"), QStringLiteral("Delete Claim"),
                             tiDelete, &TOrganizerForm::ClaimDeleteActionExecute);
    ClaimDeleteAction->OnUpdate = [this](TAction&) { ClaimDeleteActionUpdate(); };
    FindAction = Make("FindAction", QStringLiteral("&Find"), QStringLiteral("Find"), tiFind,
                      &TOrganizerForm::FindActionExecute);
    FindAgainAction = Make("FindAgainAction", QStringLiteral("&Again"), QStringLiteral("Find Again"),
                           tiFindAgain, &TOrganizerForm::FindAgainActionExecute);
    FindAgainAction->OnUpdate = [this](TAction&) { FindAgainActionUpdate(); };
    ExportAction = Make("ExportAction", QStringLiteral("E&xport"), QStringLiteral("Export"), -1,
                        &TOrganizerForm::ExportActionExecute);
    ImportAction = Make("ImportAction", QStringLiteral("I&mport"), QString(), -1,
                        &TOrganizerForm::ImportActionExecute);
    SynchronizeAction = Make("SynchronizeAction", QStringLiteral("&Synchronize"), QString(), -1,
                             &TOrganizerForm::SynchronizeActionExecute);
    MapExportAction = Make("MapExportAction", QStringLiteral("&Export to Map..."), QString(), -1,
                           &TOrganizerForm::MapExportActionExecute);

    ClaimMenu = new QMenu(QStringLiteral("&Claim"), this);  // owned by the form
    ClaimMenu->setObjectName(QStringLiteral("Claim1"));
    ClaimMenu->addAction(ExportAction);
    ClaimMenu->addAction(ImportAction);
    ClaimMenu->addSeparator();
    ClaimMenu->addAction(SynchronizeAction);

    ReportsMenu = new QMenu(QStringLiteral("&Reports"), this);
    ReportsMenu->setObjectName(QStringLiteral("Reports1"));
    auto Item = [this](const char* Name, const QString& Caption, void (TOrganizerForm::*Click)()) {
        QAction* A = ReportsMenu->addAction(Caption);
        A->setObjectName(QString::fromLatin1(Name));
        connect(A, &QAction::triggered, this, GuardedSlot([this, Click] { (this->*Click)(); }));
    };
    Item("InitialEventReserves1", QStringLiteral("Initial Event Reserves"),
         &TOrganizerForm::InitialEventReserves1Click);
    Item("ProgressReport1", QStringLiteral("Progress Report"), &TOrganizerForm::ProgressReport1Click);
    Item("Appointments1", QStringLiteral("Appointments"), &TOrganizerForm::Appointments1Click);

    MapMenu = new QMenu(QStringLiteral("&Map"), this);
    MapMenu->setObjectName(QStringLiteral("Map1"));
    MapMenu->addAction(MapExportAction);

    AddMenu(ClaimMenu, 1);
    AddMenu(ReportsMenu, 1);
    AddMenu(MapMenu, 1);
}

void TOrganizerForm::BuildWindow()
{
    TImageList* Images = nullptr;
    if (auto* Main = qobject_cast<TMainForm*>(Frame()))
        Images = Main->ToolbarImageList;

    PageControl1 = new QTabWidget(this);  // owned by the form
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* Claims = new QWidget(PageControl1);  // owned by the page control
    Claims->setObjectName(QStringLiteral("ClaimsTabSheet"));
    PageControl1->addTab(Claims, QStringLiteral("Claims"));

    ToolBar1 = new TToolBar(Claims, Images);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->SetShowCaptions(true);
    ClaimNewBtn = ToolBar1->AddAction(ClaimNewAction);
    ClaimOpenBtn = ToolBar1->AddAction(ClaimOpenAction);
    ClaimDeleteBtn = ToolBar1->AddAction(ClaimDeleteAction);
    ToolBar1->AddSeparator();
    FindClaimBtn = ToolBar1->AddAction(FindAction);
    FindNextClaimBtn = ToolBar1->AddAction(FindAgainAction);
    ToolBar1->AddSeparator();
    AlarmBtn = ToolBar1->AddButton(QStringLiteral("A&larm"), tiAlarm);
    AlarmBtn->setObjectName(QStringLiteral("AlarmBtn"));
    AlarmBtn->setEnabled(false);
    AlarmBtn->OnClick = [this] { AlarmBtnClick(); };

    auto* ViewPanel = new QWidget(Claims);
    ViewPanel->setObjectName(QStringLiteral("ViewPanel"));
    auto* ViewLabel = new QLabel(QStringLiteral("View"), ViewPanel);
    ViewComboBox = new QComboBox(ViewPanel);
    ViewComboBox->setObjectName(QStringLiteral("ViewComboBox"));
    for (const TViewDef& V : Views)
        ViewComboBox->addItem(QString::fromLatin1(V.Item));
    ViewComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(ViewComboBox, &QComboBox::activated, this, GuardedSlot([this] { ViewComboBoxClick(); }));
    auto* PanelLayout = new QHBoxLayout(ViewPanel);
    PanelLayout->setContentsMargins(4, 2, 4, 2);
    PanelLayout->addWidget(ViewLabel);
    PanelLayout->addWidget(ViewComboBox);
    PanelLayout->addStretch();

    ClaimDBGrid = new TDBGrid(Claims);
    ClaimDBGrid->setObjectName(QStringLiteral("ClaimDBGrid"));
    ClaimDBGrid->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines
                            | dgMultiSelect);
    for (const TColumnDef& C : Columns)
        ClaimDBGrid->AddColumn(QString::fromLatin1(C.Field), QString::fromLatin1(C.Title), C.Width);
    ClaimDBGrid->OnDblClick = [this](TDBGrid&) { ClaimDBGridDblClick(); };
    ClaimDBGrid->SetDataSource(ClaimDataSource.get());

    auto* ClaimsLayout = new QVBoxLayout(Claims);
    ClaimsLayout->setContentsMargins(2, 2, 2, 2);
    ClaimsLayout->setSpacing(2);
    ClaimsLayout->addWidget(ToolBar1);
    ClaimsLayout->addWidget(ViewPanel);
    ClaimsLayout->addWidget(ClaimDBGrid, 1);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(PageControl1);
}

void TOrganizerForm::FitColumns()
{
    // Wide enough for every column whole, as the grid sizes them from its
    // font, their titles and the dates' display form (known once the table
    // is open); a stored placement wins.
    const int Before = ClaimDBGrid->minimumWidth();
    ClaimDBGrid->setMinimumWidth(ClaimDBGrid->ColumnsWidth());
    const int Wanted = Window()->sizeHint().width();
    ClaimDBGrid->setMinimumWidth(Before);
    int Room = Wanted;
    if (TMainForm* Main = qobject_cast<TMainForm*>(Frame()))
        Room = Main->ChildRoom(Wanted);
    Window()->resize(std::min(Wanted, Room), 500);
}

void TOrganizerForm::FormCreate()
{
    // The alarm looks once, when the organizer opens, at what the status-due
    // view would show; the list itself opens on "All Claims".
    ViewComboBox->setCurrentIndex(ovAllClaims);
    ViewComboBoxClick();
    ClaimTable->Open();
    FitColumns();
    Guarded([this] { RestoreFormPlacement(this, PlacementKey); });
    FFindRestart = true;

    if (AnyStatusDue(TClock::Instance().DateValue())) {
        AlarmBtn->setEnabled(true);
        AnimateTimer->start();
    }
    // Only the activation that comes with the opening is passed over.
    FFreshlyOpened = true;
    QTimer::singleShot(0, this, [this] { FFreshlyOpened = false; });
}

void TOrganizerForm::FormActivate()
{
    // Claims saved, imported or deleted elsewhere show at once. The first
    // activation follows the opening, which has just read the list.
    if (FFreshlyOpened) {
        FFreshlyOpened = false;
        return;
    }
    if (!ClaimTable->Active())
        return;
    // Left open across midnight, the status-due view's bound moves on with
    // the date; setting it re-reads the list.
    if (ViewComboBox->currentIndex() == ovStatusDue && ClaimTable->Filtered()) {
        const QString Today = StatusDueFilter(TClock::Instance().DateValue());
        if (ClaimTable->Filter() != Today) {
            const QVariant Current = ClaimTable->IsEmpty()
                ? QVariant()
                : ClaimTable->FieldByName(QStringLiteral("ClaimId")).Value();
            ClaimTable->SetFilter(Today);
            if (Current.isValid())
                ClaimTable->Locate(QStringLiteral("ClaimId"), Current);
            return;
        }
    }
    ClaimTable->Refresh();
}

void TOrganizerForm::FormClose(TCloseAction& Action)
{
    Action = caFree;
}

void TOrganizerForm::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    AnimateTimer->stop();
    Guarded([this] { SaveFormPlacement(this, PlacementKey); });
}

void TOrganizerForm::ViewComboBoxClick()
{
    ClaimDBGrid->SelectedRows().Clear();
    const int View = std::clamp(ViewComboBox->currentIndex(), 0, int(std::size(Views)) - 1);
    if (View == ovAllClaims) {
        ClaimTable->OnFilterRecord = nullptr;
        ClaimTable->SetFilter(QString());
        ClaimTable->SetFiltered(false);
        return;
    }
    // Only the status-due view has a rule beyond its filter text; the others
    // leave the engine its plain filter.
    if (View == ovStatusDue) {
        ClaimTable->OnFilterRecord = [this](TDataSet& D, bool& Accept) { ClaimTableFilterRecord(D, Accept); };
        ClaimTable->SetFilter(StatusDueFilter(TClock::Instance().DateValue()));
    } else {
        ClaimTable->OnFilterRecord = nullptr;
        ClaimTable->SetFilter(QString::fromLatin1(Views[View].Filter));
    }
    ClaimTable->SetFiltered(true);
}

void TOrganizerForm::ClaimTableCalcFields(TDataSet& D)
{
    TField& Assigned = D.FieldByName(QStringLiteral("DateTimeAssigned"));
    TField& Closed = D.FieldByName(QStringLiteral("DateClosed"));
    TField& Age = D.FieldByName(QStringLiteral("Age"));
    TField& DaysTillStatus = D.FieldByName(QStringLiteral("DaysTillStatus"));
    if (Assigned.IsNull()) {
        Age.Clear();
        DaysTillStatus.Clear();
        return;
    }
    if (!Closed.IsNull()) {
        Age.SetAsInteger(ToInt32(Day(Closed.AsDateTime()) - Day(Assigned.AsDateTime())));
        DaysTillStatus.Clear();
        return;
    }
    const double Today = TClock::Instance().DateValue();
    Age.SetAsInteger(ToInt32(Day(Today) - Day(Assigned.AsDateTime())));
    DaysTillStatus.SetAsInteger(ToInt32(OrganizerDaysTillStatus(StatusBase(D), Today)));
}

void TOrganizerForm::ClaimTableFilterRecord(TDataSet& D, bool& Accept)
{
    if (ViewComboBox->currentIndex() != ovStatusDue) {
        Accept = true;
        return;
    }
    TField& Assigned = D.FieldByName(QStringLiteral("DateTimeAssigned"));
    TField& Status = D.FieldByName(QStringLiteral("DateTimeStatus"));
    if (Assigned.IsNull() && Status.IsNull()) {
        Accept = false;
        return;
    }
    Accept = OrganizerStatusDue(StatusBase(D), TClock::Instance().DateValue());
}

void TOrganizerForm::AnimateTimerTimer()
{
    AlarmBtn->SetImageIndex(((AlarmBtn->ImageIndex() + 1) % 2) + tiAlarm);
    AlarmBtn->SetMarked(!AlarmBtn->Marked());
}

void TOrganizerForm::AlarmBtnClick()
{
    AnimateTimer->stop();
    AlarmBtn->SetMarked(false);
    AlarmBtn->setEnabled(false);
    MessageDlg(QStringLiteral("There are claims with status due."), mtInformation, {mbOK});
    ViewComboBox->setCurrentIndex(ovStatusDue);
    ViewComboBoxClick();
}
