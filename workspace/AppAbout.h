#pragma once

#include "platform/ui/DialogForm.h"

class QLabel;
class QPushButton;

// The about box: the program's name, the executable's file version and
// its legal notice.
class TAboutBox : public TDialogForm {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* Owner);

    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void FormCreate() override;
};
