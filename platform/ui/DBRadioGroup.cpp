#include "platform/ui/DBRadioGroup.h"

#include "platform/db/DBField.h"
#include "platform/ui/Application.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace {

// A button of the group: whether a click checks it is the group's call.
class TGroupButton : public QRadioButton {
public:
    TGroupButton(const QString& Caption, TDBRadioGroup& Group, int Index)
        : QRadioButton(Caption, &Group), FGroup(Group), FIndex(Index)
    { }

protected:
    void nextCheckState() override
    {
        if (!isChecked() && FGroup.ButtonClicked(FIndex))
            QRadioButton::nextCheckState();
    }

private:
    TDBRadioGroup& FGroup;
    int FIndex;
};

QString WithoutAccel(QString Caption)
{
    for (int I = 0; I < Caption.size(); ++I)
        if (Caption[I] == QChar('&'))
            Caption.remove(I, 1);  // "&&" keeps one
    return Caption;
}

}  // namespace

TDBRadioGroup::TDBRadioGroup(const QString& Caption, QWidget* Parent)
    : QGroupBox(Caption, Parent), TDBControl(static_cast<QWidget&>(*this)), FGroup(new QButtonGroup(this))
{
    new QVBoxLayout(this);  // owned by the group box
}

void TDBRadioGroup::SetItems(const QStringList& Value)
{
    for (QAbstractButton* B : FGroup->buttons()) {
        FGroup->removeButton(B);
        delete B;
    }
    FItems = Value;
    for (int I = 0; I < FItems.size(); ++I) {
        auto* B = new TGroupButton(FItems[I], *this, I);  // owned by the group box
        FGroup->addButton(B, I);
        layout()->addWidget(B);
    }
    DataChange();
}

void TDBRadioGroup::SetValues(const QStringList& Value)
{
    FValues = Value;
    DataChange();
}

QRadioButton* TDBRadioGroup::Button(int Index) const
{
    return static_cast<QRadioButton*>(FGroup->button(Index));
}

QString TDBRadioGroup::ButtonValue(int Index) const
{
    if (Index < 0 || Index >= FItems.size())
        return QString();
    if (Index < FValues.size() && !FValues[Index].isEmpty())
        return FValues[Index];
    return WithoutAccel(FItems[Index]);
}

QString TDBRadioGroup::Value() const
{
    return ButtonValue(FItemIndex);
}

void TDBRadioGroup::CheckIndex(int Index)
{
    FItemIndex = Index >= 0 && Index < FItems.size() ? Index : -1;
    // An exclusive group cannot show no button checked.
    FGroup->setExclusive(false);
    for (QAbstractButton* B : FGroup->buttons())
        B->setChecked(FGroup->id(B) == FItemIndex);
    FGroup->setExclusive(true);
}

bool TDBRadioGroup::ButtonClicked(int Index)
{
    if (!BeginEdit())
        return false;
    CheckIndex(Index);
    Modified();
    return false;  // checked here already
}

void TDBRadioGroup::DataChange()
{
    TField* F = Field();
    int Index = -1;
    if (F && !F->IsNull()) {
        const QString Text = F->Text();
        for (int I = 0; I < FItems.size() && Index < 0; ++I)
            if (ButtonValue(I) == Text)
                Index = I;
    }
    CheckIndex(Index);
}

void TDBRadioGroup::UpdateData()
{
    if (TField* F = Field()) {
        if (FItemIndex < 0)
            F->Clear();
        else
            F->SetText(Value());
    }
}

void TDBRadioGroup::keyPressEvent(QKeyEvent* Event)
{
    Guarded([&] {
        if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier && ResetPending()) {
            Event->accept();
            return;
        }
        QGroupBox::keyPressEvent(Event);
    });
}

void TDBRadioGroup::PaintCopy(QPainter& Painter, const QRect& Target) const
{
    try {
        TField* F = Field();
        const QString Text = F && !F->IsNull() ? F->Text() : QString();
        Painter.save();
        Painter.setClipRect(Target);
        Painter.setFont(font());
        Painter.setPen(palette().color(QPalette::WindowText));
        Painter.drawText(Target.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, title());
        for (int I = 0; I < FItems.size(); ++I) {
            QRadioButton* B = Button(I);
            QStyleOptionButton Opt;
            Opt.initFrom(B);
            Opt.rect = B->geometry().translated(Target.topLeft());
            Opt.text = B->text();
            Opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
            Opt.state |= ButtonValue(I) == Text && F && !F->IsNull() ? QStyle::State_On : QStyle::State_Off;
            style()->drawControl(QStyle::CE_RadioButton, &Opt, &Painter, B);
        }
        Painter.restore();
    } catch (...) { }
}
