#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

enum TFileDialogKind { fdOpen, fdSave, fdFolder };

// One request to pick files or a folder, as the program's dialogs put it.
// Filter is in the class library's form: "Claims (*.qve)|*.qve|All|*.*".
struct TFileDialogRequest {
    TFileDialogKind Kind = fdOpen;
    QWidget* Owner = nullptr;
    QString Title;
    QString InitialDir;
    QString FileName;
    QString Filter;
    QString DefaultExt;
    bool AllowMultiSelect = false;
    bool OverwritePrompt = false;
    bool PicturePreview = false;
};

// The answer: Accepted with the chosen files (one folder for fdFolder).
struct TFileDialogResult {
    bool Accepted = false;
    QStringList Files;
};

// What shows the dialogs: Qt's file dialog, or a scripted one in tests.
class TFileDialogService {
public:
    virtual ~TFileDialogService() = default;
    virtual TFileDialogResult Execute(const TFileDialogRequest& Request) = 0;
};

// The service in use; nullptr restores Qt's dialog. Returns the previous one.
TFileDialogService* SetFileDialogService(TFileDialogService* Service);
TFileDialogService& FileDialogService();

// "Claims (*.qve)|*.qve" in Qt's form: "Claims (*.qve)".
QStringList QtNameFilters(const QString& Filter);
// The chosen name with the default extension added when it has none.
QString WithDefaultExt(const QString& FileName, const QString& DefaultExt);

// The open and save dialogs of the forms. Execute returns true on OK;
// FileName and Files then hold the choice (with the default extension).
class TOpenDialog {
public:
    explicit TOpenDialog(QWidget* Owner = nullptr) : FOwner(Owner) { }
    virtual ~TOpenDialog() = default;

    QString Title;
    QString InitialDir;
    QString FileName;
    QString Filter;
    QString DefaultExt;
    bool AllowMultiSelect = false;
    QStringList Files;

    bool Execute();

protected:
    virtual TFileDialogKind Kind() const { return fdOpen; }
    virtual bool OverwritePrompt() const { return false; }
    virtual bool PicturePreview() const { return false; }

private:
    QWidget* FOwner;
};

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;
    // The class library's default: no question about an existing file.
    bool OverwritePromptOption = false;

protected:
    TFileDialogKind Kind() const override { return fdSave; }
    bool OverwritePrompt() const override { return OverwritePromptOption; }
};

// The open dialog with a preview of the picture under the cursor.
class TOpenPictureDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;

protected:
    bool PicturePreview() const override { return true; }
};

// The folder picker: starts at Directory; on OK Directory holds the folder
// chosen. A typed folder that does not exist is created after asking
// "The specified directory does not exist. Create it?"; No, or a folder
// that cannot be made ("Unable to create directory" in the error box), goes
// back to the picker.
bool SelectDirectory(QString& Directory, const QString& Caption = QStringLiteral("Select Directory"),
                     QWidget* Owner = nullptr);
