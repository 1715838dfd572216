#pragma once

#include "platform/ui/DialogForm.h"

#include <memory>

class QPushButton;
class TDataSource;
class TDBLookupComboBox;
class TTable;

// The dialog that adds a contact to a claim or edits one, on its own
// cursor of the working copy's "Contact".
class TContactForm : public TDialogForm {
    Q_OBJECT

public:
    explicit TContactForm(QWidget* Owner);
    ~TContactForm() override;

    std::unique_ptr<TTable> ContactTable;
    std::unique_ptr<TTable> ContactTypeTable;
    std::unique_ptr<TDataSource> ContactDataSource;
    std::unique_ptr<TDataSource> ContactTypeDataSource;
    TDBLookupComboBox* ContactTypeDBLookupComboBox = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Each returns the dialog's modal result. On OK the caller's table is
    // refreshed (and, for a new contact, moved to it).
    TModalResult NewContact(TTable& CallerTable, int ClaimId);
    TModalResult EditContact(TTable& CallerTable);

protected:
    void FormCreate() override;

private:
    QWidget* FFields = nullptr;
};

// Both cursors must be on the same table of the same database.
void CheckSameTable(const TTable& Source, const TTable& Destination);

// Shows Dialog on the record just appended to Table; on OK posts it under a
// free IdField and puts CallerTable on it, otherwise cancels it.
TModalResult ShowNewRecord(TDialogForm& Dialog, TTable& Table, TTable& CallerTable, const QString& IdField);

// Shows Dialog on CallerTable's record, edited through Table; on OK posts it
// and refreshes CallerTable, otherwise cancels it.
TModalResult ShowEditRecord(TDialogForm& Dialog, TTable& Table, TTable& CallerTable);
