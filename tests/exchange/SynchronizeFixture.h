#pragma once

#include "exchange/Synchronize.h"
#include "platform/ui/testing/QtTestApplication.h"
#include "tests/fixtures/FtpServer.h"
#include "tests/fixtures/ProgramFolders.h"

#include <memory>

// The program's folders, registry and data module in temporary folders,
// the home office's server running, and the settings row pointing at it
// (the password stored protected).
class TSynchronizeTest : public ::testing::Test, protected TProgramFolders {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    static const QString UserID;
    static const QString Password;

    QString Outbox() const;
    QStringList OutboxFiles() const;

    // The dialog as the organizer makes it, talking to the test server.
    std::unique_ptr<TSynchronizeForm> OpenDialog();
    // Clicks "Connect" and returns once the run has ended.
    static QStringList Run(TSynchronizeForm& Form);
    static QStringList LogLines(const TSynchronizeForm& Form);

    // The bytes of a claim file of the given type for a claim with this
    // file number (written through the data module; the claim is not kept).
    QByteArray ClaimFile(const QString& FileNumber, int Type = 0);
    QByteArray HeaderOnlyFile(int Version, int Type);
    // A claim of "Shared" that is due for an update file.
    void AddDueClaim(int ClaimId, const QString& FileNumber);
    QStringList SharedFileNumbers();
    void SetSetting(const QString& Field, const QVariant& Value);

    QStringList DataErrors;
    std::unique_ptr<TFtpTestServer> Server;
    int NextClaimId = 9000;
};
