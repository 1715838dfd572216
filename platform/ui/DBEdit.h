#pragma once

#include "platform/ui/DBControl.h"

#include <QLineEdit>

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// An edit box on one field. It shows the field's display text, and its
// editing text while it has the focus; typing asks the link to edit first
// and is refused when it cannot.
class TDBEdit : public QLineEdit, public TDBControl {
    Q_OBJECT

public:
    explicit TDBEdit(QWidget* Parent = nullptr);

    // 0: a string field's size.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    // Typed and pasted letters become capitals (or small letters).
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    // Shown for every character when set.
    QChar PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(QChar Value);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void DataChange() override;
    void UpdateData() override;
    void EditingChange() override;
    void Entered() override;
    void Exited() override;
    void ExitRefused() override;

private:
    QString Cased(const QString& Text) const;
    void TextEdited();
    void ApplyMaxLength();

    int FMaxLength = 0;
    TEditCharCase FCharCase = ecNormal;
    QChar FPasswordChar;
    bool FShowingEditText = false;
};
