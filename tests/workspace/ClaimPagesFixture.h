#pragma once

#include "WorkspaceFixture.h"

#include "platform/sys/Clock.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class TAction;
class TClaimForm;
class TTable;

// A claim of "Shared" opened in a claim window on a main window, with real
// JPEG files and real rows of its photo and attachment tables.
class TClaimPagesTest : public TWorkspaceTest {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // A claim row (Adjuster given) in "Shared".
    void AddClaimWithAdjuster(int ClaimId, const QString& Adjuster);
    // Detail rows of a claim in "Shared", as a claim file from the home
    // office brings them: with the ids given.
    void AddPhoto(int ClaimId, int PhotoId, int Order, const QByteArray& Jpeg);
    void AddAttachment(int ClaimId, int AttachmentId, int Order, const QString& FileName,
                       const QByteArray& Blob, bool Compressed);
    // The claim window, opened on the claim as the organizer's Edit does.
    TClaimForm& Open(int ClaimId);
    // (id, order) of every row of a claim in a table of "Local", by order then id.
    QList<QPair<int, int>> Orders(const QString& Table, const QString& KeyField, const QString& OrderField,
                                  int ClaimId = 7);
    // Runs the action's update handler; whether it then is enabled.
    static bool Enabled(TAction* Action);

    // A real JPEG file's bytes (Qt's writer), and such a file on disk.
    static QByteArray Jpeg(int Width, int Height, QColor Colour);
    QString WriteFile(const QString& Name, const QByteArray& Bytes, const QDateTime& LastWrite = {});
    QString Files() const { return FilesDir.path(); }
    static QByteArray ReadFileBytes(const QString& Name);

    TClaimForm* Claim = nullptr;
    QTemporaryDir FilesDir;
    std::unique_ptr<TClockOverride> Clock;
};
