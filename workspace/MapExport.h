#pragma once

#include "platform/ui/DialogForm.h"

#include <QTime>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The dialog of the map export: which claims (the selected ones or one
// day's appointments), the day, and the file to write.
class TMapExportForm : public TDialogForm {
    Q_OBJECT

public:
    explicit TMapExportForm(QWidget* Owner);

    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* SelectedRadioButton = nullptr;
    QRadioButton* AppointmentsRadioButton = nullptr;
    QDateEdit* DateTimePicker = nullptr;
    QLineEdit* FilenameEdit = nullptr;
    QPushButton* FilenameBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // The day and time the picker holds, as a day number.
    double PickedDateTime() const;

    void FilenameBtnClick();

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    // The picker shows the date only; it keeps the time it was set with.
    QTime FPickedTime;
};
