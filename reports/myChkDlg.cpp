#include "reports/myChkDlg.h"

#include "reports/myChkBox.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmChkDlg::TfrmChkDlg(QWidget* Owner) : TDialogForm(Owner)
{
    setObjectName(QStringLiteral("frmChkDlg"));
    SetCaption(QStringLiteral("Checkbox Settings"));

    Label1 = new QLabel(QStringLiteral("Style"), this);
    cbxCheckStyle = new QComboBox(this);
    cbxCheckStyle->setObjectName(QStringLiteral("cbxCheckStyle"));
    cbxCheckStyle->setEditable(false);
    cbxCheckStyle->addItems(CheckStyleNames());
    Label1->setBuddy(cbxCheckStyle);
    Label2 = new QLabel(QStringLiteral("Boolean True"), this);
    edtBooleanTrue = new QLineEdit(QStringLiteral("True"), this);
    edtBooleanTrue->setObjectName(QStringLiteral("edtBooleanTrue"));
    Label2->setBuddy(edtBooleanTrue);
    Label3 = new QLabel(QStringLiteral("Boolean False"), this);
    edtBooleanFalse = new QLineEdit(QStringLiteral("False"), this);
    edtBooleanFalse->setObjectName(QStringLiteral("edtBooleanFalse"));
    Label3->setBuddy(edtBooleanFalse);
    auto* Bevel = new QFrame(this);
    Bevel->setObjectName(QStringLiteral("Bevel1"));
    Bevel->setFrameShape(QFrame::HLine);
    Bevel->setFrameShadow(QFrame::Sunken);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    BindButton(btnOK, mrOk, true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    BindButton(btnCancel, mrCancel);

    auto* Fields = new QVBoxLayout;
    Fields->addWidget(Label1);
    Fields->addWidget(cbxCheckStyle);
    Fields->addWidget(Label2);
    Fields->addWidget(edtBooleanTrue);
    Fields->addWidget(Label3);
    Fields->addWidget(edtBooleanFalse);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(btnOK);
    Buttons->addWidget(btnCancel);
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Fields);
    Layout->addWidget(Bevel);
    Layout->addLayout(Buttons);
    setFixedSize(sizeHint().expandedTo(QSize(260, 0)));
}

void TfrmChkDlg::FormCreate()
{
    CenterOnScreen();
}

int TfrmChkDlg::GetCheckStyle() const
{
    return cbxCheckStyle->currentIndex();
}

void TfrmChkDlg::SetCheckStyle(int Value)
{
    cbxCheckStyle->setCurrentIndex(Value);
}

QString TfrmChkDlg::GetBooleanTrue() const
{
    return edtBooleanTrue->text();
}

void TfrmChkDlg::SetBooleanTrue(const QString& Value)
{
    edtBooleanTrue->setText(Value);
}

QString TfrmChkDlg::GetBooleanFalse() const
{
    return edtBooleanFalse->text();
}

void TfrmChkDlg::SetBooleanFalse(const QString& Value)
{
    edtBooleanFalse->setText(Value);
}
