#pragma once

#include "platform/ui/DBControl.h"

#include <QComboBox>

// What the two data-aware combo boxes share: opening the list, a key that
// picks another item, the wheel and typing into the box all ask the link
// to edit first, and are refused when it cannot.
class TDBComboBase : public QComboBox, public TDBControl {
    Q_OBJECT

public:
    explicit TDBComboBase(QWidget* Parent = nullptr);

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void EditingChange() override;
    // True while the control sets its own shown value.
    bool FLoading = false;

private:
    void Picked();
};
