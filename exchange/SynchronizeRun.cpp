#include "exchange/Synchronize.h"

#include "data/AppData.h"
#include "lib/QVFile.h"
#include "platform/ftp/FTPClient.h"
#include "platform/registry/SecretStore.h"
#include "platform/ui/ErrorBox.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

QString ErrorLine(const std::exception_ptr& Error)
{
    return QStringLiteral("Error: ") + ExceptionMessage(Error);
}

// Runs Action when the scope ends, on every path.
template <class F> struct TAtExit {
    F Action;
    ~TAtExit() { Action(); }
};
template <class F> TAtExit(F) -> TAtExit<F>;

}  // namespace

void TSynchronizeForm::Synchronize()
{
    FBusy = true;
    Btn->setText(QStringLiteral("Cancel"));
    LogMemo->clear();
    TAtExit Idle{[this] {
        FBusy = false;
        Btn->setText(QStringLiteral("Connect"));
        if (FCloseAfterRun) {
            FCloseAfterRun = false;
            // After the click that ended the run has been handled.
            QTimer::singleShot(0, this, [this] { SetModalResult(mrCancel); });
        }
    }};
    const QString UserFolder = QStringLiteral("\\users\\") + FTP->UserID();
    try {
        FTP->SetPassword(UnprotectSecret(FStoredPassword));
        FTP->Connect();
    } catch (...) {
        Log(ErrorLine(std::current_exception()));
        return;
    }

    std::exception_ptr RunError;
    try {
        FTP->SetImageType();
        FTP->ChangeDir(UserFolder + QStringLiteral("\\Fieldbox"));
        Log(QStringLiteral("Obtaining a list of files"));
        FRemoteFiles.clear();
        FTP->List();
        // A name the listing gives twice is one file: fetched twice it would
        // be imported twice whenever its delete fails.
        QStringList Incoming = FRemoteFiles;
        Incoming.removeDuplicates();
        OverallProgressBar->setValue(0);
        SetBarMaximum(OverallProgressBar, Incoming.size());
        for (int i = 0; i < Incoming.size(); ++i)
            Download(i + 1, int(Incoming.size()), Incoming[i]);

        FTP->ChangeDir(UserFolder + QStringLiteral("\\Deskboard"));
        FRemoteFiles.clear();
        FTP->List();
        Log(QStringLiteral("Looking for data to send"));
        AppDataModule->ExportPendingUpdates();
        ListOutboxFiles();
        const QList<TOutboxFile> Outgoing = FOutboxFiles;
        OverallProgressBar->setValue(0);
        SetBarMaximum(OverallProgressBar, Outgoing.size());
        for (int i = 0; i < Outgoing.size(); ++i)
            Send(i + 1, int(Outgoing.size()), Outgoing[i]);
    } catch (...) {
        RunError = std::current_exception();
    }
    std::exception_ptr DisconnectError;
    try {
        if (FTP->Connected())
            FTP->Disconnect();
    } catch (...) {
        DisconnectError = std::current_exception();
    }
    if (RunError)
        Log(ErrorLine(RunError));
    if (DisconnectError)
        Log(ErrorLine(DisconnectError));
}

void TSynchronizeForm::Download(int Index, int Count, const QString& Name)
{
    try {
        Log(QStringLiteral("Downloading file %1 of %2:  %3").arg(Index).arg(Count).arg(Name));
        const QString Local = GetTmpFileName();
        TAtExit Cleanup{[this, &Local] {
            FileProgressLabel->clear();
            QFile::remove(Local);
        }};
        FTP->Download(Name, Local);
        // A file of another type imports as nothing and goes like the others.
        AppDataModule->ImportClaimFile(QStringLiteral("Shared"), Local);
        FTP->Delete(Name);
    } catch (...) {
        Log(ErrorLine(std::current_exception()));
        return;
    }
    OverallProgressBar->setValue(Index);
}

void TSynchronizeForm::Send(int Index, int Count, const TOutboxFile& File)
{
    try {
        Log(QStringLiteral("Sending file %1 of %2:  %3").arg(Index).arg(Count).arg(File.Name));
        const QString Remote = NewRemoteFileName();
        std::exception_ptr UploadError;
        try {
            FTP->Upload(AppDataModule->OutboxPath() + File.Name, Remote);
        } catch (...) {
            UploadError = std::current_exception();
        }
        FileProgressLabel->clear();
        if (UploadError) {
            Log(ErrorLine(UploadError));
            RemovePartialUpload(Remote);
            return;
        }
        // Not reported: the file then goes again with a later run.
        QFile::remove(AppDataModule->OutboxPath() + File.Name);
    } catch (...) {
        Log(ErrorLine(std::current_exception()));
        return;
    }
    OverallProgressBar->setValue(Index);
}

void TSynchronizeForm::RemovePartialUpload(const QString& RemoteName)
{
    // What reached the server under the new name would pass for an update;
    // the local file stays and goes again under another name. Without a
    // listing (a second Cancel ends it too) the delete is tried all the same.
    bool Left = true;
    const qsizetype Listed = FRemoteFiles.size();
    try {
        FTP->List();
        Left = FRemoteFiles.indexOf(RemoteName, Listed) >= 0;
    } catch (...) {
        Log(ErrorLine(std::current_exception()));
    }
    FRemoteFiles.resize(Listed);
    if (!Left)
        return;
    try {
        FTP->Delete(RemoteName);
    } catch (...) {
        Log(ErrorLine(std::current_exception()));
    }
}
