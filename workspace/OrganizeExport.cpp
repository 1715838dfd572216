#include "workspace/Organize.h"

#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "lib/QVFile.h"
#include "platform/db/DBTable.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MDIFrame.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageDlg.h"
#include "workspace/OrganizeList.h"

#include <QDir>
#include <QFileInfo>

// Export of claims to claim files and import of claim files.

namespace {

const QString SharedName = QStringLiteral("Shared");
const QString ExportKey = QStringLiteral("Export");
const QString LastDirValue = QStringLiteral("LastDir");
const QString ClaimFilter = QStringLiteral("Claims (*.qve)|*.qve");
const QString ClaimExt = QStringLiteral("qve");
const QString ClaimGoneText = QStringLiteral("This claim is no longer there and was not exported.");

QString ReadLastDir()
{
    TRegKeyCloser Closer(*AppRegistry);
    if (!AppRegistry->OpenAppKey(ExportKey, false, true))
        return QString();
    return AppRegistry->ReadString(LastDirValue);
}

void WriteLastDir(const QString& Folder)
{
    TRegKeyCloser Closer(*AppRegistry);
    if (AppRegistry->OpenAppKey(ExportKey, true, true))
        AppRegistry->WriteString(LastDirValue, Folder);
}

// The folder of a file without its final separator; the root keeps it.
QString FolderOf(const QString& FileName)
{
    return QDir::toNativeSeparators(QFileInfo(FileName).absolutePath());
}

// The claim file's name for the current row, without folder or extension.
QString ClaimFileName(TDataSet& T)
{
    return StripFileNameChars(T.FieldByName(QStringLiteral("FileNumber")).AsString() + u','
                              + T.FieldByName(QStringLiteral("LastName")).AsString() + u','
                              + T.FieldByName(QStringLiteral("ClaimId")).AsString());
}

int CurrentClaimId(TDataSet& T)
{
    return T.FieldByName(QStringLiteral("ClaimId")).AsInteger();
}

}  // namespace

void TOrganizerForm::ExportActionExecute()
{
    TTable& T = *ClaimTable;
    if (!T.Active() || T.IsEmpty())
        return;
    QString LastDir = ReadLastDir();
    TBookmarkList& Selected = ClaimDBGrid->SelectedRows();

    if (Selected.Count() <= 1) {
        if (Selected.Count() == 1 && !GotoSelectedClaim(T, Selected.Items(0)))
            throw Exception(ClaimGoneText);
        // The claim named in the dialog is the one written, or none.
        const std::optional<int> ClaimId = ShownClaimId(T);
        if (!ClaimId)
            throw Exception(ClaimGoneText);
        TSaveDialog Dialog(this);
        Dialog.InitialDir = LastDir;
        Dialog.DefaultExt = ClaimExt;
        Dialog.Filter = ClaimFilter;
        Dialog.FileName = ClaimFileName(T);
        if (!Dialog.Execute())
            return;
        const QString F = Dialog.FileName;
        if (!QFileInfo::exists(F)
            || MessageDlg(QStringLiteral("Overwrite ") + F, mtConfirmation, {mbOK, mbCancel}) == mrOk) {
            TCursorGuard Hourglass;
            Repaint();
            if (!GotoClaim(T, *ClaimId))
                throw Exception(ClaimGoneText);
            AppDataModule->ExportClaim(*ClaimId, SharedName, F);
        }
        LastDir = FolderOf(F);
    } else {
        QString Folder = LastDir;
        if (!SelectDirectory(Folder, QStringLiteral("Select Directory"), this))
            return;
        Repaint();
        Folder = QDir::toNativeSeparators(Folder);
        if (!Folder.endsWith(QDir::separator()))
            Folder += QDir::separator();
        {
            TListWalk Walk(T);
            TModalResult Answer = mrYes;
            for (const TBookmark& B : SelectedClaims(T, Selected)) {
                if (!GotoSelectedClaim(T, B))
                    continue;
                const QString F = Folder + ClaimFileName(T) + u'.' + ClaimExt;
                if (Answer != mrAll && QFileInfo::exists(F)) {
                    Answer = MessageDlg(QStringLiteral("Overwrite ") + F, mtConfirmation,
                                        {mbYes, mbNo, mbCancel, mbAll});
                    Repaint();
                }
                if (Answer == mrCancel)
                    break;
                if (Answer == mrYes || Answer == mrAll)
                    AppDataModule->ExportClaim(CurrentClaimId(T), SharedName, F);
                if (Answer != mrAll)
                    Answer = mrYes;
            }
        }
        LastDir = Folder;
    }
    WriteLastDir(LastDir);
}

void TOrganizerForm::ImportActionExecute()
{
    TOpenDialog Dialog(this);
    Dialog.InitialDir = ReadLastDir();
    Dialog.DefaultExt = ClaimExt;
    Dialog.Filter = ClaimFilter;
    Dialog.AllowMultiSelect = true;
    if (!Dialog.Execute())
        return;
    Repaint();
    QStringList PassedOver;
    {
        TCursorGuard Hourglass;
        // Claims imported before a failure show in the list; the error is
        // still shown.
        try {
            for (const QString& File : Dialog.Files)
                if (AppDataModule->ImportClaimFile(SharedName, File) < 0)
                    PassedOver.append(File);
        } catch (...) {
            try {
                ClaimTable->Refresh();
            } catch (...) {
                // The first error is the one to show.
            }
            throw;
        }
        ClaimTable->Refresh();
    }
    WriteLastDir(FolderOf(Dialog.Files.first()));
    if (!PassedOver.isEmpty())
        MessageDlg(
            QStringLiteral("These files hold neither a claim nor a new assignment and were not imported:\n")
                + PassedOver.join(u'\n'),
            mtInformation, {mbOK});
}
