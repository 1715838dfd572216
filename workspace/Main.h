#pragma once

#include "platform/ui/MDIFrame.h"

#include <QPointer>

class QAction;
class QMenu;
class QStatusBar;
class TImageList;

// The main window: the MDI frame of the organizer and the claim window,
// the application menu, the tool-bar pictures of every form, and the
// "NormalShutdown" flag that brings a repair after an abnormal end.
class TMainForm : public TMDIFrame {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* Parent = nullptr);
    ~TMainForm() override;

    QMenu* FileMenu = nullptr;
    QMenu* OptionsMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    QAction* FileOrganizer = nullptr;
    QAction* FileRepairDatabase = nullptr;
    QAction* FileExit = nullptr;
    QAction* OptionsPreferences = nullptr;
    QAction* OptionsAutoExported = nullptr;
    QAction* About1 = nullptr;
    QStatusBar* AppStatusBar = nullptr;
    TImageList* ToolbarImageList = nullptr;

    bool NormalShutdownFound() const { return FNormalShutdown; }

    // The width the MDI area gives a child's window. At the first call of
    // a window that has no stored placement, the window first grows, as
    // far as its screen allows, to give Wanted.
    int ChildRoom(int Wanted);

    void FileOrganizerClick();
    void FileRepairDatabaseClick();
    void FileExitClick();
    void OptionsPreferencesClick();
    void OptionsAutoExportedClick();
    void About1Click();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;
    void FormClose(TCloseAction& Action) override;
    void FormDestroy();
    bool event(QEvent* Event) override;

    // The rebuild itself; a test replaces it to watch the notice.
    virtual void RunRepair();

private:
    bool FNormalShutdown = false;
    bool FShown = false;
    bool FDestroyed = false;
    bool FPlaced = false;
    bool FRoomAsked = false;
};

// The program's main window (the application's main form).
TMainForm* MainForm();
