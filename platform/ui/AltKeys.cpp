#include "platform/ui/AltKeys.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/ToolBar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// A letter or digit typed with Alt alone (Shift allowed).
bool IsAltLetter(const QKeyEvent& Key)
{
    const Qt::KeyboardModifiers Mods = Key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (Mods != Qt::AltModifier)
        return false;
    return (Key.key() >= Qt::Key_A && Key.key() <= Qt::Key_Z)
        || (Key.key() >= Qt::Key_0 && Key.key() <= Qt::Key_9);
}

// A button the user sees and can press: in the active window and, inside
// an MDI frame, on its active child.
bool Reachable(const QWidget& Button)
{
    if (!Button.isVisible() || !Button.isEnabled())
        return false;
    for (const QWidget* W = Button.parentWidget(); W && !W->isWindow(); W = W->parentWidget())
        if (auto* Sub = qobject_cast<const QMdiSubWindow*>(W))
            if (Sub->mdiArea() && Sub->mdiArea()->activeSubWindow() != Sub)
                return false;
    return true;
}

TToolButton* ButtonFor(const QKeyEvent& Key)
{
    QWidget* Window = QApplication::activeWindow();
    if (!Window || QApplication::activePopupWidget())
        return nullptr;
    const QKeySequence Wanted(QKeyCombination(Qt::AltModifier, Qt::Key(Key.key())));
    for (TToolButton* B : Window->findChildren<TToolButton*>())
        if (B->window() == Window && Reachable(*B) && QKeySequence::mnemonic(B->text()) == Wanted)
            return B;
    return nullptr;
}

bool IsTypeAheadList(QObject* Target)
{
    if (auto* Combo = qobject_cast<QComboBox*>(Target))
        return !Combo->isEditable();
    return qobject_cast<QAbstractItemView*>(Target) != nullptr;
}

class TAltKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Target, QEvent* Event) override
    {
        if (Event->type() != QEvent::ShortcutOverride && Event->type() != QEvent::KeyPress)
            return false;
        auto* Key = static_cast<QKeyEvent*>(Event);
        if (!IsAltLetter(*Key) || !Target->isWidgetType())
            return false;
        TToolButton* Button = ButtonFor(*Key);
        if (Event->type() == QEvent::ShortcutOverride) {
            // Taken here, the key comes back as a key press instead of
            // going to the menu bar's letter.
            if (Button)
                Event->accept();
            return Button != nullptr;
        }
        if (Button) {
            Button->click();
            return true;
        }
        // Not the list's to search with.
        return IsTypeAheadList(Target);
    }
};

}  // namespace

void InstallAltKeys(QCoreApplication* App)
{
    static QPointer<QObject> Installed;  // goes with its application
    if (!App || (Installed && Installed->parent() == App))
        return;
    Installed = new TAltKeys(App);  // owned by the application
    App->installEventFilter(Installed);
}
