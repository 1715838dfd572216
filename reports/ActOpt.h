#pragma once

#include "platform/ui/DialogForm.h"

class QCheckBox;
class QPushButton;

// "Activity Options": whether the file activity sheet ends with the
// suggested payments.
class TActOptForm : public TDialogForm {
    Q_OBJECT

public:
    explicit TActOptForm(QWidget* Owner);

    QCheckBox* ShowPaymentCheckBox = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    bool ShowPayment() const;
};
