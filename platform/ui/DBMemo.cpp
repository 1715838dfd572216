#include "platform/ui/DBMemo.h"

#include "platform/db/DBField.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBKeys.h"

#include <QKeyEvent>

namespace {

QString Shown(QString Stored)
{
    Stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Stored.replace(QChar('\r'), QChar('\n'));
    return Stored;
}

}  // namespace

TDBMemo::TDBMemo(QWidget* Parent) : QPlainTextEdit(Parent), TDBControl(static_cast<QWidget&>(*this))
{
    setTabChangesFocus(true);
    QPlainTextEdit::setReadOnly(true);
    connect(this, &QPlainTextEdit::textChanged, this, GuardedSlot([this] {
                if (!FLoading)
                    Modified();
            }));
}

void TDBMemo::DataChange()
{
    TField* F = Field();
    FLoading = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } Done{FLoading};
    const QString Text = F ? Shown(F->AsString()) : QString();
    if (Text != toPlainText())
        setPlainText(Text);
}

void TDBMemo::UpdateData()
{
    if (TField* F = Field()) {
        QString Text = toPlainText();
        Text.replace(QChar('\n'), QStringLiteral("\r\n"));
        F->SetAsString(Text);
    }
}

void TDBMemo::EditingChange()
{
    QPlainTextEdit::setReadOnly(!DataLink().Editing() || !DataLink().CanModify());
    // Read-only would make the text unselectable by keys; keep it usable.
    setTextInteractionFlags(isReadOnly() ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                         : Qt::TextEditorInteraction);
}

void TDBMemo::keyPressEvent(QKeyEvent* Event)
{
    Guarded([&] {
        if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
            if (ResetPending()) {
                Event->accept();
                return;
            }
            QPlainTextEdit::keyPressEvent(Event);
            return;
        }
        if (KeyChangesText(*Event, true) && !BeginEdit()) {
            Event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(Event);
    });
}

QString TDBMemo::CopyText() const
{
    TField* F = Field();
    return F ? Shown(F->AsString()) : QString();
}

void TDBMemo::PaintCopy(QPainter& Painter, const QRect& Target) const
{
    try {
        PaintBox(Painter, Target, CopyText(), true);
    } catch (...) { }
}
