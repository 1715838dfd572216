#pragma once

#include "platform/ui/DialogForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TDataSet;
class TField;

// The find dialog: a field of the list and the text to look for in it.
// It has no behaviour of its own; ExecuteFindDialog fills and reads it.
class TFindForm : public TDialogForm {
    Q_OBJECT

public:
    explicit TFindForm(QWidget* Owner);

    QComboBox* FieldComboBox = nullptr;
    QLineEdit* ValueEdit = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void FormShow() override;
};

// Offers the visible fields of DataSet, Field preselected (else the first),
// and Value; shows the dialog. On OK Field and Value hold the choice and the
// result is true; otherwise both stay as they were.
bool ExecuteFindDialog(TFindForm& Dialog, TDataSet& DataSet, TField*& Field, QString& Value);
