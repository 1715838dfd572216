#include "platform/ui/DBKeys.h"

#include <QKeyEvent>
#include <QKeySequence>

bool KeyChangesText(const QKeyEvent& Event, bool MultiLine)
{
    switch (Event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: return MultiLine;
    default: break;
    }
    static const QKeySequence::StandardKey Editing[] = {
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
    };
    for (QKeySequence::StandardKey K : Editing)
        if (Event.matches(K))
            return true;
    const QString Text = Event.text();
    if (Text.isEmpty() || (Event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    return Text.at(0).isPrint();
}
