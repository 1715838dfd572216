#pragma once

#include "platform/ui/DialogForm.h"

class QLineEdit;
class QPushButton;

// "Initial Event Reserves Report": asks for the inspection date to report.
// OK needs a date in the short date format.
class TEventRptOptionsForm : public TDialogForm {
    Q_OBJECT

public:
    explicit TEventRptOptionsForm(QWidget* Owner);

    QLineEdit* DateEdit = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;
};
