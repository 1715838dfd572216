#pragma once

#include <QString>
#include <stdexcept>

// The protected form of a stored secret (the FTP password): a marker, then
// base64 of a secret box (nonce and cipher text) under a random per-user key
// kept in "secret.key" beside the user's registry hive, mode 0600.

class ESecretStore : public std::runtime_error {
public:
    explicit ESecretStore(const QString& Message)
        : std::runtime_error(Message.toStdString()), FMessage(Message)
    { }
    const QString& Message() const noexcept { return FMessage; }

private:
    QString FMessage;
};

inline constexpr char SecretMarker[] = "{SLBOX1}";

// The key file: the current user's registry folder + "/secret.key".
QString SecretKeyFileName();

bool IsProtectedSecret(const QString& Stored);

// Seals Clear under the user's key, creating the key file on first use.
QString ProtectSecret(const QString& Clear);

// The clear text of a stored value. A value without the marker is taken as
// clear text already; one with the marker that does not open raises ESecretStore.
QString UnprotectSecret(const QString& Stored);
