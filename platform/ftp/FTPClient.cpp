#include "platform/ftp/FTPClient.h"

#include "platform/ftp/FTPSession.h"
#include "platform/sys/AnsiCodePage.h"
#include "platform/sys/Blanks.h"

#include <QEventLoop>
#include <QStringDecoder>
#include <thread>

namespace {

// Names and folders travel on the control connection, one command a line.
QByteArray CheckedRemoteName(const QString& Name, bool IsFolder)
{
    if (Name.isEmpty())
        throw EFTPError(IsFolder ? QStringLiteral("No remote folder given")
                                 : QStringLiteral("No remote file name given"));
    for (QChar C : Name)
        if (C == QLatin1Char('\r') || C == QLatin1Char('\n') || C == QChar(0))
            throw EFTPError(QStringLiteral("The remote name \"%1\" holds a line break or a null character")
                                .arg(QString(Name)
                                         .replace(QLatin1Char('\r'), QLatin1Char(' '))
                                         .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                         .remove(QChar(0))));
    // A slash would split the name into a folder and a file.
    if (!IsFolder && Name.contains(QLatin1Char('/')))
        throw EFTPError(QStringLiteral("The remote name \"%1\" holds a \"/\"").arg(Name));
    return Name.toUtf8();
}

bool IsUtf8(const QByteArray& Line)
{
    QStringDecoder Utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString Text = Utf8.decode(Line);  // decodes only when converted
    (void)Text;
    return !Utf8.hasError();
}

}  // namespace

int FTPServerPort()
{
    bool Ok = false;
    const int Port = qEnvironmentVariableIntValue("STORMLEDGER_FTP_PORT", &Ok);
    return Ok && Port > 0 && Port < 65536 ? Port : 21;
}

TFTPClient::TFTPClient(QObject* Parent) : QObject(Parent), FAbort(std::make_shared<std::atomic<bool>>(false))
{
    ftpsession::GlobalInit();
}

TFTPClient::~TFTPClient()
{
    // A run always ends with Disconnect; this only closes what an error
    // left behind, without waiting on a dead server for long.
    if (FSession)
        FSession->Close();
    FPassword.fill('\0');
}

void TFTPClient::SetPassword(const QString& Password)
{
    FPassword.fill('\0');
    FPassword = Password.toUtf8();
}

QByteArray TFTPClient::Encoded(const QString& RemoteName, bool IsFolder) const
{
    const QByteArray Utf8 = CheckedRemoteName(RemoteName, IsFolder);
    for (const QString& Line : FAnsiLines)
        if (TrimTrailingBlanks(Line).endsWith(RemoteName))
            return StringToAnsi(RemoteName);
    return Utf8;
}

void TFTPClient::RequireConnection() const
{
    if (!FConnected || !FSession)
        throw EFTPError(QStringLiteral("Not connected"));
}

void TFTPClient::Run(const std::function<void(TSession&)>& Work, TProgressKind Progress)
{
    if (FRunning)
        throw EFTPError(QStringLiteral("An FTP operation is already under way"));
    FRunning = true;
    FProgressKind = Progress;
    FAbort->store(false);
    const quint64 Operation = ++FOperation;
    FBytesTotal = FBytesRecvd = FBytesSent = 0;

    TSession& Session = *FSession;
    Session.BeginOperation(
        FAbort, [this, Operation] { DeliverProgress(Operation); }, this);

    QEventLoop Loop;
    std::atomic<bool> Done{false};
    std::exception_ptr Error;
    std::thread Worker([&] {
        try {
            Work(Session);
        } catch (...) {
            Error = std::current_exception();
        }
        Done.store(true);
        QMetaObject::invokeMethod(&Loop, "quit", Qt::QueuedConnection);
    });
    // The dialog repaints and takes its clicks while the network waits. The
    // loop runs at least until the worker's quit, even when the work ended
    // before it started: what the worker posted before (found, progress)
    // belongs to this operation and is handled first.
    do
        Loop.exec();
    while (!Done.load());
    Worker.join();
    FRunning = false;
    FProgressKind = pkNone;
    if (Error)
        std::rethrow_exception(Error);
}

void TFTPClient::DeliverProgress(quint64 Operation)
{
    if (!FRunning || Operation != FOperation || !FSession)
        return;
    const ftpsession::TProgress P = FSession->TakeProgress();
    if (FProgressKind == pkDownload) {
        if (P.Total == FBytesTotal && P.Done == FBytesRecvd)
            return;
        FBytesTotal = P.Total;
        FBytesRecvd = P.Done;
        if (OnPacketRecvd)
            OnPacketRecvd();
    } else if (FProgressKind == pkUpload) {
        if (P.Total == FBytesTotal && P.Done == FBytesSent)
            return;
        FBytesTotal = P.Total;
        FBytesSent = P.Done;
        if (OnPacketSent)
            OnPacketSent();
    }
}

void TFTPClient::Connect()
{
    if (FConnected)
        throw EFTPError(QStringLiteral("Already connected"));
    FSession = std::make_unique<TSession>();
    ftpsession::TSettings S;
    S.Host = FHost;
    S.Port = FPort;
    S.UserID = FUserID.toUtf8();
    S.Password = FPassword;
    S.Passive = FPassive;
    S.TimeOut = FTimeOut;
    FSession->SetSettings(S);
    S.Password.fill('\0');
    FFolder.clear();
    try {
        Run(
            [this](TSession& Session) {
                Session.Resolve();
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (OnHostResolved)
                            OnHostResolved();
                    },
                    Qt::QueuedConnection);
                Session.Login();
            },
            pkNone);
    } catch (...) {
        FSession->Close();
        FSession.reset();
        FPassword.fill('\0');
        throw;
    }
    // The session keeps its own copy for logging in again after a failure.
    FPassword.fill('\0');
    FConnected = true;
    if (OnConnect)
        OnConnect();
}

void TFTPClient::SetImageType()
{
    // Every file moves as type I; only listings go as text.
    RequireConnection();
}

void TFTPClient::ChangeDir(const QString& Folder)
{
    RequireConnection();
    const QByteArray Path = Encoded(Folder, true);
    Run([&](TSession& Session) { Session.ChangeDir(Path); }, pkNone);
    FFolder = Path;
    FSession->SetFolder(FFolder);
}

void TFTPClient::List()
{
    RequireConnection();
    QByteArray Listing;
    // A listing is a transfer too: one that never ends must yield to Cancel.
    Run([&](TSession& Session) { Listing = Session.List(); }, pkList);
    FAnsiLines.clear();
    for (QByteArray Line : Listing.split('\n')) {
        if (Line.endsWith('\r'))
            Line.chop(1);
        if (Line.isEmpty())
            continue;
        // UTF-8 when it is that, else the Windows code page of older servers.
        QString Text;
        if (IsUtf8(Line)) {
            Text = QString::fromUtf8(Line);
        } else {
            Text = AnsiToString(Line);
            FAnsiLines.append(Text);
        }
        if (OnListItem)
            OnListItem(Text);
    }
}

void TFTPClient::Download(const QString& RemoteName, const QString& LocalPath)
{
    RequireConnection();
    const QByteArray Name = Encoded(RemoteName, false);
    Run([&](TSession& Session) { Session.Download(Name, RemoteName, LocalPath); }, pkDownload);
}

void TFTPClient::Upload(const QString& LocalPath, const QString& RemoteName)
{
    RequireConnection();
    const QByteArray Name = Encoded(RemoteName, false);
    Run([&](TSession& Session) { Session.Upload(LocalPath, Name, RemoteName); }, pkUpload);
}

void TFTPClient::Delete(const QString& RemoteName)
{
    RequireConnection();
    const QByteArray Name = Encoded(RemoteName, false);
    Run([&](TSession& Session) { Session.Delete(Name, RemoteName); }, pkNone);
}

void TFTPClient::Disconnect()
{
    if (!FSession)
        return;
    const bool WasConnected = FConnected;
    FConnected = false;
    try {
        Run([](TSession& Session) { Session.Quit(); }, pkNone);
    } catch (...) {
        FSession.reset();
        FPassword.fill('\0');
        throw;
    }
    FSession.reset();
    FPassword.fill('\0');
    if (WasConnected && OnDisconnect)
        OnDisconnect();
}

void TFTPClient::Abort()
{
    if (FRunning && FProgressKind != pkNone && FSession) {
        FAbort->store(true);
        // Also ends a wait for the server's last reply, which no progress
        // call interrupts.
        FSession->KillSockets();
    }
}
