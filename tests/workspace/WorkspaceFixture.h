#pragma once

#include "platform/sys/Clock.h"
#include "platform/ui/testing/QtTestApplication.h"
#include "platform/ui/testing/ScriptedUi.h"
#include "tests/fixtures/ProgramFolders.h"
#include "workspace/Main.h"

#include <QDateTime>
#include <QList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <functional>
#include <memory>

class TOrganizerForm;

// A main window that records the repairs instead of rebuilding (unless
// RealRepair is set), and what was on screen when each one ran.
class TTestMainForm : public TMainForm {
public:
    int Repairs = 0;
    bool NoticeShownAtRepair = false;
    QString NoticeCaption, NoticeText;
    bool NoticeCanBeClosed = true;
    bool NoticeExposedAtRepair = false;
    int NoticeTextPixelsAtRepair = 0;  // dark pixels of its text on screen
    bool OrganizerAtRepair = false;
    bool RealRepair = false;
    std::function<void()> OnRepair;

protected:
    void RunRepair() override;
};

// The program's folders and registry in temporary folders, the vendor key
// and title set as the main block sets them, the data module started there.
class TWorkspaceTest : public ::testing::Test, protected TProgramFolders {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    void StartData();
    void StopData();
    // The main window made and shown as the main block does.
    TTestMainForm& StartMain();
    void DestroyMain();
    TOrganizerForm* Organizer() const;

    // A claim row of "Shared"; dates as day numbers or QDateTime.
    void AddClaim(int ClaimId, const QVariantMap& Values = {});
    int SharedClaimCount();

    // "NormalShutdown" below the application key, written raw.
    void WriteNormalShutdownInteger(int Value);
    void WriteNormalShutdownString(const QString& Value);
    // The value as an integer; -1 when missing.
    int NormalShutdownValue();
    // "LastDir" below the application's key Key, the folder a dialog last
    // chose; "<no key>" when the key is missing.
    static QString LastDir(const QString& Key);

    QStringList DataErrors;
    std::unique_ptr<TTestMainForm> Main;
};

// An organizer test: the clock held at Today 10:30 and the data started
// after a normal shutdown.
class TOrganizerTest : public TWorkspaceTest {
protected:
    static inline const QDate Today{2026, 6, 15};

    void SetUp() override;
    void TearDown() override;

    // The main window started, and its organizer.
    TOrganizerForm& Open();
    // Adds the claims to the grid's selection.
    static void Select(TOrganizerForm& O, const QList<int>& ClaimIds);
    // Picks the view as a user does.
    static void SelectView(TOrganizerForm& O, int View);

    std::unique_ptr<TClockOverride> Clock;
};

// The day number of a moment (local time).
double DayValue(const QDate& Date, int Hour = 0);

// A file's bytes; "<missing>" when it cannot be read.
QByteArray FileBytes(const QString& File);
// Writes Data as the whole of File.
void PutFile(const QString& File, const QByteArray& Data);
