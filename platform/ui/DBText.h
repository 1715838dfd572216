#pragma once

#include "platform/ui/DBControl.h"

#include <QLabel>

// A label showing a field's display text; never edits.
class TDBText : public QLabel, public TDBControl {
    Q_OBJECT

public:
    explicit TDBText(QWidget* Parent = nullptr);

protected:
    void DataChange() override;
    void PaintCopy(QPainter& Painter, const QRect& Target) const override;
};
