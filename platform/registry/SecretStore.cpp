#include "platform/registry/SecretStore.h"

#include "platform/registry/RegHive.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TKey = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key from memory however the caller leaves.
struct TKeyHolder {
    TKey Key{};
    ~TKeyHolder() { sodium_memzero(Key.data(), Key.size()); }
};

// Closes a descriptor on every path.
struct TFd {
    int Fd = -1;
    explicit TFd(int F) : Fd(F) { }
    ~TFd()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
};

QString SystemError(int Code)
{
    return QStringLiteral("%1: %2").arg(Code).arg(QString::fromLocal8Bit(std::strerror(Code)));
}

void InitSodium()
{
    static std::once_flag Once;
    static int Result = -1;
    std::call_once(Once, [] { Result = sodium_init(); });
    if (Result < 0)
        throw ESecretStore(QStringLiteral("ProtectSecret: the cryptography library cannot start"));
}

bool ReadAll(int Fd, unsigned char* Buffer, size_t Size, size_t& Got)
{
    Got = 0;
    while (Got < Size + 1) {
        // One byte more than wanted, to notice a file that is too long.
        unsigned char Extra;
        unsigned char* Target = Got < Size ? Buffer + Got : &Extra;
        const size_t Want = Got < Size ? Size - Got : 1;
        const ssize_t N = ::read(Fd, Target, Want);
        if (N < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (N == 0)
            break;
        Got += size_t(N);
    }
    return true;
}

bool LoadKey(const QByteArray& Path, TKey& Key)
{
    // Non-blocking, so that a pipe in the key's place cannot hang the program.
    TFd File(::open(Path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (File.Fd < 0) {
        if (errno == ENOENT)
            return false;
        throw ESecretStore(QStringLiteral("SecretKey open error %1").arg(SystemError(errno)));
    }
    struct stat St { };
    if (::fstat(File.Fd, &St) != 0)
        throw ESecretStore(QStringLiteral("SecretKey open error %1").arg(SystemError(errno)));
    if (!S_ISREG(St.st_mode))
        throw ESecretStore(
            QStringLiteral("The secret key file '%1' is damaged").arg(QFile::decodeName(Path)));
    // Whoever owns or can read the key can open every password sealed with it.
    if (St.st_uid != ::geteuid())
        throw ESecretStore(QStringLiteral("The secret key file '%1' does not belong to this user")
                               .arg(QFile::decodeName(Path)));
    if ((St.st_mode & 077) != 0 && ::fchmod(File.Fd, S_IRUSR | S_IWUSR) != 0)
        throw ESecretStore(QStringLiteral("SecretKey open error %1").arg(SystemError(errno)));
    size_t Got = 0;
    if (!ReadAll(File.Fd, Key.data(), Key.size(), Got))
        throw ESecretStore(QStringLiteral("SecretKey read error %1").arg(SystemError(errno)));
    if (Got != Key.size())
        throw ESecretStore(
            QStringLiteral("The secret key file '%1' is damaged").arg(QFile::decodeName(Path)));
    return true;
}

// Writes a new key into a private temporary file, then links it into place,
// which fails when another process made one first: the file never exists half-written.
void CreateKey(const QByteArray& Path, TKey& Key)
{
    const QString Folder = QFileInfo(QFile::decodeName(Path)).absolutePath();
    if (!QDir().mkpath(Folder))
        throw ESecretStore(QStringLiteral("SecretKey cannot create the folder '%1'").arg(Folder));
    randombytes_buf(Key.data(), Key.size());
    QByteArray Temp = Path + ".XXXXXX";
    TFd File(::mkostemp(Temp.data(), O_CLOEXEC));  // mode 0600, created exclusively
    if (File.Fd < 0)
        throw ESecretStore(QStringLiteral("SecretKey create error %1").arg(SystemError(errno)));
    struct TUnlink {
        const QByteArray& Name;
        ~TUnlink() { ::unlink(Name.constData()); }
    } RemoveTemp{Temp};
    size_t Done = 0;
    while (Done < Key.size()) {
        const ssize_t N = ::write(File.Fd, Key.data() + Done, Key.size() - Done);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            throw ESecretStore(QStringLiteral("SecretKey write error %1").arg(SystemError(errno)));
        Done += size_t(N);
    }
    if (::fchmod(File.Fd, S_IRUSR | S_IWUSR) != 0 || ::fsync(File.Fd) != 0)
        throw ESecretStore(QStringLiteral("SecretKey write error %1").arg(SystemError(errno)));
    if (::link(Temp.constData(), Path.constData()) != 0) {
        if (errno == EEXIST && LoadKey(Path, Key))
            return;
        throw ESecretStore(QStringLiteral("SecretKey create error %1").arg(SystemError(errno)));
    }
}

void GetKey(TKey& Key, bool MayCreate)
{
    const QByteArray Path = QFile::encodeName(SecretKeyFileName());
    if (LoadKey(Path, Key))
        return;
    if (!MayCreate)
        throw ESecretStore(QStringLiteral("UnprotectSecret: the secret key file '%1' is missing")
                               .arg(QFile::decodeName(Path)));
    CreateKey(Path, Key);
}

}  // namespace

QString SecretKeyFileName()
{
    return RegistryFolder(HKEY_CURRENT_USER) + QStringLiteral("/secret.key");
}

bool IsProtectedSecret(const QString& Stored)
{
    return Stored.startsWith(QLatin1String(SecretMarker));
}

QString ProtectSecret(const QString& Clear)
{
    InitSodium();
    TKeyHolder Holder;
    GetKey(Holder.Key, true);
    const QByteArray Plain = Clear.toUtf8();
    QByteArray Box(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + Plain.size(),
                   Qt::Uninitialized);
    auto* Nonce = reinterpret_cast<unsigned char*>(Box.data());
    randombytes_buf(Nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(Nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(Plain.constData()), size_t(Plain.size()),
                          Nonce, Holder.Key.data());
    return QLatin1String(SecretMarker) + QString::fromLatin1(Box.toBase64());
}

QString UnprotectSecret(const QString& Stored)
{
    if (!IsProtectedSecret(Stored))
        return Stored;
    InitSodium();
    const auto Decoded = QByteArray::fromBase64Encoding(
        Stored.mid(qsizetype(std::strlen(SecretMarker))).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QString Damaged = QStringLiteral(
        "UnprotectSecret: the stored password cannot be opened; enter it again in the preferences");
    if (!Decoded)
        throw ESecretStore(Damaged);
    const QByteArray& Box = *Decoded;
    if (Box.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        throw ESecretStore(Damaged);
    TKeyHolder Holder;
    GetKey(Holder.Key, false);
    const auto* Nonce = reinterpret_cast<const unsigned char*>(Box.constData());
    const size_t CipherSize = size_t(Box.size()) - crypto_secretbox_NONCEBYTES;
    QByteArray Plain(qsizetype(CipherSize - crypto_secretbox_MACBYTES), Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(Plain.data()),
                                   Nonce + crypto_secretbox_NONCEBYTES, CipherSize, Nonce, Holder.Key.data())
        != 0)
        throw ESecretStore(Damaged);
    return QString::fromUtf8(Plain);
}
