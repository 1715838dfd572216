#pragma once

#include "platform/ui/DBComboBase.h"

#include <QLineEdit>
#include <QPointer>
#include <QStringList>

enum TComboBoxStyle { csDropDown, csDropDownList };

// A combo box on one field, storing the text: csDropDown takes typed text
// as well as the items, csDropDownList only an item (a value that is no
// item shows none).
class TDBComboBox : public TDBComboBase {
    Q_OBJECT

public:
    explicit TDBComboBox(QWidget* Parent = nullptr);

    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    QStringList Items() const;
    // Replaces the drop-down list; the shown text and any pending change stay.
    void SetItems(const QStringList& Value);

protected:
    void DataChange() override;
    void UpdateData() override;

private:
    TComboBoxStyle FStyle = csDropDown;
    QPointer<QLineEdit> FConnectedEdit;
};
