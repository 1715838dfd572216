#include "platform/ui/DBEdit.h"

#include "platform/db/DBField.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBKeys.h"

#include <QKeyEvent>

TDBEdit::TDBEdit(QWidget* Parent) : QLineEdit(Parent), TDBControl(static_cast<QWidget&>(*this))
{
    QLineEdit::setReadOnly(true);
    connect(this, &QLineEdit::textEdited, this, GuardedSlot([this] { TextEdited(); }));
}

void TDBEdit::SetMaxLength(int Value)
{
    FMaxLength = Value < 0 ? 0 : Value;
    ApplyMaxLength();
}

void TDBEdit::ApplyMaxLength()
{
    int Max = FMaxLength;
    if (Max == 0)
        if (TField* F = Field(); F && F->DataType() == ftString && F->Size() > 0)
            Max = F->Size();
    // Setting it sets the text again, which would drop the selection.
    if (const int Want = Max > 0 ? Max : 32767; maxLength() != Want)
        setMaxLength(Want);
}

void TDBEdit::SetCharCase(TEditCharCase Value)
{
    FCharCase = Value;
}

void TDBEdit::SetPasswordChar(QChar Value)
{
    FPasswordChar = Value;
    // The style's own mask is a bullet; the sheet makes it this character.
    setStyleSheet(
        Value.isNull()
            ? QString()
            : QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(int(Value.unicode())));
    setEchoMode(Value.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

QString TDBEdit::Cased(const QString& Text) const
{
    switch (FCharCase) {
    case ecUpperCase: return Text.toUpper();
    case ecLowerCase: return Text.toLower();
    default: return Text;
    }
}

void TDBEdit::DataChange()
{
    ApplyMaxLength();
    TField* F = Field();
    if (!F) {
        setText(QString());
        return;
    }
    const Qt::Alignment Align = IsNumericFieldType(F->DataType()) ? Qt::AlignRight | Qt::AlignVCenter
                                                                  : Qt::AlignLeft | Qt::AlignVCenter;
    if (alignment() != Align)
        setAlignment(Align);
    FShowingEditText = IsEntered() && DataLink().CanModify();
    const QString Text = FShowingEditText ? F->Text() : F->DisplayText();
    // The same text again (the row going into Edit) keeps caret and selection.
    if (Text != text())
        setText(Text);
}

void TDBEdit::UpdateData()
{
    if (TField* F = Field())
        F->SetText(text());
}

void TDBEdit::EditingChange()
{
    QLineEdit::setReadOnly(!DataLink().Editing() || !DataLink().CanModify());
}

void TDBEdit::Entered()
{
    // The editing text in place of the display text.
    if (!DataLink().Modified())
        DataChange();
    selectAll();
}

void TDBEdit::Exited()
{
    if (!DataLink().Modified())
        DataChange();
}

void TDBEdit::ExitRefused()
{
    selectAll();
}

void TDBEdit::TextEdited()
{
    const QString Want = Cased(text());
    if (Want != text()) {
        const int Pos = cursorPosition();
        setText(Want);
        setCursorPosition(Pos);
    }
    Modified();
}

void TDBEdit::keyPressEvent(QKeyEvent* Event)
{
    Guarded([&] {
        if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
            if (ResetPending()) {
                selectAll();
                Event->accept();
                return;
            }
            QLineEdit::keyPressEvent(Event);
            return;
        }
        if (KeyChangesText(*Event, false) && !BeginEdit()) {
            Event->accept();
            return;
        }
        if (FCharCase != ecNormal && !Event->text().isEmpty()) {
            QKeyEvent Typed(Event->type(), Event->key(), Event->modifiers(), Cased(Event->text()),
                            Event->isAutoRepeat(), static_cast<ushort>(Event->count()));
            QLineEdit::keyPressEvent(&Typed);
            Event->setAccepted(Typed.isAccepted());
            return;
        }
        QLineEdit::keyPressEvent(Event);
    });
}
