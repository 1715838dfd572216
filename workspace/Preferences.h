#pragma once

#include "platform/ui/DBEdit.h"
#include "platform/ui/DialogForm.h"

#include <memory>

class QPushButton;
class QTabWidget;
class TDataSource;
class TTable;

// The FTP password box: every character shown as "*"; it shows and takes
// the clear password, and hands the field only its protected form.
class TFTPPasswordEdit : public TDBEdit {
    Q_OBJECT

public:
    explicit TFTPPasswordEdit(QWidget* Parent);

protected:
    void DataChange() override;
    void UpdateData() override;
};

// The preferences dialog over the one settings row of "Local": posts the
// row on OK, drops the edits otherwise. The FTP password box shows and
// edits the clear password; the row keeps only its protected form.
class TPreferencesForm : public TDialogForm {
    Q_OBJECT

public:
    explicit TPreferencesForm(QWidget* Owner);
    ~TPreferencesForm() override;

    std::unique_ptr<TTable> AppTable;
    std::unique_ptr<TDataSource> DataSource1;
    QTabWidget* PageControl1 = nullptr;
    TFTPPasswordEdit* FTPPasswordDBEdit = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void FormCreate() override;
    void FormClose(TCloseAction& Action) override;

private:
    void BuildPages();
    void AppTableBeforePost();
};
