#include "platform/ui/DBComboBox.h"

#include "platform/db/DBField.h"
#include "platform/ui/Application.h"

#include <QLineEdit>

TDBComboBox::TDBComboBox(QWidget* Parent) : TDBComboBase(Parent)
{
    SetStyle(csDropDown);
}

void TDBComboBox::SetStyle(TComboBoxStyle Value)
{
    FStyle = Value;
    FLoading = true;
    setEditable(Value == csDropDown);
    FLoading = false;
    if (QLineEdit* E = lineEdit(); E && E != FConnectedEdit) {
        FConnectedEdit = E;
        connect(E, &QLineEdit::textEdited, this, GuardedSlot([this] { Modified(); }));
    }
    EditingChange();
    DataChange();
}

QStringList TDBComboBox::Items() const
{
    QStringList List;
    for (int I = 0; I < count(); ++I)
        List << itemText(I);
    return List;
}

void TDBComboBox::SetItems(const QStringList& Value)
{
    const QString Shown = currentText();
    const bool Pending = DataLink().Modified();
    FLoading = true;
    clear();
    addItems(Value);
    FLoading = false;
    if (!Pending) {
        DataChange();
        return;
    }
    FLoading = true;
    if (isEditable())
        setEditText(Shown);
    else
        setCurrentIndex(findText(Shown));
    FLoading = false;
}

void TDBComboBox::DataChange()
{
    TField* F = Field();
    const QString Text = F ? F->Text() : QString();
    FLoading = true;
    if (isEditable()) {
        // The same text again (the row going into Edit) keeps the selection.
        if (currentText() != Text) {
            setCurrentIndex(findText(Text));
            setEditText(Text);
        }
    } else {
        setCurrentIndex(Text.isEmpty() ? -1 : findText(Text));
    }
    FLoading = false;
}

void TDBComboBox::UpdateData()
{
    if (TField* F = Field())
        F->SetText(currentText());
}
