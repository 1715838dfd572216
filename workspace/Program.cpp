#include "workspace/Program.h"

#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "lib/QVAppSes.h"
#include "lib/QVShell.h"
#include "platform/sys/SysFiles.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageDlg.h"
#include "lib/QVForm.h"
#include "platform/db/DBTable.h"
#include "platform/ui/Action.h"
#include "workspace/Claim.h"
#include "workspace/Main.h"
#include "workspace/Organize.h"
#include "workspace/ProgramIcon.h"

#include <QApplication>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {
const QString AppTitle = QStringLiteral("Stormledger");
}

namespace {

void SavePicture(QWidget& Window, const QString& File)
{
    if (!Window.grab().save(File, "PNG"))
        std::fprintf(stderr, "Cannot save the screenshot %s\n", qPrintable(File));
}

// With STORMLEDGER_SCREENSHOT_CLAIM set to a claim id as well, that claim is
// opened as the organizer's Edit opens it, and every page of the claim window
// that shows is saved beside the picture, named by its place and caption.
void SaveClaimPages(TMainForm& Main, const QString& File)
{
    bool Ok = false;
    const int ClaimId = qEnvironmentVariable("STORMLEDGER_SCREENSHOT_CLAIM").toInt(&Ok);
    auto* Organizer = FindMDIChild<TOrganizerForm>(&Main);
    if (!Ok || !Organizer)
        return;
    if (!Organizer->ClaimTable->Locate(QStringLiteral("ClaimId"), ClaimId)) {
        std::fprintf(stderr, "No claim %d to take pictures of\n", ClaimId);
        return;
    }
    Organizer->ClaimOpenAction->Update();
    Organizer->ClaimOpenAction->Execute();
    auto* Claim = FindMDIChild<TClaimForm>(&Main);
    if (!Claim)
        return;
    Claim->SetWindowState(wsMaximized);
    const QString Stem = File.endsWith(QStringLiteral(".png")) ? File.chopped(4) : File;
    int Number = 0;
    for (int I = 0; I < Claim->PageControl->count(); ++I) {
        if (!Claim->PageControl->isTabVisible(I))
            continue;
        Claim->PageControl->setCurrentIndex(I);
        QApplication::processEvents();
        const QString Caption = Claim->PageControl->tabText(I).remove(QLatin1Char(' '));
        SavePicture(Main,
                    QStringLiteral("%1-claim-%2-%3.png")
                        .arg(Stem)
                        .arg(++Number, 2, 10, QLatin1Char('0'))
                        .arg(Caption));
    }
}

// For a person checking the look (tests/screenshot.sh): with
// STORMLEDGER_SCREENSHOT set to a file name, the main window is saved there
// as a picture once it has settled, and the program then ends normally.
void ScheduleScreenshot(TMainForm& Main)
{
    const QString File = qEnvironmentVariable("STORMLEDGER_SCREENSHOT");
    if (File.isEmpty())
        return;
    QTimer::singleShot(1500, &Main, GuardedSlot([&Main, File] {
                           SavePicture(Main, File);
                           SaveClaimPages(Main, File);
                           Main.Close();
                       }));
}

}  // namespace

bool TakeSingleInstance()
{
    // Held until the process ends; the kernel lets go of it however we end.
    if (QVMutex(ExecutablePath()))
        return true;
    MessageDlg(QStringLiteral("Stormledger is already running."), mtWarning, {mbOK});
    return false;
}

int RunProgram(int argc, char* argv[])
{
    std::unique_ptr<QApplication> OwnApp;
    if (!QCoreApplication::instance())
        OwnApp = std::make_unique<QApplication>(argc, argv);

    try {
        if (!TakeSingleInstance())
            return 0;
    } catch (...) {
        Application().HandleException(std::current_exception());
        return 1;
    }

    // The application key is made of these two; the engine start-up reads
    // its per-machine folders below it, so they come before the data module.
    AppRegistry->SetVendorKey(QStringLiteral("QFLD"));
    AppRegistry->SetAppTitle(AppTitle);
    Application().SetTitle(AppTitle);
    QApplication::setApplicationName(AppTitle);
    QApplication::setWindowIcon(ProgramIcon());

    InitializeAppSession();
    int Result = 0;
    {
        AppDataErrorHandler = [](const QString& Message) {
            try {
                Application().ShowException(Message);
            } catch (...) { }
        };
        AppDataModule = std::make_unique<TAppDataModule>();
        {
            auto Main = std::make_unique<TMainForm>();
            Main->AfterConstruction();
            Application().SetMainForm(Main.get());
            Main->show();
            ScheduleScreenshot(*Main);
            Result = Application().Run();
            Application().SetMainForm(nullptr);
        }
        AppDataModule.reset();
    }
    return Result;
}
