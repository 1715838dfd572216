#include "reports/ActOpt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TActOptForm::TActOptForm(QWidget* Owner) : TDialogForm(Owner)
{
    setObjectName(QStringLiteral("ActOptForm"));
    SetCaption(QStringLiteral("Activity Options"));
    ShowPaymentCheckBox
        = new QCheckBox(QStringLiteral("Show Payment Recommendation"), this);  // owned by the dialog
    ShowPaymentCheckBox->setObjectName(QStringLiteral("ShowPaymentCheckBox"));
    auto* Buttons = OkCancelButtons(OkBtn, CancelBtn);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(ShowPaymentCheckBox);
    Layout->addLayout(Buttons);
    Layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    CenterOnScreen();
}

bool TActOptForm::ShowPayment() const
{
    return ShowPaymentCheckBox->isChecked();
}
