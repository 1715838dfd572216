#include "workspace/CntctLoc.h"

#include "lib/QVDB.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBTable.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "workspace/ClaimControls.h"
#include "workspace/Contact.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace claimui;

TContactLocationForm::TContactLocationForm(QWidget* Owner)
    : TDialogForm(Owner), CLocTable(std::make_unique<TTable>()), CLocTypeTable(std::make_unique<TTable>()),
      CLocDataSource(std::make_unique<TDataSource>(CLocTable.get())),
      CLocTypeDataSource(std::make_unique<TDataSource>(CLocTypeTable.get()))
{
    setObjectName(QStringLiteral("ContactLocationForm"));
    SetCaption(QStringLiteral("Contact Location"));
    CLocTable->Name = QStringLiteral("CLocTable");
    CLocTable->SetDatabaseName(QStringLiteral("Local"));
    CLocTable->SetTableName(QStringLiteral("CntctLoc"));
    CLocTypeTable->Name = QStringLiteral("CLocTypeTable");
    CLocTypeTable->SetDatabaseName(QStringLiteral("Shared"));
    CLocTypeTable->SetTableName(QStringLiteral("CLocType"));

    TDataSource* S = CLocDataSource.get();
    FFields = new QWidget(this);  // owned by the dialog
    auto* Form = new QFormLayout;
    CLocTypeDBLookupComboBox
        = Lookup(FFields, S, QStringLiteral("CLocTypeDBLookupComboBox"), CLocTypeDataSource.get(),
                 QStringLiteral("CLocTypeId"), QStringLiteral("CLocTypeDescription"));
    Form->addRow(QStringLiteral("Type"), CLocTypeDBLookupComboBox);
    Row(Form, FFields, S, QStringLiteral("Description"), QStringLiteral("CLocDescription"));
    Form->addRow(Check(FFields, S, QStringLiteral("Location to Contact"), QStringLiteral("CLocPlace")));
    Row(Form, FFields, S, QStringLiteral("From"), QStringLiteral("CLocTimeFrom"));
    Row(Form, FFields, S, QStringLiteral("Till"), QStringLiteral("CLocTimeTill"));
    Row(Form, FFields, S, QStringLiteral("Phone"), QStringLiteral("CLocPhone"));
    Row(Form, FFields, S, QStringLiteral("Fax"), QStringLiteral("CLocFax"));

    PageControl1 = new QTabWidget(FFields);  // owned by the dialog
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto AddressPage = [&](const char* Name, const char* Caption, const QString& Prefix) {
        auto* Page = new QWidget(PageControl1);  // owned by the page control
        Page->setObjectName(QLatin1String(Name));
        auto* Address = new QFormLayout(Page);
        Row(Address, Page, S, QStringLiteral("Address 1"), Prefix + QStringLiteral("Address1"));
        Row(Address, Page, S, QStringLiteral("Address 2"), Prefix + QStringLiteral("Address2"));
        Row(Address, Page, S, QStringLiteral("City"), Prefix + QStringLiteral("City"));
        Row(Address, Page, S, QStringLiteral("State"), Prefix + QStringLiteral("State"));
        Row(Address, Page, S, QStringLiteral("Postal Code"), Prefix + QStringLiteral("PostalCode"));
        PageControl1->addTab(Page, QLatin1String(Caption));
    };
    AddressPage("PhysicalTabSheet", "Physical Address", QStringLiteral("CLoc"));
    AddressPage("MailingTabSheet", "Mailing Address", QStringLiteral("CLocM"));
    auto* FieldsLayout = new QVBoxLayout(FFields);
    FieldsLayout->setContentsMargins(0, 0, 0, 0);
    FieldsLayout->addLayout(Form);
    FieldsLayout->addWidget(PageControl1);

    auto* Buttons = OkCancelButtons(OkBtn, CancelBtn);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(FFields);
    Layout->addLayout(Buttons);
}

TContactLocationForm::~TContactLocationForm()
{
    // The controls let go of the data sources before the tables go.
    delete FFields;
    FFields = nullptr;
    CLocDataSource.reset();
    CLocTypeDataSource.reset();
    CLocTable.reset();
    CLocTypeTable.reset();
}

void TContactLocationForm::FormCreate()
{
    CenterOnScreen();
    CLocTable->Open();
    CLocTypeTable->Open();
}

void TContactLocationForm::FormShow()
{
    CLocTypeDBLookupComboBox->setFocus(Qt::OtherFocusReason);
}

TModalResult TContactLocationForm::NewContactLocation(TTable& CallerTable, int ClaimId, int ContactId)
{
    CLocTable->Append();
    CLocTable->FieldByName(QStringLiteral("ClaimId")).SetAsInteger(ClaimId);
    CLocTable->FieldByName(QStringLiteral("ContactId")).SetAsInteger(ContactId);
    CLocTable->FieldByName(QStringLiteral("CLocTypeId")).SetAsInteger(0);
    CLocTable->FieldByName(QStringLiteral("CLocPlace")).SetAsBoolean(false);
    return ShowNewRecord(*this, *CLocTable, CallerTable, QStringLiteral("ContactLocationId"));
}

TModalResult TContactLocationForm::EditContactLocation(TTable& CallerTable)
{
    return ShowEditRecord(*this, *CLocTable, CallerTable);
}
