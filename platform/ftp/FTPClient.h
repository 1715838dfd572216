#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

// A failure of an FTP operation, carrying its text (never the password).
class EFTPError : public std::runtime_error {
public:
    explicit EFTPError(const QString& Message) : std::runtime_error(Message.toStdString()), FMessage(Message)
    { }
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

// The FTP port, 21; the environment variable STORMLEDGER_FTP_PORT moves it
// (tests that run the program against their own server use it).
int FTPServerPort();

// An FTP client on libcurl. Each operation blocks its caller but keeps the
// program's message loop running meanwhile: the network work runs on a
// worker thread and the events (found, connected, progress, list lines,
// disconnected) come back on the caller's thread. Remote folder and file
// names go to the server exactly as given, never read as URL syntax.
class TFTPClient : public QObject {
    Q_OBJECT

public:
    explicit TFTPClient(QObject* Parent = nullptr);
    ~TFTPClient() override;

    QString Host() const { return FHost; }
    void SetHost(const QString& Host) { FHost = Host; }
    int Port() const { return FPort; }
    void SetPort(int Port) { FPort = Port; }
    QString UserID() const { return FUserID; }
    void SetUserID(const QString& UserID) { FUserID = UserID; }
    // Kept only until Disconnect; never shown, logged or written.
    void SetPassword(const QString& Password);
    bool Passive() const { return FPassive; }
    void SetPassive(bool Passive) { FPassive = Passive; }
    // How long a connection may stall (no reply, no byte moving) before
    // the operation fails; a long transfer that keeps moving is not cut.
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int Milliseconds) { FTimeOut = Milliseconds; }

    std::function<void()> OnHostResolved;
    std::function<void()> OnConnect;
    std::function<void()> OnDisconnect;
    std::function<void()> OnPacketRecvd;
    std::function<void()> OnPacketSent;
    std::function<void(const QString& Line)> OnListItem;

    // Resolves the host, connects and logs in.
    void Connect();
    // Binary transfers (type I); the default.
    void SetImageType();
    // Makes Folder the current remote folder; raises when the server refuses it.
    void ChangeDir(const QString& Folder);
    // One OnListItem per raw line of the current folder's listing.
    void List();
    void Download(const QString& RemoteName, const QString& LocalPath);
    void Upload(const QString& LocalPath, const QString& RemoteName);
    void Delete(const QString& RemoteName);
    bool Connected() const { return FConnected; }
    // Ends the login (QUIT) and closes the connection.
    void Disconnect();
    // Ends the transfer under way with an error; forgotten by the next one.
    void Abort();

    qint64 BytesTotal() const { return FBytesTotal; }
    qint64 BytesRecvd() const { return FBytesRecvd; }
    qint64 BytesSent() const { return FBytesSent; }

    struct TSession;

private:
    enum TProgressKind { pkNone, pkList, pkDownload, pkUpload };
    void Run(const std::function<void(TSession&)>& Work, TProgressKind Progress);
    void DeliverProgress(quint64 Operation);
    void RequireConnection() const;
    QByteArray Encoded(const QString& RemoteName, bool IsFolder) const;

    QString FHost;
    int FPort = 21;
    QString FUserID;
    QByteArray FPassword;
    bool FPassive = false;
    int FTimeOut = 60000;
    QByteArray FFolder;
    // Lines of the last listing that came in the Windows code page: names
    // taken from them go back in it, byte for byte.
    QStringList FAnsiLines;
    bool FConnected = false;
    bool FRunning = false;
    qint64 FBytesTotal = 0, FBytesRecvd = 0, FBytesSent = 0;
    quint64 FOperation = 0;
    TProgressKind FProgressKind = pkNone;
    std::unique_ptr<TSession> FSession;
    std::shared_ptr<std::atomic<bool>> FAbort;
};
