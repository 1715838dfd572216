#include "platform/ui/DBComboBase.h"

#include "platform/ui/Application.h"
#include "platform/ui/DBKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

TDBComboBase::TDBComboBase(QWidget* Parent) : QComboBox(Parent), TDBControl(static_cast<QWidget&>(*this))
{
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, GuardedSlot([this] { Picked(); }));
}

void TDBComboBase::Picked()
{
    if (!FLoading)
        Modified();
}

void TDBComboBase::showPopup()
{
    if (BeginEdit())
        QComboBox::showPopup();
}

void TDBComboBase::keyPressEvent(QKeyEvent* Event)
{
    Guarded([&] {
        if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier && ResetPending()) {
            Event->accept();
            return;
        }
        bool Changes = false;
        switch (Event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_F4: Changes = true; break;
        case Qt::Key_Home:
        case Qt::Key_End: Changes = !isEditable(); break;
        default: Changes = KeyChangesText(*Event, false);
        }
        if (Changes && !BeginEdit()) {
            Event->accept();
            return;
        }
        QComboBox::keyPressEvent(Event);
    });
}

void TDBComboBase::wheelEvent(QWheelEvent* Event)
{
    if (!BeginEdit()) {
        Event->accept();
        return;
    }
    QComboBox::wheelEvent(Event);
}

void TDBComboBase::EditingChange()
{
    if (QLineEdit* E = lineEdit())
        E->setReadOnly(!DataLink().Editing() || !DataLink().CanModify());
}
