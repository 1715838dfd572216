#include "workspace/Find.h"

#include "platform/db/DBDataSet.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFindForm::TFindForm(QWidget* Owner) : TDialogForm(Owner)
{
    setObjectName(QStringLiteral("FindForm"));
    SetCaption(QStringLiteral("Find"));

    auto* FieldLabel = new QLabel(QStringLiteral("Search Field"), this);  // owned by the dialog
    FieldLabel->setObjectName(QStringLiteral("Label1"));
    FieldComboBox = new QComboBox(this);
    FieldComboBox->setObjectName(QStringLiteral("FieldComboBox"));
    FieldComboBox->setEditable(false);
    FieldLabel->setBuddy(FieldComboBox);
    auto* ValueLabel = new QLabel(QStringLiteral("Find Value"), this);
    ValueLabel->setObjectName(QStringLiteral("Label2"));
    ValueEdit = new QLineEdit(this);
    ValueEdit->setObjectName(QStringLiteral("ValueEdit"));
    ValueLabel->setBuddy(ValueEdit);

    auto* Buttons = OkCancelButtons(OKBtn, CancelBtn, QStringLiteral("OKBtn"));
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(FieldLabel);
    Layout->addWidget(FieldComboBox);
    Layout->addSpacing(4);
    Layout->addWidget(ValueLabel);
    Layout->addWidget(ValueEdit);
    Layout->addSpacing(8);
    Layout->addLayout(Buttons);
    setMinimumWidth(280);
    ValueEdit->setFocus();
}

void TFindForm::FormShow()
{
    ValueEdit->setFocus();
}

bool ExecuteFindDialog(TFindForm& Dialog, TDataSet& DataSet, TField*& Field, QString& Value)
{
    QComboBox& Fields = *Dialog.FieldComboBox;
    Fields.clear();
    for (int I = 0; I < DataSet.FieldCount(); ++I) {
        TField& F = DataSet.Fields(I);
        if (!F.Visible())
            continue;
        Fields.addItem(F.DisplayLabel(), QVariant::fromValue(static_cast<void*>(&F)));
        if (&F == Field)
            Fields.setCurrentIndex(Fields.count() - 1);
    }
    if (Fields.currentIndex() < 0 && Fields.count() > 0)
        Fields.setCurrentIndex(0);
    Dialog.ValueEdit->setText(Value);
    if (Dialog.ShowModal() != mrOk)
        return false;
    Field = static_cast<TField*>(Fields.currentData().value<void*>());
    Value = Dialog.ValueEdit->text();
    return true;
}
