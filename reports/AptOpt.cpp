#include "reports/AptOpt.h"

#include "platform/db/DBFormat.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBDateTimePicker.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TAptOptForm::TAptOptForm(QWidget* Owner) : TDialogForm(Owner)
{
    setObjectName(QStringLiteral("AptOptForm"));
    SetCaption(QStringLiteral("Appointment Options"));
    GroupBox1 = new QGroupBox(QStringLiteral("Appointments"), this);  // owned by the dialog
    auto Radio = [this](const QString& Caption, const QString& Name) {
        auto* B = new QRadioButton(Caption, GroupBox1);  // owned by the group box
        B->setObjectName(Name);
        connect(B, &QRadioButton::clicked, this, GuardedSlot([this] { RadioButtonClick(); }));
        return B;
    };
    TodayRadioButton = Radio(QStringLiteral("Today"), QStringLiteral("TodayRadioButton"));
    TomorrowRadioButton = Radio(QStringLiteral("Tomorrow"), QStringLiteral("TomorrowRadioButton"));
    CurrentRadioButton = Radio(QStringLiteral("All Current"), QStringLiteral("CurrentRadioButton"));
    RangeRadioButton = Radio(QStringLiteral("Specific Range"), QStringLiteral("RangeRadioButton"));
    TodayRadioButton->setChecked(true);

    auto Picker = [this](const QString& Name) {
        auto* E = new QDateEdit(GroupBox1);  // owned by the group box
        E->setObjectName(Name);
        E->setCalendarPopup(true);
        E->setDisplayFormat(ShortDatePickerFormat());
        return E;
    };
    StartDateEdit = Picker(QStringLiteral("StartDateEdit"));
    EndDateEdit = Picker(QStringLiteral("EndDateEdit"));

    auto* Grid = new QGridLayout(GroupBox1);
    Grid->addWidget(TodayRadioButton, 0, 0);
    Grid->addWidget(TomorrowRadioButton, 1, 0);
    Grid->addWidget(CurrentRadioButton, 2, 0);
    Grid->addWidget(RangeRadioButton, 3, 0);
    Grid->addWidget(new QLabel(QStringLiteral("Start Date"), GroupBox1), 4, 0);
    Grid->addWidget(new QLabel(QStringLiteral("End Date"), GroupBox1), 4, 1);
    Grid->addWidget(StartDateEdit, 5, 0);
    Grid->addWidget(EndDateEdit, 5, 1);

    auto* Buttons = OkCancelButtons(OkBtn, CancelBtn);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(GroupBox1);
    Layout->addLayout(Buttons);
    Layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    CenterOnScreen();
}

TDateTime TAptOptForm::Today()
{
    return TClock::Instance().DateValue();
}

void TAptOptForm::FormCreate()
{
    const QDate D = TClock::Instance().Date();
    StartDateEdit->setDate(D);
    EndDateEdit->setDate(D);
    RadioButtonClick();
}

void TAptOptForm::FormShow()
{
    TodayRadioButton->setFocus(Qt::OtherFocusReason);
}

void TAptOptForm::RadioButtonClick()
{
    const bool Range = RangeRadioButton->isChecked();
    StartDateEdit->setEnabled(Range);
    EndDateEdit->setEnabled(Range);
}

TDateTime TAptOptForm::GetStartDate() const
{
    if (TomorrowRadioButton->isChecked())
        return Today() + 1;
    if (RangeRadioButton->isChecked())
        return QDateToDateTime(StartDateEdit->date());
    return Today();
}

TDateTime TAptOptForm::GetEndDate() const
{
    if (TodayRadioButton->isChecked())
        return Today() + 1;
    if (TomorrowRadioButton->isChecked())
        return Today() + 2;
    if (RangeRadioButton->isChecked())
        return QDateToDateTime(EndDateEdit->date()) + 1;
    return Today();
}

bool TAptOptForm::IsAllCurrent() const
{
    return CurrentRadioButton->isChecked();
}
