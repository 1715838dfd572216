#pragma once

#include "WorkspaceFixture.h"

#include "platform/sys/Clock.h"

#include <QVariant>
#include <QVariantMap>
#include <memory>

class TClaimForm;

// The program's folders with the data module started, a main window with
// its organizer, and a clock standing at 2026-06-15 10:00.
class TClaimTest : public TWorkspaceTest {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    static QDateTime Start() { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); }

    // The claim window there is (none: nullptr).
    TClaimForm* ClaimWindow() const;
    // The organizer's "&Edit" on the claim, or its "&New"; the window.
    TClaimForm* EditClaim(int ClaimId);
    // The window of EditClaim with the claim's last name changed, not saved.
    TClaimForm* EditClaimRenamed(int ClaimId, const QString& LastName);
    TClaimForm* NewClaim();
    // Lets the windows released by a handler go, as the main loop would.
    void ServeReleases();

    // One value of a query on a database; Null when no row.
    static QVariant Value(const QString& DatabaseName, const QString& SQL);
    // The last name of a claim in "Shared".
    static QString SharedLastName(int ClaimId);
    static int Count(const QString& DatabaseName, const QString& Table);
    static void Exec(const QString& DatabaseName, const QString& SQL);
    // A row of a table, its fields as given.
    static void AddRow(const QString& DatabaseName, const QString& Table, const QVariantMap& Values);
    // Fields of the settings row in "Local".
    static void SetSettings(const QVariantMap& Values);

    std::unique_ptr<TClockOverride> Clock;
};
