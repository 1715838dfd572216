#pragma once

#include "platform/ui/DBControl.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A group of radio buttons on one field. Button i stands for Values[i]
// (or, where Values has none, for the caption of Items[i]); a field value
// that no button stands for, Null among them, checks none.
class TDBRadioGroup : public QGroupBox, public TDBControl {
    Q_OBJECT

public:
    explicit TDBRadioGroup(const QString& Caption = QString(), QWidget* Parent = nullptr);

    QStringList Items() const { return FItems; }
    void SetItems(const QStringList& Value);
    QStringList Values() const { return FValues; }
    void SetValues(const QStringList& Value);
    // The checked button; -1 when none.
    int ItemIndex() const { return FItemIndex; }
    // The value of the checked button; empty when none.
    QString Value() const;
    QRadioButton* Button(int Index) const;

    // For the group's buttons: a click asks here first.
    bool ButtonClicked(int Index);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void DataChange() override;
    void UpdateData() override;
    void PaintCopy(QPainter& Painter, const QRect& Target) const override;

private:
    QString ButtonValue(int Index) const;
    void CheckIndex(int Index);

    QStringList FItems;
    QStringList FValues;
    int FItemIndex = -1;
    QButtonGroup* FGroup;
};
