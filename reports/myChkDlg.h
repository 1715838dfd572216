#pragma once

#include "platform/ui/DialogForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Checkbox Settings": the style and the two texts of a data check box.
class TfrmChkDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TfrmChkDlg(QWidget* Owner);

    int GetCheckStyle() const;
    void SetCheckStyle(int Value);
    QString GetBooleanTrue() const;
    void SetBooleanTrue(const QString& Value);
    QString GetBooleanFalse() const;
    void SetBooleanFalse(const QString& Value);

    QLabel* Label1 = nullptr;
    QComboBox* cbxCheckStyle = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edtBooleanTrue = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* edtBooleanFalse = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void FormCreate() override;
};
