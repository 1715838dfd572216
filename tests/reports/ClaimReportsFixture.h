#pragma once

#include "platform/db/DBFormat.h"
#include "platform/sys/Clock.h"
#include "platform/ui/testing/QtTestApplication.h"
#include "platform/ui/testing/ScriptedUi.h"
#include "tests/fixtures/ProgramFolders.h"

#include <QDateTime>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

// The data module started in temporary folders, under a clock fixed at
// Now and the regional settings of a US desktop.
class TClaimReportsTest : public ::testing::Test, protected TProgramFolders {
protected:
    void SetUp() override;
    void TearDown() override;

    // A claim row; values as QVariant (a double is a date-and-time value).
    void AddClaim(const QString& DatabaseName, int ClaimId, const QVariantMap& Values = {});
    void AddActivity(const QString& DatabaseName, int ClaimId, int ActivityId, double At,
                     const QString& Text);
    // Many rows at once through one transaction of raw SQL.
    void Exec(const QString& DatabaseName, const QStringList& Statements);
    QString DbFile(const QString& DatabaseName) const { return Base() + DatabaseName + "/tables.sqlite"; }

    static double At(int Year, int Month, int Day, int Hour = 0, int Minute = 0);

    QDateTime Now{QDate(2026, 6, 15), QTime(10, 30)};
    QStringList DataErrors;
    TFormatSettings SavedSettings;
    std::unique_ptr<TClockOverride> Clock;
};

struct TReportDocument;
class TppReport;

// The pages a report prints, taken by a capture in place of the preview.
TReportDocument Capture(TppReport& Report);
// Every text of a page, one line per item, top to bottom (for messages).
QString Dump(const TReportDocument& Document);
// The texts of all items of a component over the pages, with their page.
QStringList TextsOf(const TReportDocument& Document, const QString& ComponentName);
// Whether any text item of a page reads Text.
bool PageHasText(const TReportDocument& Document, int PageNo, const QString& Text);
