#pragma once

#include "platform/ui/Form.h"

class QLabel;

// The notice shown while the databases are rebuilt. It takes no input and
// cannot be closed or minimised by the user.
class TRepairForm : public TForm {
    Q_OBJECT

public:
    explicit TRepairForm(QWidget* Owner);

    // Shows the notice and returns once its text is on screen (or after
    // TimeoutMs, should the window system never show it): the repair that
    // follows blocks the loop, so this is its only paint.
    void ShowPainted(int TimeoutMs = 5000);

    QLabel* Label1 = nullptr;
};
