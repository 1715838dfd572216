#include "platform/ui/DBDateTimePicker.h"

#include "platform/db/DBField.h"
#include "platform/db/DBFormat.h"
#include "platform/ui/Application.h"

#include <QKeyEvent>
#include <QLocale>

namespace {

// The value the box holds for Null; it shows as the empty text.
const QDateTime& NullStamp()
{
    static const QDateTime Stamp(QDate(1753, 1, 1), QTime(0, 0));
    return Stamp;
}

}  // namespace

TDBDateTimePicker::TDBDateTimePicker(QWidget* Parent)
    : QDateTimeEdit(Parent), TDBControl(static_cast<QWidget&>(*this))
{
    setCalendarPopup(true);
    setMinimumDateTime(NullStamp());
    setSpecialValueText(QStringLiteral(" "));
    SetKind(dtkDate);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, GuardedSlot([this] { UserChanged(); }));
}

QString ShortDatePickerFormat()
{
    QString F = FormatSettings.ShortDateFormat;
    for (QChar& C : F)
        if (C == QLatin1Char('m'))
            C = QLatin1Char('M');
    return F;
}

void TDBDateTimePicker::SetKind(TDateTimeKind Value)
{
    FKind = Value;
    const QLocale L;
    FLoading = true;
    setDisplayFormat(Value == dtkDate ? L.dateFormat(QLocale::ShortFormat)
                                      : L.dateTimeFormat(QLocale::ShortFormat));
    FLoading = false;
}

QVariant TDBDateTimePicker::Value() const
{
    if (dateTime() == NullStamp())
        return QVariant();
    return FKind == dtkDate ? QVariant(QDateTime(date(), QTime(0, 0))) : QVariant(dateTime());
}

void TDBDateTimePicker::UserChanged()
{
    if (FLoading)
        return;
    // Going into Edit shows the record again: the picked value comes back after.
    const QDateTime Picked = dateTime();
    if (!BeginEdit()) {
        DataChange();
        return;
    }
    FLoading = true;
    setDateTime(Picked);
    FLoading = false;
    Modified();
}

void TDBDateTimePicker::DataChange()
{
    TField* F = Field();
    QDateTime Shown = NullStamp();
    if (F && !F->IsNull()) {
        const QVariant V = F->Value();
        Shown = V.typeId() == QMetaType::QDate ? QDateTime(V.toDate(), QTime(0, 0)) : V.toDateTime();
    }
    FLoading = true;
    setDateTime(Shown);
    FLoading = false;
}

void TDBDateTimePicker::UpdateData()
{
    if (TField* F = Field()) {
        const QVariant V = Value();
        if (V.isNull())
            F->Clear();
        else
            F->SetValue(V);
    }
}

void TDBDateTimePicker::EditingChange()
{
    setReadOnly(!DataLink().CanModify());
}

void TDBDateTimePicker::keyPressEvent(QKeyEvent* Event)
{
    Guarded([&] {
        if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier && ResetPending()) {
            Event->accept();
            return;
        }
        QDateTimeEdit::keyPressEvent(Event);
    });
}
