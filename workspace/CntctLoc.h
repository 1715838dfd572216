#pragma once

#include "platform/ui/DialogForm.h"

#include <memory>

class QPushButton;
class QTabWidget;
class TDataSource;
class TDBLookupComboBox;
class TTable;

// The dialog that adds a place at which to reach a contact, or edits one,
// on its own cursor of the working copy's "CntctLoc".
class TContactLocationForm : public TDialogForm {
    Q_OBJECT

public:
    explicit TContactLocationForm(QWidget* Owner);
    ~TContactLocationForm() override;

    std::unique_ptr<TTable> CLocTable;
    std::unique_ptr<TTable> CLocTypeTable;
    std::unique_ptr<TDataSource> CLocDataSource;
    std::unique_ptr<TDataSource> CLocTypeDataSource;
    TDBLookupComboBox* CLocTypeDBLookupComboBox = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Each returns the dialog's modal result. On OK the caller's table is
    // refreshed (and, for a new location, moved to it).
    TModalResult NewContactLocation(TTable& CallerTable, int ClaimId, int ContactId);
    TModalResult EditContactLocation(TTable& CallerTable);

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    QWidget* FFields = nullptr;
};
