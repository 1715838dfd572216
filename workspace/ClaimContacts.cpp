#include "workspace/Claim.h"

#include "data/AppData.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBTable.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolbarImages.h"
#include "workspace/CntctLoc.h"
#include "workspace/Contact.h"
#include "workspace/Main.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

// The contact page: the claim's contacts and the places at which to reach
// each, with the dialogs that add and edit them.

namespace {

struct TColumnDef {
    const char* Field;
    const char* Title;
};

const TColumnDef ContactColumns[] = {
    {"TypeDescription", "Type"},        {"ContactPerson", "Contact"},    {"ContactLastName", "Last Name"},
    {"ContactFirstName", "First Name"}, {"ContactCellular", "Cellular"}, {"ContactPager", "Pager"},
};

const TColumnDef LocationColumns[] = {
    {"TypeLookup", "Location"},
    {"CLocDescription", "Description"},
    {"CLocPlace", "Contact"},
    {"CLocTimeFrom", "From"},
    {"CLocTimeTill", "Till"},
    {"CLocPhone", "Phone"},
    {"CLocFax", "Fax"},
    {"CLocMAddress1", "Mail Address 1"},
    {"CLocMAddress2", "Mail Address 2"},
    {"CLocMCity", "Mail City"},
    {"CLocMState", "Mail State"},
    {"CLocMPostalCode", "Mail Postal Code"},
    {"CLocAddress1", "Address 1"},
    {"CLocAddress2", "Address 2"},
    {"CLocCity", "City"},
    {"CLocState", "State"},
    {"CLocPostalCode", "Postal Code"},
};

}  // namespace

void TClaimForm::BuildContactPage()
{
    TImageList* Images = nullptr;
    if (auto* Main = qobject_cast<TMainForm*>(Frame()))
        Images = Main->ToolbarImageList;
    for (const char* Hidden : {"ClaimId", "ContactId", "ContactTypeId"})
        ContactTable->FieldByName(QLatin1String(Hidden)).SetVisible(false);
    for (const char* Hidden : {"ClaimId", "ContactId", "ContactLocationId", "CLocTypeId"})
        CLocTable->FieldByName(QLatin1String(Hidden)).SetVisible(false);
    ContactTable->FieldByName(QStringLiteral("ContactPerson")).SetDisplayFormat(QStringLiteral("Yes;No"));
    CLocTable->FieldByName(QStringLiteral("CLocPlace")).SetDisplayFormat(QStringLiteral("Yes;No"));

    auto* Splitter = new QSplitter(Qt::Vertical, ContactTab);  // owned by its page
    Splitter->setObjectName(QStringLiteral("ContactSplitter"));
    auto ListPanel = [&](const char* Name, const char* Header, TToolButton*& New, TToolButton*& Edit,
                         TToolButton*& Delete, TDBGrid*& Grid, const char* GridName, TDataSource* Source,
                         const auto& Columns) {
        auto* Panel = new QWidget(Splitter);  // owned by the splitter
        Panel->setObjectName(QLatin1String(Name));
        auto* Bar = new TToolBar(Panel, Images);
        New = Bar->AddButton(QString(), tiNew, QStringLiteral("New"));
        Edit = Bar->AddButton(QString(), tiEdit, QStringLiteral("Edit"));
        Delete = Bar->AddButton(QString(), tiDelete, QStringLiteral("Delete"));
        Grid = new TDBGrid(Panel);
        Grid->setObjectName(QLatin1String(GridName));
        Grid->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect
                         | dgAlwaysShowSelection);
        for (const TColumnDef& C : Columns)
            Grid->AddColumn(QLatin1String(C.Field), QLatin1String(C.Title));
        Grid->SetDataSource(Source);
        auto* Layout = new QVBoxLayout(Panel);
        Layout->setContentsMargins(0, 0, 0, 0);
        Layout->addWidget(new QLabel(QLatin1String(Header), Panel));
        Layout->addWidget(Bar);
        Layout->addWidget(Grid, 1);
        Splitter->addWidget(Panel);
    };
    ListPanel("ContactPanel", "Contacts", NewContactBtn, EditContactBtn, DeleteContactBtn, ContactDBGrid,
              "ContactDBGrid", ContactDataSource.get(), ContactColumns);
    ListPanel("ContactLocationPanel", "Contact Locations", NewContactLocationBtn, EditContactLocationBtn,
              DeleteContactLocationBtn, ContactLocationDBGrid, "ContactLocationDBGrid", CLocDataSource.get(),
              LocationColumns);
    ContactSummaryPanel = new QWidget(Splitter);  // owned by the splitter
    ContactSummaryPanel->setObjectName(QStringLiteral("ContactSummaryPanel"));
    Splitter->addWidget(ContactSummaryPanel);
    Splitter->setStretchFactor(2, 1);

    NewContactBtn->setObjectName(QStringLiteral("NewContactBtn"));
    EditContactBtn->setObjectName(QStringLiteral("EditContactBtn"));
    DeleteContactBtn->setObjectName(QStringLiteral("DeleteContactBtn"));
    NewContactLocationBtn->setObjectName(QStringLiteral("NewContactLocationBtn"));
    EditContactLocationBtn->setObjectName(QStringLiteral("EditContactLocationBtn"));
    DeleteContactLocationBtn->setObjectName(QStringLiteral("DeleteContactLocationBtn"));
    NewContactBtn->OnClick = [this] { NewContactBtnClick(); };
    EditContactBtn->OnClick = [this] { EditContactBtnClick(); };
    DeleteContactBtn->OnClick = [this] { DeleteContactBtnClick(); };
    NewContactLocationBtn->OnClick = [this] { NewContactLocationBtnClick(); };
    EditContactLocationBtn->OnClick = [this] { EditContactLocationBtnClick(); };
    DeleteContactLocationBtn->OnClick = [this] { DeleteContactLocationBtnClick(); };
    ContactDBGrid->OnDblClick = [this](TDBGrid&) { ContactDBGridDblClick(); };
    ContactLocationDBGrid->OnDblClick = [this](TDBGrid&) { ContactLocationDBGridDblClick(); };
    ContactDataSource->OnDataChange = [this](TDataSource&, TField*) { ContactDataSourceDataChange(); };
    CLocDataSource->OnDataChange = [this](TDataSource&, TField*) { CLocDataSourceDataChange(); };
    ContactDataSourceDataChange();
    CLocDataSourceDataChange();

    auto* Layout = new QVBoxLayout(ContactTab);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(Splitter);
}

void TClaimForm::NewContactBtnClick()
{
    auto Dialog = MakeForm<TContactForm>(this);
    if (Dialog->NewContact(*ContactTable, CurrentClaimId()) == mrOk)
        FModified = true;
}

void TClaimForm::EditContactBtnClick()
{
    auto Dialog = MakeForm<TContactForm>(this);
    if (Dialog->EditContact(*ContactTable) == mrOk)
        FModified = true;
}

void TClaimForm::DeleteContactBtnClick()
{
    const int ContactId = ContactTable->FieldByName(QStringLiteral("ContactId")).AsInteger();
    AppDataModule->DeleteContact(CurrentClaimId(), ContactId, AppDataModule->LocalDatabase->DatabaseName(),
                                 true);
    FModified = true;
    ContactTable->Refresh();
}

void TClaimForm::NewContactLocationBtnClick()
{
    auto Dialog = MakeForm<TContactLocationForm>(this);
    const int ContactId = ContactTable->FieldByName(QStringLiteral("ContactId")).AsInteger();
    if (Dialog->NewContactLocation(*CLocTable, CurrentClaimId(), ContactId) == mrOk)
        FModified = true;
}

void TClaimForm::EditContactLocationBtnClick()
{
    auto Dialog = MakeForm<TContactLocationForm>(this);
    if (Dialog->EditContactLocation(*CLocTable) == mrOk)
        FModified = true;
}

void TClaimForm::DeleteContactLocationBtnClick()
{
    CLocTable->Delete();
    FModified = true;
    CLocTable->Refresh();
}

void TClaimForm::ContactDataSourceDataChange()
{
    const bool Any = ContactTable->Active() && !ContactTable->IsEmpty();
    EditContactBtn->setEnabled(Any);
    DeleteContactBtn->setEnabled(Any);
    NewContactLocationBtn->setEnabled(Any);
}

void TClaimForm::CLocDataSourceDataChange()
{
    const bool Any = CLocTable->Active() && !CLocTable->IsEmpty();
    EditContactLocationBtn->setEnabled(Any);
    DeleteContactLocationBtn->setEnabled(Any);
}

void TClaimForm::ContactDBGridDblClick()
{
    if (EditContactBtn->isEnabled())
        EditContactBtn->click();
}

void TClaimForm::ContactLocationDBGridDblClick()
{
    if (EditContactLocationBtn->isEnabled())
        EditContactLocationBtn->click();
}
