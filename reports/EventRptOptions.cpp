#include "reports/EventRptOptions.h"

#include "platform/db/DBError.h"
#include "platform/db/DBFormat.h"
#include "platform/sys/Clock.h"
#include "platform/ui/MessageDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TEventRptOptionsForm::TEventRptOptionsForm(QWidget* Owner) : TDialogForm(Owner)
{
    setObjectName(QStringLiteral("EventRptOptionsForm"));
    SetCaption(QStringLiteral("Initial Event Reserves Report"));
    auto* Label = new QLabel(QStringLiteral("Date of Inspections to Report"), this);  // owned by the dialog
    DateEdit = new QLineEdit(this);
    DateEdit->setObjectName(QStringLiteral("DateEdit"));
    Label->setBuddy(DateEdit);
    auto* Buttons = OkCancelButtons(OkBtn, CancelBtn);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Label);
    Layout->addWidget(DateEdit);
    Layout->addLayout(Buttons);
    Layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    CenterOnScreen();
}

void TEventRptOptionsForm::FormCreate()
{
    DateEdit->setText(DateToStr(TClock::Instance().DateValue()));
}

void TEventRptOptionsForm::FormShow()
{
    DateEdit->setFocus(Qt::OtherFocusReason);
}

void TEventRptOptionsForm::FormCloseQuery(bool& CanClose)
{
    if (ModalResult() != mrOk)
        return;
    try {
        StrToDate(DateEdit->text());
    } catch (const EConvertError&) {
        CanClose = false;
        MessageDlg(DateEdit->text() + QStringLiteral(" is not a valid date."), mtError, {mbOK});
    }
}
