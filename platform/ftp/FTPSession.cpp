#include "platform/ftp/FTPSession.h"

#include "platform/sys/AnsiCodePage.h"

#include <QFile>
#include <cstring>
#include <curl/curl.h>
#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ftpsession {

void GlobalInit()
{
    static std::once_flag Once;
    std::call_once(Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString AnsiText(const QByteArray& Bytes)
{
    return AnsiToString(Bytes);
}

}  // namespace ftpsession

namespace {

using Session = TFTPClient::TSession;

int XferInfo(void* Data, curl_off_t DownTotal, curl_off_t DownNow, curl_off_t UpTotal, curl_off_t UpNow)
{
    return static_cast<Session*>(Data)->Progress(DownTotal, DownNow, UpTotal, UpNow);
}

int DebugLine(CURL*, curl_infotype Type, char* Data, size_t Size, void* User)
{
    // What we send holds the password: of our commands only SIZE is looked at.
    if (Type == CURLINFO_HEADER_IN)
        static_cast<Session*>(User)->ServerLine(Data, Size);
    else if (Type == CURLINFO_HEADER_OUT)
        static_cast<Session*>(User)->CommandLine(Data, Size);
    return 0;
}

struct TLocalFile {
    QFile File;
    QString* Error = nullptr;
};

curl_socket_t OpenSocket(void* User, curlsocktype, curl_sockaddr* Address)
{
    const int Socket = ::socket(Address->family, Address->socktype | SOCK_CLOEXEC, Address->protocol);
    if (Socket < 0)
        return CURL_SOCKET_BAD;
    return static_cast<Session*>(User)->OpenedSocket(Socket);
}

int CloseSocket(void* User, curl_socket_t Socket)
{
    return static_cast<Session*>(User)->ClosingSocket(Socket);
}

size_t WriteLocal(char* Data, size_t Size, size_t Count, void* User)
{
    auto* Target = static_cast<TLocalFile*>(User);
    const qint64 Bytes = qint64(Size * Count);
    if (Target->File.write(Data, Bytes) != Bytes) {
        *Target->Error = QStringLiteral("cannot write the local file: ") + Target->File.errorString();
        return 0;
    }
    return Size * Count;
}

size_t ReadLocal(char* Data, size_t Size, size_t Count, void* User)
{
    auto* Source = static_cast<TLocalFile*>(User);
    const qint64 Got = Source->File.read(Data, qint64(Size * Count));
    if (Got < 0) {
        *Source->Error = QStringLiteral("cannot read the local file: ") + Source->File.errorString();
        return CURL_READFUNC_ABORT;
    }
    return size_t(Got);
}

size_t WriteMemory(char* Data, size_t Size, size_t Count, void* User)
{
    static_cast<QByteArray*>(User)->append(Data, qsizetype(Size * Count));
    return Size * Count;
}

struct TUrl {
    CURLU* Handle = curl_url();
    ~TUrl() { curl_url_cleanup(Handle); }
};

}  // namespace

TFTPClient::TSession::TSession() = default;

TFTPClient::TSession::~TSession()
{
    Close();
    FSettings.Password.fill('\0');
}

void TFTPClient::TSession::SetSettings(const ftpsession::TSettings& Settings)
{
    FSettings = Settings;
}

void TFTPClient::TSession::BeginOperation(std::shared_ptr<std::atomic<bool>> Abort,
                                          std::function<void()> Deliver, QObject* Context)
{
    FAbort = std::move(Abort);
    FDeliver = std::move(Deliver);
    FContext = Context;
    FDeliveryPending.store(false);
    std::lock_guard Lock(FProgressLock);
    FProgress = {};
}

ftpsession::TProgress TFTPClient::TSession::TakeProgress()
{
    std::lock_guard Lock(FProgressLock);
    FDeliveryPending.store(false);
    return FProgress;
}

int TFTPClient::TSession::Progress(qint64 DownTotal, qint64 DownNow, qint64 UpTotal, qint64 UpNow)
{
    const auto Clock = std::chrono::steady_clock::now();
    if (DownNow + UpNow != FLastBytes) {
        FLastBytes = DownNow + UpNow;
        FLastMove = Clock;
    } else if (Clock - FLastMove > std::chrono::milliseconds(FSettings.TimeOut)) {
        FStalled = true;
        return 1;
    }
    if ((FDownloading || FUploading || FListing) && FAbort && FAbort->load())
        return 1;
    if (!FDownloading && !FUploading)
        return 0;
    if (FDownloading && DownTotal <= 0 && FRemoteSize >= 0)
        DownTotal = FRemoteSize;
    const ftpsession::TProgress Now
        = FDownloading ? ftpsession::TProgress{DownTotal, DownNow} : ftpsession::TProgress{UpTotal, UpNow};
    {
        std::lock_guard Lock(FProgressLock);
        if (Now.Total == FProgress.Total && Now.Done == FProgress.Done)
            return 0;
        FProgress = Now;
    }
    // One delivery waits in the queue at a time; it reads the latest counts.
    if (!FDeliveryPending.exchange(true))
        QMetaObject::invokeMethod(FContext, FDeliver, Qt::QueuedConnection);
    return 0;
}

void TFTPClient::TSession::ServerLine(const char* Data, size_t Size)
{
    FReplyPart.append(Data, qsizetype(Size));
    qsizetype End;
    while ((End = FReplyPart.indexOf('\n')) >= 0) {
        QByteArray Line = FReplyPart.left(End).trimmed();
        FReplyPart.remove(0, End + 1);
        // The last line of a reply: three digits and a blank.
        const bool Final = Line.size() >= 3 && std::isdigit(uchar(Line[0])) && std::isdigit(uchar(Line[1]))
            && std::isdigit(uchar(Line[2])) && (Line.size() == 3 || Line[3] == ' ');
        if (Final && FSizeAsked) {
            FSizeAsked = false;
            bool Number = false;
            const qint64 Bytes = Line.mid(4).trimmed().toLongLong(&Number);
            if (Line.startsWith("213 ") && Number && Bytes >= 0)
                FRemoteSize = Bytes;
        } else if (Final && (Line[0] == '4' || Line[0] == '5'))
            FRefusal = ftpsession::AnsiText(Line);
    }
}

void TFTPClient::TSession::CommandLine(const char* Data, size_t Size)
{
    if (Size >= 5 && std::memcmp(Data, "SIZE ", 5) == 0)
        FSizeAsked = true;
}

int TFTPClient::TSession::OpenedSocket(int Socket)
{
    std::lock_guard Lock(FSocketLock);
    FSockets.insert(Socket);
    return Socket;
}

int TFTPClient::TSession::ClosingSocket(int Socket)
{
    std::lock_guard Lock(FSocketLock);
    FSockets.erase(Socket);
    return ::close(Socket);
}

void TFTPClient::TSession::KillSockets()
{
    std::lock_guard Lock(FSocketLock);
    for (int Socket : FSockets)
        ::shutdown(Socket, SHUT_RDWR);
}

void TFTPClient::TSession::Resolve()
{
    if (FSettings.Host.trimmed().isEmpty())
        throw EFTPError(QStringLiteral("No FTP host given"));
    addrinfo Hints{};
    Hints.ai_socktype = SOCK_STREAM;
    addrinfo* Found = nullptr;
    const int Result = getaddrinfo(FSettings.Host.trimmed().toUtf8().constData(), nullptr, &Hints, &Found);
    if (Found)
        freeaddrinfo(Found);
    if (Result != 0)
        throw EFTPError(QStringLiteral("Host %1 not found: %2")
                            .arg(FSettings.Host, QString::fromLocal8Bit(gai_strerror(Result))));
}

void TFTPClient::TSession::Prepare(const QByteArray& Name, const QByteArrayList& After,
                                   const QByteArrayList& Before)
{
    if (!FCurl)
        FCurl = curl_easy_init();
    if (!FCurl)
        throw EFTPError(QStringLiteral("Cannot start the FTP library"));
    // Reset keeps the open connection; every operation sets all it needs.
    curl_easy_reset(FCurl);
    FErrorBuffer[0] = '\0';
    FRefusal.clear();
    FLocalError.clear();
    FReplyPart.clear();
    FDownloading = FUploading = FListing = false;
    FSizeAsked = false;
    FRemoteSize = -1;

    // The URL carries the host, the folder and the name, each byte of those
    // percent-encoded, so nothing in them acts as URL syntax or a curl
    // option; libcurl sends the folder in one CWD (only when the connection
    // is not there already) and the name in the command.
    TUrl Url;
    QByteArray Host = FSettings.Host.trimmed().toUtf8();
    if (Host.contains(':') && !Host.startsWith('['))
        Host = '[' + Host + ']';
    if (curl_url_set(Url.Handle, CURLUPART_SCHEME, "ftp", 0) != CURLUE_OK
        || curl_url_set(Url.Handle, CURLUPART_HOST, Host.constData(), 0) != CURLUE_OK)
        throw EFTPError(QStringLiteral("The FTP host \"%1\" is not a host name").arg(FSettings.Host));
    curl_url_set(Url.Handle, CURLUPART_PORT, QByteArray::number(FSettings.Port).constData(), 0);
    QByteArray Path = "/";
    if (!FFolder.isEmpty())
        Path += FFolder.toPercentEncoding() + '/';
    Path += Name.toPercentEncoding();
    curl_url_set(Url.Handle, CURLUPART_PATH, Path.constData(), 0);
    char* Text = nullptr;
    if (curl_url_get(Url.Handle, CURLUPART_URL, &Text, 0) != CURLUE_OK)
        throw EFTPError(QStringLiteral("The FTP host \"%1\" is not a host name").arg(FSettings.Host));
    curl_easy_setopt(FCurl, CURLOPT_URL, Text);
    curl_free(Text);

    curl_easy_setopt(FCurl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(FCurl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(FCurl, CURLOPT_USERNAME, FSettings.UserID.constData());
    curl_easy_setopt(FCurl, CURLOPT_PASSWORD, FSettings.Password.constData());
    curl_easy_setopt(FCurl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    if (!FSettings.Passive)
        curl_easy_setopt(FCurl, CURLOPT_FTPPORT, "-");
    const long Seconds = std::max(1L, long((FSettings.TimeOut + 999) / 1000));
    curl_easy_setopt(FCurl, CURLOPT_CONNECTTIMEOUT_MS, long(FSettings.TimeOut));
    curl_easy_setopt(FCurl, CURLOPT_ACCEPTTIMEOUT_MS, long(FSettings.TimeOut));
    curl_easy_setopt(FCurl, CURLOPT_SERVER_RESPONSE_TIMEOUT, Seconds);
    curl_easy_setopt(FCurl, CURLOPT_ERRORBUFFER, FErrorBuffer);
    curl_easy_setopt(FCurl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(FCurl, CURLOPT_DEBUGFUNCTION, DebugLine);
    curl_easy_setopt(FCurl, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(FCurl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(FCurl, CURLOPT_XFERINFOFUNCTION, XferInfo);
    curl_easy_setopt(FCurl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(FCurl, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
    curl_easy_setopt(FCurl, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(FCurl, CURLOPT_CLOSESOCKETFUNCTION, CloseSocket);
    curl_easy_setopt(FCurl, CURLOPT_CLOSESOCKETDATA, this);

    // Commands after the folder change; they live until the next operation.
    curl_slist_free_all(FQuote);
    FQuote = nullptr;
    for (const QByteArray& Command : After)
        FQuote = curl_slist_append(FQuote, Command.constData());
    curl_easy_setopt(FCurl, CURLOPT_POSTQUOTE, FQuote);
    curl_slist_free_all(FPreQuote);
    FPreQuote = nullptr;
    for (const QByteArray& Command : Before)
        FPreQuote = curl_slist_append(FPreQuote, Command.constData());
    curl_easy_setopt(FCurl, CURLOPT_PREQUOTE, FPreQuote);
}

void TFTPClient::TSession::Fail(const QString& What, int Code)
{
    const auto Result = CURLcode(Code);
    QString Detail;
    if (FTransferring && FAbort && FAbort->load() && !FStalled)
        throw EFTPError(What + QStringLiteral(" aborted"));
    if (Result == CURLE_OPERATION_TIMEDOUT || FStalled)
        Detail = QStringLiteral("no answer for %1 seconds").arg((FSettings.TimeOut + 999) / 1000);
    else if (!FLocalError.isEmpty())
        Detail = FLocalError;
    else if (!FRefusal.isEmpty())
        Detail = FRefusal;
    else if (FErrorBuffer[0])
        Detail = QString::fromLocal8Bit(FErrorBuffer);
    else
        Detail = QString::fromLatin1(curl_easy_strerror(Result));
    // A server may repeat what it was sent; the text reaches the log.
    for (const QString& Secret :
         {QString::fromUtf8(FSettings.Password), ftpsession::AnsiText(FSettings.Password)})
        if (!Secret.isEmpty())
            Detail.replace(Secret, QStringLiteral("****"));
    throw EFTPError(What + QStringLiteral(" failed: ") + Detail);
}

void TFTPClient::TSession::Perform(const QString& What)
{
    FLastMove = std::chrono::steady_clock::now();
    FLastBytes = -1;
    FStalled = false;
    FTransferring = FDownloading || FUploading || FListing;
    const CURLcode Result = curl_easy_perform(FCurl);
    FDownloading = FUploading = FListing = false;
    if (Result != CURLE_OK) {
        // Whatever the failure left on the line (a late reply, half a
        // transfer) must not meet the next command: it connects anew.
        KillSockets();
        Fail(What, Result);
    }
}

void TFTPClient::TSession::Login()
{
    Prepare(QByteArray(), {});
    curl_easy_setopt(FCurl, CURLOPT_NOBODY, 1L);
    Perform(QStringLiteral("Connecting to ") + FSettings.Host);
}

void TFTPClient::TSession::ChangeDir(const QByteArray& Folder)
{
    const QByteArray Current = FFolder;
    FFolder = Folder;
    Prepare(QByteArray(), {});
    FFolder = Current;
    curl_easy_setopt(FCurl, CURLOPT_NOBODY, 1L);
    Perform(QStringLiteral("Changing to the folder ") + QString::fromUtf8(Folder));
}

QByteArray TFTPClient::TSession::List()
{
    QByteArray Listing;
    Prepare(QByteArray(), {});
    curl_easy_setopt(FCurl, CURLOPT_WRITEFUNCTION, WriteMemory);
    curl_easy_setopt(FCurl, CURLOPT_WRITEDATA, &Listing);
    FListing = true;
    Perform(QStringLiteral("Listing the folder"));
    return Listing;
}

void TFTPClient::TSession::Download(const QByteArray& Name, const QString& ShownName,
                                    const QString& LocalPath)
{
    const QString What = QStringLiteral("Download of ") + ShownName;
    TLocalFile Target;
    Target.Error = &FLocalError;
    Target.File.setFileName(LocalPath);
    // libcurl takes a 550 to its own SIZE for a missing file, and some
    // servers answer SIZE so for any file: the size is asked here, allowed
    // to fail ("*"), and only the answer to RETR says whether the file is there.
    Prepare(Name, {}, {"*SIZE " + Name});
    curl_easy_setopt(FCurl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    if (!Target.File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFTPError(What + QStringLiteral(" failed: cannot open the local file: ")
                        + Target.File.errorString());
    curl_easy_setopt(FCurl, CURLOPT_WRITEFUNCTION, WriteLocal);
    curl_easy_setopt(FCurl, CURLOPT_WRITEDATA, &Target);
    FDownloading = true;
    Perform(What);
    if (!Target.File.flush())
        throw EFTPError(What + QStringLiteral(" failed: cannot write the local file: ")
                        + Target.File.errorString());
    // A server may end a transfer early and still report success.
    if (FRemoteSize >= 0 && Target.File.size() != FRemoteSize)
        throw EFTPError(What
                        + QStringLiteral(" failed: only %1 of %2 bytes received")
                              .arg(Target.File.size())
                              .arg(FRemoteSize));
    Target.File.close();
}

void TFTPClient::TSession::Upload(const QString& LocalPath, const QByteArray& Name, const QString& ShownName)
{
    const QString What = QStringLiteral("Upload of ") + ShownName;
    TLocalFile Source;
    Source.Error = &FLocalError;
    Source.File.setFileName(LocalPath);
    Prepare(Name, {});
    if (!Source.File.open(QIODevice::ReadOnly))
        throw EFTPError(What + QStringLiteral(" failed: cannot open the local file: ")
                        + Source.File.errorString());
    curl_easy_setopt(FCurl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(FCurl, CURLOPT_INFILESIZE_LARGE, curl_off_t(Source.File.size()));
    curl_easy_setopt(FCurl, CURLOPT_READFUNCTION, ReadLocal);
    curl_easy_setopt(FCurl, CURLOPT_READDATA, &Source);
    FUploading = true;
    Perform(What);
}

void TFTPClient::TSession::Delete(const QByteArray& Name, const QString& ShownName)
{
    Prepare(QByteArray(), {"DELE " + Name});
    curl_easy_setopt(FCurl, CURLOPT_NOBODY, 1L);
    Perform(QStringLiteral("Delete of ") + ShownName);
}

void TFTPClient::TSession::Quit()
{
    // Closing the handle sends QUIT on a live connection and waits for
    // the answer within the response time-out.
    Close();
}

void TFTPClient::TSession::Close()
{
    if (FCurl) {
        curl_easy_cleanup(FCurl);
        FCurl = nullptr;
    }
    curl_slist_free_all(FQuote);
    FQuote = nullptr;
    curl_slist_free_all(FPreQuote);
    FPreQuote = nullptr;
}
