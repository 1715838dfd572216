#include "platform/ui/DBCheckBox.h"

#include "platform/db/DBField.h"
#include "platform/ui/Application.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

TDBCheckBox::TDBCheckBox(QWidget* Parent) : TDBCheckBox(QString(), Parent)
{ }

TDBCheckBox::TDBCheckBox(const QString& Caption, QWidget* Parent)
    : QCheckBox(Caption, Parent), TDBControl(static_cast<QWidget&>(*this))
{ }

void TDBCheckBox::nextCheckState()
{
    if (!BeginEdit())
        return;
    QCheckBox::nextCheckState();
    Modified();
}

void TDBCheckBox::keyPressEvent(QKeyEvent* Event)
{
    Guarded([&] {
        if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier && ResetPending()) {
            Event->accept();
            return;
        }
        QCheckBox::keyPressEvent(Event);
    });
}

void TDBCheckBox::DataChange()
{
    TField* F = Field();
    setChecked(F && !F->IsNull() && F->AsBoolean());
}

void TDBCheckBox::UpdateData()
{
    if (TField* F = Field())
        F->SetAsBoolean(isChecked());
}

void TDBCheckBox::PaintCopy(QPainter& Painter, const QRect& Target) const
{
    try {
        TField* F = Field();
        QStyleOptionButton Opt;
        Opt.initFrom(this);
        Opt.rect = Target;
        Opt.text = text();
        Opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        Opt.state |= F && !F->IsNull() && F->AsBoolean() ? QStyle::State_On : QStyle::State_Off;
        Painter.save();
        style()->drawControl(QStyle::CE_CheckBox, &Opt, &Painter, this);
        Painter.restore();
    } catch (...) { }
}
