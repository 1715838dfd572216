#pragma once

#include "platform/ui/DialogForm.h"

#include <memory>

class QPushButton;
class QTabWidget;
class TDataSource;
class TFieldLineEdit;
class TTable;

// The preferences dialog over the one settings row of "Local": posts the
// row on OK, drops the edits otherwise. The FTP password box shows and
// edits the clear password; the row keeps only its protected form.
class TPreferencesForm : public TDialogForm
{
    Q_OBJECT

public:
    explicit TPreferencesForm(QWidget *Owner);
    ~TPreferencesForm() override;

    std::unique_ptr<TTable> AppTable;
    std::unique_ptr<TDataSource> DataSource1;
    QTabWidget *PageControl1 = nullptr;
    TFieldLineEdit *FTPPasswordDBEdit = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    void FormCreate() override;
    void FormClose(TCloseAction &Action) override;

private:
    void BuildPages();
    void AppTableBeforePost();
};
