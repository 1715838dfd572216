#pragma once

#include "platform/db/DBTypes.h"
#include "platform/ui/DialogForm.h"

class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

// "Appointment Options": the period of the appointments report. The end
// it gives is exclusive; "All Current" has none.
class TAptOptForm : public TDialogForm {
    Q_OBJECT

public:
    explicit TAptOptForm(QWidget* Owner);

    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* TodayRadioButton = nullptr;
    QRadioButton* TomorrowRadioButton = nullptr;
    QRadioButton* CurrentRadioButton = nullptr;
    QRadioButton* RangeRadioButton = nullptr;
    QDateEdit* StartDateEdit = nullptr;
    QDateEdit* EndDateEdit = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    TDateTime GetStartDate() const;
    TDateTime GetEndDate() const;
    bool IsAllCurrent() const;

    void RadioButtonClick();

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    static TDateTime Today();
};
