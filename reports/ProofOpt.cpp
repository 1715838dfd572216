#include "reports/ProofOpt.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TProofOptForm::TProofOptForm(QWidget* Owner) : TDialogForm(Owner)
{
    setObjectName(QStringLiteral("ProofOptForm"));
    SetCaption(QStringLiteral("Proof Options"));
    ClaimTypeRadioGroup
        = new QGroupBox(QStringLiteral("Display claim amount as"), this);  // owned by the dialog
    ClaimTypeRadioGroup->setObjectName(QStringLiteral("ClaimTypeRadioGroup"));
    ClaimTypeButtons = new QButtonGroup(ClaimTypeRadioGroup);  // owned by the group box
    auto* Items = new QVBoxLayout(ClaimTypeRadioGroup);
    const QStringList Captions{QStringLiteral("ACV Claim"), QStringLiteral("RC Claim")};
    for (int I = 0; I < Captions.size(); ++I) {
        auto* B = new QRadioButton(Captions[I], ClaimTypeRadioGroup);  // owned by the group box
        B->setObjectName(QStringLiteral("ClaimTypeItem%1").arg(I));
        ClaimTypeButtons->addButton(B, I);
        Items->addWidget(B);
    }
    SetItemIndex(0);

    auto* Buttons = OkCancelButtons(OkBtn, CancelBtn);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(ClaimTypeRadioGroup);
    Layout->addLayout(Buttons);
    Layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    CenterOnScreen();
}

int TProofOptForm::ItemIndex() const
{
    return ClaimTypeButtons->checkedId();
}

void TProofOptForm::SetItemIndex(int Index)
{
    if (QAbstractButton* B = ClaimTypeButtons->button(Index))
        B->setChecked(true);
}

bool TProofOptForm::ClaimAsACV() const
{
    return ItemIndex() == 0;
}

void TProofOptForm::FormShow()
{
    // The radio group has the focus first.
    if (QAbstractButton* B = ClaimTypeButtons->checkedButton())
        B->setFocus(Qt::OtherFocusReason);
}
