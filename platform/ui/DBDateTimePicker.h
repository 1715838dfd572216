#pragma once

#include "platform/ui/DBControl.h"

#include <QDateTimeEdit>

enum TDateTimeKind { dtkDate, dtkDateTime };

// The short date format of the regional settings (FormatSettings) as a
// picture for Qt's date editors, so that pickers show dates as the rest of
// the program writes them.
QString ShortDatePickerFormat();

// A date (or date and time) picker on a date field, with a drop-down
// calendar. Null shows as an empty box and is stored again for it. A
// change the link refuses is undone at once.
class TDBDateTimePicker : public QDateTimeEdit, public TDBControl {
    Q_OBJECT

public:
    explicit TDBDateTimePicker(QWidget* Parent = nullptr);

    TDateTimeKind Kind() const { return FKind; }
    void SetKind(TDateTimeKind Value);
    // Null when the box is empty.
    QVariant Value() const;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void DataChange() override;
    void UpdateData() override;
    void EditingChange() override;

private:
    void UserChanged();
    bool FLoading = false;
    TDateTimeKind FKind = dtkDate;
};
