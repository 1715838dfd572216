#include "workspace/FieldControls.h"

#include "platform/db/DBDataSet.h"
#include "platform/db/DBField.h"
#include "platform/ui/Application.h"

namespace {

// A control that goes lets go of its source without being told of it.
void Unbind(TFieldDataLink &Link)
{
    Link.OnDataChange = nullptr;
    Link.OnActiveChange = nullptr;
    Link.OnEditingChange = nullptr;
    Link.OnUpdateData = nullptr;
    Link.SetDataSource(nullptr);
}

void Bind(TFieldDataLink &Link, TDataSource *Source, const QString &FieldName)
{
    Link.SetFieldName(FieldName);
    Link.SetDataSource(Source);
}

} // namespace

// ------------------------------------------------------------ edit box

TFieldLineEdit::TFieldLineEdit(QWidget *Parent, TDataSource *Source, const QString &FieldName, bool UpperCase)
    : QLineEdit(Parent)
    , FUpperCase(UpperCase)
{
    setObjectName(FieldName + QStringLiteral("DBEdit"));
    FLink.OnDataChange = [this] { ShowField(); };
    FLink.OnActiveChange = [this] { ShowField(); };
    FLink.OnUpdateData = [this] {
        if (TField *F = FLink.Field()) {
            if (OnSetText)
                OnSetText(*F, text());
            else
                F->SetText(text());
        }
    };
    connect(this, &QLineEdit::textEdited, this, GuardedSlot([this](const QString &T) { UserEdited(T); }));
    connect(this, &QLineEdit::editingFinished, this, GuardedSlot([this] { Leave(); }));
    Bind(FLink, Source, FieldName);
}

TFieldLineEdit::~TFieldLineEdit()
{
    Unbind(FLink);
}

void TFieldLineEdit::ShowField()
{
    FShowing = true;
    TField *F = FLink.Field();
    if (F && !OnGetText && F->DataType() == ftString && F->Size() > 0)
        setMaxLength(F->Size());
    setText(F ? (OnGetText ? OnGetText(*F) : F->Text()) : QString());
    FShowing = false;
}

void TFieldLineEdit::UserEdited(const QString &Text)
{
    if (FShowing)
        return;
    if (FUpperCase) {
        const QString Upper = Text.toUpper();
        if (Upper != Text) {
            const int Pos = cursorPosition();
            FShowing = true;
            setText(Upper);
            setCursorPosition(Pos);
            FShowing = false;
        }
    }
    const QString Typed = text();
    if (!FLink.Edit()) {
        ShowField(); // read-only or nothing to edit: the typing goes
        return;
    }
    // Going into edit mode shows the record again; keep what was typed.
    if (text() != Typed) {
        FShowing = true;
        setText(Typed);
        FShowing = false;
    }
    FLink.SetModified();
}

void TFieldLineEdit::Leave()
{
    if (FLink.Modified() && FLink.Editing())
        FLink.UpdateRecord();
}

// ------------------------------------------------------------ check box

TFieldCheckBox::TFieldCheckBox(const QString &Caption, QWidget *Parent, TDataSource *Source, const QString &FieldName)
    : QCheckBox(Caption, Parent)
{
    setObjectName(FieldName + QStringLiteral("DBCheckBox"));
    auto Show = [this] {
        FShowing = true;
        TField *F = FLink.Field();
        setChecked(F && !F->IsNull() && F->AsBoolean());
        FShowing = false;
    };
    FLink.OnDataChange = Show;
    FLink.OnActiveChange = Show;
    FLink.OnUpdateData = [this] {
        if (TField *F = FLink.Field())
            F->SetAsBoolean(isChecked());
    };
    connect(this, &QCheckBox::toggled, this, GuardedSlot([this, Show](bool Checked) {
                if (FShowing)
                    return;
                if (!FLink.Edit()) {
                    Show();
                    return;
                }
                FShowing = true;
                setChecked(Checked);
                FShowing = false;
                FLink.SetModified();
                FLink.UpdateRecord();
            }));
    Bind(FLink, Source, FieldName);
}

TFieldCheckBox::~TFieldCheckBox()
{
    Unbind(FLink);
}

// ------------------------------------------------------------ memo

TFieldMemo::TFieldMemo(QWidget *Parent, TDataSource *Source, const QString &FieldName)
    : QPlainTextEdit(Parent)
{
    setObjectName(FieldName + QStringLiteral("DBMemo"));
    auto Show = [this] {
        FShowing = true;
        TField *F = FLink.Field();
        setPlainText(F ? F->AsString() : QString());
        FShowing = false;
    };
    FLink.OnDataChange = Show;
    FLink.OnActiveChange = Show;
    FLink.OnUpdateData = [this] {
        if (TField *F = FLink.Field())
            F->SetAsString(toPlainText());
    };
    connect(this, &QPlainTextEdit::textChanged, this, GuardedSlot([this, Show] {
                if (FShowing)
                    return;
                const QString Typed = toPlainText();
                const int Pos = textCursor().position();
                if (!FLink.Edit()) {
                    Show();
                    return;
                }
                if (toPlainText() != Typed) {
                    FShowing = true;
                    setPlainText(Typed);
                    QTextCursor C = textCursor();
                    C.setPosition(Pos);
                    setTextCursor(C);
                    FShowing = false;
                }
                FLink.SetModified();
            }));
    Bind(FLink, Source, FieldName);
}

TFieldMemo::~TFieldMemo()
{
    Unbind(FLink);
}
