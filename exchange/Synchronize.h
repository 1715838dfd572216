#pragma once

#include "platform/sys/Blanks.h"
#include "platform/ui/DialogForm.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TFTPClient;
class TTable;

// The file name of an MS-DOS listing line: what follows its first three
// blank-separated fields (date, time, size or folder marker).
QString ListingFileName(const QString& Line);

// Sets a bar's maximum; none (0) shows as an empty bar, not as a busy one.
void SetBarMaximum(QProgressBar* Bar, qint64 Maximum);

// A file of the outbox with its last-write time in the packed date and time
// form (local time, date in the high 16 bits, 2-second resolution).
struct TOutboxFile {
    QString Name;
    quint32 Time = 0;
    // The same moment to the millisecond: of two files in one 2-second span
    // the older still goes first.
    qint64 Written = 0;
};
quint32 PackedFileTime(const QDateTime& Time);

// The synchronisation with the home office: downloads and imports every
// file of the adjuster's incoming folder, deletes each once imported, has
// the data module write the pending update files and uploads the outbox,
// oldest first, under new names. The message loop runs during transfers,
// so the log and the bars move and Cancel ends the transfer under way.
class TSynchronizeForm : public TDialogForm {
    Q_OBJECT

public:
    explicit TSynchronizeForm(QWidget* Owner);
    ~TSynchronizeForm() override;

    QProgressBar* OverallProgressBar = nullptr;
    QProgressBar* FileProgressBar = nullptr;
    QLabel* FileProgressLabel = nullptr;
    QPlainTextEdit* LogMemo = nullptr;
    QPushButton* Btn = nullptr;
    QPushButton* CloseBtn = nullptr;
    std::unique_ptr<TFTPClient> FTP;
    std::unique_ptr<TTable> AppTable;

    // Draws the number of the next upload name, 0 <= n < 100000000; by
    // default from a generator seeded once from the system's random source.
    std::function<quint32()> RandomNumber;

    void BtnClick();
    void CloseBtnClick();
    void Synchronize();
    void ListOutboxFiles();
    QString NewRemoteFileName();

    bool Busy() const { return FBusy; }
    const QStringList& RemoteFiles() const { return FRemoteFiles; }
    QStringList& RemoteFiles() { return FRemoteFiles; }
    const QList<TOutboxFile>& OutboxFiles() const { return FOutboxFiles; }

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void BuildWindow();
    void FTPHostResolved();
    void FTPConnect();
    void FTPDisconnect();
    void FTPPacketRecvd();
    void FTPPacketSent();
    void FTPListItem(const QString& Line);
    void ShowFileProgress(qint64 Done, qint64 Total);
    void Log(const QString& Line);
    void Download(int Index, int Count, const QString& Name);
    void Send(int Index, int Count, const TOutboxFile& File);
    void RemovePartialUpload(const QString& RemoteName);

    QStringList FRemoteFiles;
    QList<TOutboxFile> FOutboxFiles;
    // Every name drawn in this dialog, lower case: a later draw never
    // reuses one, even when its upload failed.
    QSet<QString> FDrawnNames;
    QString FStoredPassword;
    bool FBusy = false;
    bool FCloseAfterRun = false;
};
