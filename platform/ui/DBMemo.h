#pragma once

#include "platform/ui/DBControl.h"

#include <QPlainTextEdit>

// A box of several lines on a memo or string field. Lines are kept with
// CR LF in the field, as the program's stored texts have them.
class TDBMemo : public QPlainTextEdit, public TDBControl {
    Q_OBJECT

public:
    explicit TDBMemo(QWidget* Parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void DataChange() override;
    void UpdateData() override;
    void EditingChange() override;
    QString CopyText() const override;
    void PaintCopy(QPainter& Painter, const QRect& Target) const override;

private:
    bool FLoading = false;
};
