#pragma once

#include "platform/ftp/FTPClient.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

typedef void CURL;
struct curl_slist;

namespace ftpsession {

void GlobalInit();
QString AnsiText(const QByteArray& Bytes);

struct TSettings {
    QString Host;
    int Port = 21;
    QByteArray UserID;
    QByteArray Password;
    bool Passive = false;
    int TimeOut = 60000;
};

struct TProgress {
    qint64 Total = 0;
    qint64 Done = 0;
};

}  // namespace ftpsession

// The libcurl side of one login. Its operations run on the client's worker
// thread, one at a time; the curl handle keeps the control connection open
// between them and logs in again by itself when a failure closed it, so
// every operation first changes to the current folder.
struct TFTPClient::TSession {
    TSession();
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    void SetSettings(const ftpsession::TSettings& Settings);
    void SetFolder(const QByteArray& Folder) { FFolder = Folder; }
    // Called on the caller's thread before each operation.
    void BeginOperation(std::shared_ptr<std::atomic<bool>> Abort, std::function<void()> Deliver,
                        QObject* Context);
    ftpsession::TProgress TakeProgress();

    // Worker-thread operations; each raises EFTPError on failure.
    void Resolve();
    void Login();
    void ChangeDir(const QByteArray& Folder);
    QByteArray List();
    void Download(const QByteArray& Name, const QString& ShownName, const QString& LocalPath);
    void Upload(const QString& LocalPath, const QByteArray& Name, const QString& ShownName);
    void Delete(const QByteArray& Name, const QString& ShownName);
    void Quit();
    // Drops the connection at once (no QUIT).
    void Close();
    // Shuts every socket of the connection down, from any thread: a call
    // waiting on the server returns at once, and the next one connects anew.
    void KillSockets();

    // Called by libcurl on the worker thread.
    int OpenedSocket(int Socket);
    int ClosingSocket(int Socket);

    int Progress(qint64 DownTotal, qint64 DownNow, qint64 UpTotal, qint64 UpNow);
    void ServerLine(const char* Data, size_t Size);
    void CommandLine(const char* Data, size_t Size);

private:
    enum TPerformKind { pfNoBody, pfList, pfDownload, pfUpload };
    void Prepare(const QByteArray& Name, const QByteArrayList& After, const QByteArrayList& Before = {});
    [[noreturn]] void Fail(const QString& What, int Code);
    void Perform(const QString& What);

    ftpsession::TSettings FSettings;
    QByteArray FFolder;
    CURL* FCurl = nullptr;
    char FErrorBuffer[256] = {};
    QByteArray FReplyPart;
    QString FRefusal;
    QString FLocalError;
    std::shared_ptr<std::atomic<bool>> FAbort;
    std::function<void()> FDeliver;
    QObject* FContext = nullptr;
    std::atomic<bool> FDeliveryPending{false};
    std::mutex FProgressLock;
    ftpsession::TProgress FProgress;
    // When a byte last moved; a connection quiet for longer than the
    // time-out has stalled, however long the transfer as a whole takes.
    std::chrono::steady_clock::time_point FLastMove;
    qint64 FLastBytes = -1;
    bool FStalled = false;
    std::mutex FSocketLock;
    std::set<int> FSockets;
    bool FTransferring = false;
    bool FDownloading = false;
    bool FUploading = false;
    bool FListing = false;
    curl_slist* FQuote = nullptr;
    curl_slist* FPreQuote = nullptr;
    // The size the server told for the file being downloaded, -1 when it
    // told none; its answer to SIZE is no refusal.
    bool FSizeAsked = false;
    qint64 FRemoteSize = -1;
};
