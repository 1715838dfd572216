#pragma once

#include "platform/ui/DialogForm.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

// "Proof Options": whether the proof of loss claims the actual cash value
// (item 0) or the replacement cost (item 1).
class TProofOptForm : public TDialogForm {
    Q_OBJECT

public:
    explicit TProofOptForm(QWidget* Owner);

    QGroupBox* ClaimTypeRadioGroup = nullptr;
    QButtonGroup* ClaimTypeButtons = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    int ItemIndex() const;
    void SetItemIndex(int Index);
    bool ClaimAsACV() const;

protected:
    void FormShow() override;
};
