#include "workspace/Preferences.h"

#include "platform/db/DBTable.h"
#include "platform/registry/SecretStore.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "workspace/ClaimControls.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString PasswordField = QStringLiteral("FTPPassword");

// The password as the box shows it. A stored value without the marker is
// an older clear one; one that no longer opens (the key file is gone)
// shows empty and stays as it is unless a new password is typed.
QString ClearPassword(TField& F)
{
    if (F.IsNull())
        return QString();
    try {
        return UnprotectSecret(F.AsString());
    } catch (const ESecretStore&) {
        return QString();
    }
}

// The protected form, refused rather than cut when the field cannot hold it.
QString FittingSecret(TField& F, const QString& Clear)
{
    QString Sealed = ProtectSecret(Clear);
    if (F.Size() > 0 && Sealed.size() > F.Size())
        throw Exception(QStringLiteral("The FTP password is too long"));
    return Sealed;
}

}  // namespace

TFTPPasswordEdit::TFTPPasswordEdit(QWidget* Parent) : TDBEdit(Parent)
{
    SetPasswordChar(QLatin1Char('*'));
}

void TFTPPasswordEdit::DataChange()
{
    // The protected form takes about four times the password's bytes.
    // (Setting the length again would drop the selection.)
    if (maxLength() != 60)
        setMaxLength(60);
    TField* F = Field();
    const QString Clear = F ? ClearPassword(*F) : QString();
    if (Clear != text())
        setText(Clear);
}

void TFTPPasswordEdit::UpdateData()
{
    TField* F = Field();
    if (!F)
        return;
    if (text().isEmpty())
        F->Clear();
    else
        F->SetAsString(FittingSecret(*F, text()));
}

TPreferencesForm::TPreferencesForm(QWidget* Owner)
    : TDialogForm(Owner), AppTable(std::make_unique<TTable>()),
      DataSource1(std::make_unique<TDataSource>(AppTable.get()))
{
    setObjectName(QStringLiteral("PreferencesForm"));
    SetCaption(QStringLiteral("Preferences"));
    AppTable->Name = QStringLiteral("AppTable");
    AppTable->SetDatabaseName(QStringLiteral("Local"));
    AppTable->SetTableName(QStringLiteral("App"));
    AppTable->BeforePost = [this](TDataSet&) { AppTableBeforePost(); };
    DataSource1->Name = QStringLiteral("DataSource1");
    BuildPages();
}

TPreferencesForm::~TPreferencesForm()
{
    // The controls' links go before the data source and the table.
    delete PageControl1;
    PageControl1 = nullptr;
    DataSource1.reset();
    AppTable.reset();
}

void TPreferencesForm::BuildPages()
{
    TDataSource* S = DataSource1.get();
    PageControl1 = new QTabWidget(this);  // owned by the dialog
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    auto Page = [this](const QString& Caption, const QString& Name) {
        auto* W = new QWidget(PageControl1);  // owned by the page control
        W->setObjectName(Name);
        PageControl1->addTab(W, Caption);
        return W;
    };
    auto Edit = [S](QWidget* Parent, QFormLayout* Form, const QString& Label, const QString& Field,
                    bool Upper = false) { return claimui::Row(Form, Parent, S, Label, Field, Upper); };
    auto Check = [S](QWidget* Parent, const QString& Caption, const QString& Name, const QString& Field) {
        TDBCheckBox* C = claimui::Check(Parent, S, Caption, Field);
        C->setObjectName(Name);
        return C;
    };

    QWidget* User = Page(QStringLiteral("User"), QStringLiteral("UserTabSheet"));
    auto* UserForm = new QFormLayout(User);
    Edit(User, UserForm, QStringLiteral("Adjuster Code"), QStringLiteral("AdjusterCode"), true);
    Edit(User, UserForm, QStringLiteral("Adjuster Name"), QStringLiteral("AdjusterName"));
    Edit(User, UserForm, QStringLiteral("Billing Name"), QStringLiteral("BillingName"));
    Edit(User, UserForm, QStringLiteral("Address 1"), QStringLiteral("BillingAddress1"));
    Edit(User, UserForm, QStringLiteral("Address 2"), QStringLiteral("BillingAddress2"));
    Edit(User, UserForm, QStringLiteral("City"), QStringLiteral("BillingCity"));
    Edit(User, UserForm, QStringLiteral("State"), QStringLiteral("BillingState"), true);
    Edit(User, UserForm, QStringLiteral("Postal Code"), QStringLiteral("BillingPostalCode"));
    Edit(User, UserForm, QStringLiteral("Billing Tax Id"), QStringLiteral("BillingTaxId"));

    QWidget* Billing = Page(QStringLiteral("Billing"), QStringLiteral("BillingTabSheet"));
    auto* BillingLayout = new QVBoxLayout(Billing);
    auto* Photos = new QGroupBox(QStringLiteral("Photos"), Billing);
    auto* PhotosForm = new QFormLayout(Photos);
    Edit(Photos, PhotosForm, QStringLiteral("Min #"), QStringLiteral("MinPhoto"));
    Edit(Photos, PhotosForm, QStringLiteral("Min Billing"), QStringLiteral("MinPhotoBilling"));
    Edit(Photos, PhotosForm, QStringLiteral("Excess #"), QStringLiteral("ExcessPhoto"));
    Edit(Photos, PhotosForm, QStringLiteral("Rate"), QStringLiteral("ExcessPhotoRate"));
    auto* Mileage = new QGroupBox(QStringLiteral("Mileage"), Billing);
    auto* MileageForm = new QFormLayout(Mileage);
    Edit(Mileage, MileageForm, QStringLiteral("Deduct Miles"), QStringLiteral("MileageDeduction"));
    Edit(Mileage, MileageForm, QStringLiteral("Rate"), QStringLiteral("MileageRate"));
    auto* CommissionForm = new QFormLayout;
    Edit(Billing, CommissionForm, QStringLiteral("Commission"), QStringLiteral("Commission"));
    BillingLayout->addWidget(Photos);
    BillingLayout->addWidget(Mileage);
    BillingLayout->addLayout(CommissionForm);
    BillingLayout->addStretch();

    QWidget* FTP = Page(QStringLiteral("FTP"), QStringLiteral("FTPTabSheet"));
    auto* FTPForm = new QFormLayout(FTP);
    Edit(FTP, FTPForm, QStringLiteral("FTP Host"), QStringLiteral("FTPHost"));
    Edit(FTP, FTPForm, QStringLiteral("FTP UserID"), QStringLiteral("FTPUserID"));
    FTPPasswordDBEdit = new TFTPPasswordEdit(FTP);  // owned by its page
    FTPPasswordDBEdit->setObjectName(QStringLiteral("FTPPasswordDBEdit"));
    FTPPasswordDBEdit->SetDataField(PasswordField);
    FTPPasswordDBEdit->SetDataSource(S);
    FTPForm->addRow(QStringLiteral("FTP Password"), FTPPasswordDBEdit);
    FTPForm->addRow(Check(FTP, QStringLiteral("Passive Mode (may need this if not using dialup)"),
                          QStringLiteral("FTPPassiveDBCheckBox"), QStringLiteral("PassiveFTP")));

    QWidget* Options = Page(QStringLiteral("Options"), QStringLiteral("OptionsTabSheet"));
    auto* OptionsForm = new QFormLayout(Options);
    OptionsForm->addRow(Check(Options, QStringLiteral("Auto Export"), QStringLiteral("AutoExportCheckBox"),
                              QStringLiteral("AutoExport")));
    OptionsForm->addRow(QStringLiteral("First Activity"),
                        claimui::Memo(Options, S, QStringLiteral("FirstActivity")));

    auto* Buttons = OkCancelButtons(OkBtn, CancelBtn);

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(PageControl1);
    Layout->addLayout(Buttons);
    PageControl1->setCurrentIndex(0);
    // A dialog border: the size is fixed.
    setFixedSize(sizeHint().expandedTo(QSize(460, 380)));
}

void TPreferencesForm::FormCreate()
{
    CenterOnScreen();
    AppTable->Open();
}

void TPreferencesForm::AppTableBeforePost()
{
    // Whatever reached the field (typed, or an older row's clear text),
    // only the protected form is stored.
    TField& F = AppTable->FieldByName(PasswordField);
    if (!F.IsNull() && !IsProtectedSecret(F.AsString()))
        F.SetAsString(FittingSecret(F, F.AsString()));
}

void TPreferencesForm::FormClose(TCloseAction& Action)
{
    (void)Action;
    if (!AppTable->Active())
        return;
    if (ModalResult() == mrOk && AppTable->State() == dsBrowse && !AppTable->IsEmpty()) {
        // A row kept from before the protection: store it protected now.
        TField& F = AppTable->FieldByName(PasswordField);
        if (!F.IsNull() && !IsProtectedSecret(F.AsString()))
            AppTable->Edit();
    }
    if (AppTable->State() == dsEdit || AppTable->State() == dsInsert) {
        if (ModalResult() == mrOk)
            AppTable->Post();
        else
            AppTable->Cancel();
    }
}
