#include "workspace/Contact.h"

#include "lib/QVDB.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBError.h"
#include "platform/db/DBTable.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "workspace/ClaimControls.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace claimui;

void CheckSameTable(const TTable& Source, const TTable& Destination)
{
    if (Source.DatabaseName().compare(Destination.DatabaseName(), Qt::CaseInsensitive) != 0
        || Source.TableName().compare(Destination.TableName(), Qt::CaseInsensitive) != 0)
        throw EDatabaseError(QStringLiteral("Source and destination tables are incompatible"));
}

TModalResult ShowNewRecord(TDialogForm& Dialog, TTable& Table, TTable& CallerTable, const QString& IdField)
{
    const TModalResult Result = Dialog.ShowModal();
    if (Result != mrOk) {
        Table.Cancel();
        return Result;
    }
    PostWithFreeId(Table, IdField);
    CallerTable.Refresh();
    CallerTable.GotoCurrent(Table);
    return Result;
}

TModalResult ShowEditRecord(TDialogForm& Dialog, TTable& Table, TTable& CallerTable)
{
    CheckSameTable(CallerTable, Table);
    Table.GotoCurrent(CallerTable);
    Table.Edit();
    const TModalResult Result = Dialog.ShowModal();
    if (Result != mrOk) {
        Table.Cancel();
        return Result;
    }
    Table.Post();
    CallerTable.Refresh();
    return Result;
}

TContactForm::TContactForm(QWidget* Owner)
    : TDialogForm(Owner), ContactTable(std::make_unique<TTable>()),
      ContactTypeTable(std::make_unique<TTable>()),
      ContactDataSource(std::make_unique<TDataSource>(ContactTable.get())),
      ContactTypeDataSource(std::make_unique<TDataSource>(ContactTypeTable.get()))
{
    setObjectName(QStringLiteral("ContactForm"));
    SetCaption(QStringLiteral("Contact"));
    ContactTable->Name = QStringLiteral("ContactTable");
    ContactTable->SetDatabaseName(QStringLiteral("Local"));
    ContactTable->SetTableName(QStringLiteral("Contact"));
    ContactTypeTable->Name = QStringLiteral("ContactTypeTable");
    ContactTypeTable->SetDatabaseName(QStringLiteral("Shared"));
    ContactTypeTable->SetTableName(QStringLiteral("CntType"));

    TDataSource* S = ContactDataSource.get();
    FFields = new QWidget(this);  // owned by the dialog
    auto* Form = new QFormLayout(FFields);
    ContactTypeDBLookupComboBox
        = Lookup(FFields, S, QStringLiteral("ContactTypeDBLookupComboBox"), ContactTypeDataSource.get(),
                 QStringLiteral("ContactTypeId"), QStringLiteral("ContactTypeDescription"));
    Form->addRow(QStringLiteral("Contact Type"), ContactTypeDBLookupComboBox);
    Form->addRow(Check(FFields, S, QStringLiteral("Person To Contact"), QStringLiteral("ContactPerson")));
    Row(Form, FFields, S, QStringLiteral("Last Name"), QStringLiteral("ContactLastName"));
    Row(Form, FFields, S, QStringLiteral("First Name"), QStringLiteral("ContactFirstName"));
    Row(Form, FFields, S, QStringLiteral("Cellular"), QStringLiteral("ContactCellular"));
    Row(Form, FFields, S, QStringLiteral("Pager"), QStringLiteral("ContactPager"));

    auto* Buttons = OkCancelButtons(OkBtn, CancelBtn);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(FFields);
    Layout->addLayout(Buttons);
}

TContactForm::~TContactForm()
{
    // The controls let go of the data sources before the tables go.
    delete FFields;
    FFields = nullptr;
    ContactDataSource.reset();
    ContactTypeDataSource.reset();
    ContactTable.reset();
    ContactTypeTable.reset();
}

void TContactForm::FormCreate()
{
    CenterOnScreen();
    ContactTable->Open();
    ContactTypeTable->Open();
}

TModalResult TContactForm::NewContact(TTable& CallerTable, int ClaimId)
{
    ContactTable->Append();
    ContactTable->FieldByName(QStringLiteral("ClaimId")).SetAsInteger(ClaimId);
    ContactTable->FieldByName(QStringLiteral("ContactTypeId")).SetAsInteger(0);
    ContactTable->FieldByName(QStringLiteral("ContactPerson")).SetAsBoolean(false);
    return ShowNewRecord(*this, *ContactTable, CallerTable, QStringLiteral("ContactId"));
}

TModalResult TContactForm::EditContact(TTable& CallerTable)
{
    return ShowEditRecord(*this, *ContactTable, CallerTable);
}
