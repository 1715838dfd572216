#include "workspace/Main.h"

#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "lib/QVForm.h"
#include "lib/QVShell.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolbarImages.h"
#include "workspace/AppAbout.h"
#include "workspace/Organize.h"
#include "workspace/Preferences.h"
#include "workspace/Repair.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>

namespace {

const QString PlacementKey = QStringLiteral("TMainForm");
const QString NormalShutdownValue = QStringLiteral("NormalShutdown");

QAction* AddItem(QMenu* Menu, const QString& Name, const QString& Caption)
{
    QAction* A = Menu->addAction(Caption);
    A->setObjectName(Name);
    return A;
}

}  // namespace

TMainForm* MainForm()
{
    return qobject_cast<TMainForm*>(Application().MainForm());
}

TMainForm::TMainForm(QWidget* Parent) : TMDIFrame(Parent)
{
    setObjectName(QStringLiteral("MainForm"));
    SetCaption(QStringLiteral("Stormledger"));
    resize(1000, 700);

    ToolbarImageList = CreateToolbarImageList(this);
    ToolbarImageList->setObjectName(QStringLiteral("ToolbarImageList"));

    AppStatusBar = new QStatusBar(this);  // owned by the window
    AppStatusBar->setObjectName(QStringLiteral("AppStatusBar"));
    setStatusBar(AppStatusBar);

    FileMenu = new QMenu(QStringLiteral("&File"), this);
    FileMenu->setObjectName(QStringLiteral("File1"));
    FileOrganizer = AddItem(FileMenu, QStringLiteral("FileOrganizer"), QStringLiteral("&Organizer"));
    FileRepairDatabase
        = AddItem(FileMenu, QStringLiteral("FileRepairDatabase"), QStringLiteral("&Repair Database"));
    FileMenu->addSeparator();
    FileExit = AddItem(FileMenu, QStringLiteral("FileExit"), QStringLiteral("E&xit"));

    OptionsMenu = new QMenu(QStringLiteral("&Options"), this);
    OptionsMenu->setObjectName(QStringLiteral("Options1"));
    OptionsPreferences
        = AddItem(OptionsMenu, QStringLiteral("OptionsPreferences"), QStringLiteral("&Preferences"));
    OptionsAutoExported = AddItem(OptionsMenu, QStringLiteral("OptionsAutoExported"),
                                  QStringLiteral("View Auto Exported Files..."));

    HelpMenu = new QMenu(QStringLiteral("&Help"), this);
    HelpMenu->setObjectName(QStringLiteral("Help1"));
    About1 = AddItem(HelpMenu, QStringLiteral("About1"), QStringLiteral("&About"));

    AddMenu(FileMenu, 0);
    AddMenu(OptionsMenu, 2);
    AddMenu(HelpMenu, 2);

    connect(FileOrganizer, &QAction::triggered, this, GuardedSlot([this] { FileOrganizerClick(); }));
    connect(FileRepairDatabase, &QAction::triggered, this,
            GuardedSlot([this] { FileRepairDatabaseClick(); }));
    connect(FileExit, &QAction::triggered, this, GuardedSlot([this] { FileExitClick(); }));
    connect(OptionsPreferences, &QAction::triggered, this,
            GuardedSlot([this] { OptionsPreferencesClick(); }));
    connect(OptionsAutoExported, &QAction::triggered, this,
            GuardedSlot([this] { OptionsAutoExportedClick(); }));
    connect(About1, &QAction::triggered, this, GuardedSlot([this] { About1Click(); }));
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

bool TMainForm::event(QEvent* Event)
{
    // The status bar has no panels and shows no hints: the hints are the
    // tool tips.
    if (Event->type() == QEvent::StatusTip)
        return true;
    return TMDIFrame::event(Event);
}

void TMainForm::FormCreate()
{
    // The flag comes first: a placement that cannot be read must not cost
    // the repair after an abnormal end.
    Guarded([this] {
        if (!AppRegistry->OpenAppKey(QString(), true, true))
            return;  // nothing read or written; the flag stays false
        TRegKeyCloser Closer(*AppRegistry);
        bool Found = true;
        try {
            if (AppRegistry->ValueExists(NormalShutdownValue))
                Found = AppRegistry->ReadBool(NormalShutdownValue);
        } catch (const std::exception&) {
            Found = true;  // not an integer: as if missing
        }
        FNormalShutdown = Found;
        AppRegistry->WriteBool(NormalShutdownValue, false);
    });
    Guarded([this] {
        FPlaced = FormPlacementStored(PlacementKey);
        RestoreFormPlacement(this, PlacementKey);
    });
}

int TMainForm::ChildRoom(int Wanted)
{
    // The area spans the window: no docks beside it.
    int Room = width() - 2 * MdiArea()->frameWidth();
    const bool First = !FRoomAsked;
    FRoomAsked = true;
    if (!First || FPlaced || Wanted <= Room || windowState() != Qt::WindowNoState)
        return Room;
    QScreen* S = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!S)
        return Room;
    const QRect Avail = S->availableGeometry();
    const int FrameExtra = std::max(0, frameGeometry().width() - width());
    const int Width = std::max(width(), std::min(width() + Wanted - Room, Avail.width() - FrameExtra));
    Room += Width - width();
    resize(Width, height());
    if (x() + Width + FrameExtra > Avail.right() + 1)
        move(std::max(Avail.left(), Avail.right() + 1 - Width - FrameExtra), y());
    return Room;
}

void TMainForm::FormShow()
{
    if (FShown)
        return;
    FShown = true;
    if (!FNormalShutdown)
        FileRepairDatabaseClick();
    FileOrganizerClick();
}

void TMainForm::FormCloseQuery(bool& CanClose)
{
    // Disabled while the estimating program runs.
    CanClose = isEnabled();
}

void TMainForm::FormClose(TCloseAction& Action)
{
    (void)Action;
    QList<QPointer<TForm>> Children;
    for (TForm* Child : MDIChildList())
        Children.append(Child);
    for (const QPointer<TForm>& Child : Children)
        if (Child)
            Child->Close();
}

void TMainForm::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    Guarded([this] { SaveFormPlacement(this, PlacementKey); });
    Guarded([] {
        if (!AppRegistry->OpenAppKey(QString(), true, true))
            return;
        TRegKeyCloser Closer(*AppRegistry);
        AppRegistry->WriteBool(NormalShutdownValue, true);
    });
}

void TMainForm::RunRepair()
{
    AppDataModule->RepairDatabases();
}

void TMainForm::FileRepairDatabaseClick()
{
    if (AppDataModule
        && (AppDataModule->SharedDatabase->DataSetCount() > 0
            || AppDataModule->LocalDatabase->DataSetCount() > 0)) {
        MessageDlg(QStringLiteral("Please close all claims and the organizer before repairing."), mtWarning,
                   {mbOK});
        return;
    }
    TCursorGuard Hourglass(this);
    auto Notice = MakeForm<TRepairForm>(nullptr);
    Notice->Show();
    // The repair blocks the loop: this is the notice's only paint.
    Notice->Repaint();
    RunRepair();
    Notice->Hide();
}

void TMainForm::FileOrganizerClick()
{
    if (auto* Organizer = FindMDIChild<TOrganizerForm>(this)) {
        if (Organizer->WindowState() == wsMinimized)
            Organizer->SetWindowState(wsNormal);
        Organizer->BringToFront();
        return;
    }
    CreateForm<TOrganizerForm>(this);
}

void TMainForm::FileExitClick()
{
    Close();
}

void TMainForm::OptionsPreferencesClick()
{
    auto Form = MakeForm<TPreferencesForm>(this);
    Form->ShowModal();
}

void TMainForm::About1Click()
{
    auto Form = MakeForm<TAboutBox>(this);
    Form->ShowModal();
}

void TMainForm::OptionsAutoExportedClick()
{
    // As the shell call it stands for, its result is not looked at.
    try {
        QVShellExecute(nullptr, AppDataModule->AutoExportPath(), QString(), QStringLiteral("explore"),
                       QString(), QString(), false);
    } catch (const std::exception&) { }
}
