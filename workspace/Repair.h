#pragma once

#include "platform/ui/Form.h"

class QLabel;

// The notice shown while the databases are rebuilt. It takes no input and
// cannot be closed or minimised by the user.
class TRepairForm : public TForm {
    Q_OBJECT

public:
    explicit TRepairForm(QWidget* Owner);

    QLabel* Label1 = nullptr;
};
