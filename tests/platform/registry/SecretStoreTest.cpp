#include "QStringPrinter.h"
#include "RegistryTestFolder.h"

#include "platform/registry/SecretStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Failure(const QString& Stored)
{
    try {
        UnprotectSecret(Stored);
    } catch (const ESecretStore& E) {
        return E.Message();
    }
    return QStringLiteral("(opened)");
}

const QString CannotOpen = QStringLiteral(
    "UnprotectSecret: the stored password cannot be opened; enter it again in the preferences");

TEST(SecretStore, ProtectedPasswordsComeBackAndTheKeyFileIsPrivate)
{
    TRegistryTestFolder Folder;
    const QString Key = Folder.Path() + "/secret.key";
    EXPECT_EQ(SecretKeyFileName(), Key);
    EXPECT_FALSE(QFile::exists(Key));

    for (const QString& Clear :
         {QString(), QStringLiteral("hunter2"), QStringLiteral("pässwörd € \"x\""), QString(40, 'z')}) {
        const QString Stored = ProtectSecret(Clear);
        EXPECT_TRUE(IsProtectedSecret(Stored));
        EXPECT_TRUE(Stored.startsWith(SecretMarker));
        if (!Clear.isEmpty()) {
            EXPECT_FALSE(Stored.contains(Clear));
        }
        EXPECT_EQ(UnprotectSecret(Stored), Clear);
    }
    // A fresh nonce each time.
    EXPECT_NE(ProtectSecret("same"), ProtectSecret("same"));

    struct stat St { };
    ASSERT_EQ(::stat(QFile::encodeName(Key).constData(), &St), 0);
    EXPECT_TRUE(S_ISREG(St.st_mode));
    EXPECT_EQ(St.st_mode & 07777, 0600u);
    EXPECT_EQ(St.st_size, 32);
    const QByteArray KeyBytes = TRegistryTestFolder::ReadFile(Key);
    ProtectSecret("again");
    EXPECT_EQ(TRegistryTestFolder::ReadFile(Key), KeyBytes) << "the key is made once";
}

TEST(SecretStore, AValueWithoutTheMarkerIsTheClearPassword)
{
    TRegistryTestFolder Folder;
    EXPECT_EQ(UnprotectSecret("plain-old"), "plain-old");
    EXPECT_EQ(UnprotectSecret(""), "");
    EXPECT_FALSE(QFile::exists(SecretKeyFileName())) << "reading a clear value makes no key";
}

TEST(SecretStore, ATamperedOrForeignValueIsRefused)
{
    TRegistryTestFolder Folder;
    const QString Stored = ProtectSecret("hunter2");
    const qsizetype Body = qsizetype(strlen(SecretMarker));

    QString Flipped = Stored;
    const qsizetype At = Body + 40;
    Flipped[At] = Flipped[At] == 'A' ? 'B' : 'A';
    EXPECT_EQ(Failure(Flipped), CannotOpen);
    EXPECT_EQ(Failure(Stored.left(Stored.size() - 4)), CannotOpen);
    EXPECT_EQ(Failure(QString(SecretMarker)), CannotOpen);
    EXPECT_EQ(Failure(QString(SecretMarker) + "not base64 !!"), CannotOpen);

    // Sealed under another user's key.
    {
        TRegistryTestFolder Other;
        const QString Foreign = ProtectSecret("hunter2");
        qputenv("STORMLEDGER_REGISTRY_DIR", QFile::encodeName(Folder.Path()));
        EXPECT_EQ(Failure(Foreign), CannotOpen);
        qputenv("STORMLEDGER_REGISTRY_DIR", QFile::encodeName(Other.Path()));
    }
    EXPECT_EQ(UnprotectSecret(Stored), "hunter2");
}

TEST(SecretStore, AMissingOrDamagedKeyIsReportedNotReplaced)
{
    TRegistryTestFolder Folder;
    const QString Stored = ProtectSecret("hunter2");
    const QString Key = SecretKeyFileName();

    TRegistryTestFolder::WriteFile(Key, "short");
    EXPECT_EQ(Failure(Stored), QStringLiteral("The secret key file '%1' is damaged").arg(Key));
    try {
        ProtectSecret("x");
        ADD_FAILURE() << "sealed under a damaged key";
    } catch (const ESecretStore&) { }
    EXPECT_EQ(TRegistryTestFolder::ReadFile(Key), "short");

    QFile::remove(Key);
    EXPECT_EQ(Failure(Stored),
              QStringLiteral("UnprotectSecret: the secret key file '%1' is missing").arg(Key));
    EXPECT_FALSE(QFile::exists(Key));
}

TEST(SecretStore, AKeyFileOpenToOthersIsMadePrivateOrRefused)
{
    TRegistryTestFolder Folder;
    const QString Stored = ProtectSecret("hunter2");
    const QByteArray Key = QFile::encodeName(SecretKeyFileName());
    auto Mode = [&] {
        struct stat St { };
        ::stat(Key.constData(), &St);
        return St.st_mode & 07777;
    };

    // Readable by the group or the world (a copy from a backup): private again.
    for (mode_t Loose : {mode_t(0644), mode_t(0660), mode_t(0604)}) {
        ASSERT_EQ(::chmod(Key.constData(), Loose), 0);
        EXPECT_EQ(UnprotectSecret(Stored), "hunter2");
        EXPECT_EQ(Mode(), 0600u) << std::oct << Loose;
    }

    // Someone else's key: whoever owns it could open what is sealed with it.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(Key.constData(), 65534, 65534), 0);
        const QString NotPrivate = QStringLiteral("The secret key file '%1' does not belong to this user")
                                       .arg(SecretKeyFileName());
        EXPECT_EQ(Failure(Stored), NotPrivate);
        try {
            ProtectSecret("x");
            ADD_FAILURE() << "sealed under someone else's key";
        } catch (const ESecretStore& E) {
            EXPECT_EQ(E.Message(), NotPrivate);
        }
        ASSERT_EQ(::chown(Key.constData(), 0, 0), 0);
    }

    // Not a file at all.
    ASSERT_TRUE(QFile::remove(SecretKeyFileName()));
    ASSERT_TRUE(QDir().mkdir(SecretKeyFileName()));
    EXPECT_EQ(Failure(Stored),
              QStringLiteral("The secret key file '%1' is damaged").arg(SecretKeyFileName()));
    EXPECT_TRUE(QFileInfo(SecretKeyFileName()).isDir());
}

}  // namespace
