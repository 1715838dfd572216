#pragma once

#include "platform/ui/DBControl.h"

#include <QCheckBox>

// A check box on a Boolean field: checked is true; Null shows unchecked
// and stays Null until the box is toggled.
class TDBCheckBox : public QCheckBox, public TDBControl {
    Q_OBJECT

public:
    explicit TDBCheckBox(QWidget* Parent = nullptr);
    explicit TDBCheckBox(const QString& Caption, QWidget* Parent = nullptr);

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* Event) override;
    void DataChange() override;
    void UpdateData() override;
    void PaintCopy(QPainter& Painter, const QRect& Target) const override;
};
