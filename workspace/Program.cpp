#include "workspace/Program.h"

#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "lib/QVAppSes.h"
#include "lib/QVShell.h"
#include "platform/sys/SysFiles.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageDlg.h"
#include "workspace/Main.h"
#include "workspace/ProgramIcon.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {
const QString AppTitle = QStringLiteral("Stormledger");
}

namespace {

// For a person checking the look (tests/screenshot.sh): with
// STORMLEDGER_SCREENSHOT set to a file name, the main window is saved there
// as a picture once it has settled, and the program then ends normally.
void ScheduleScreenshot(TMainForm& Main)
{
    const QString File = qEnvironmentVariable("STORMLEDGER_SCREENSHOT");
    if (File.isEmpty())
        return;
    QTimer::singleShot(1500, &Main, GuardedSlot([&Main, File] {
                           if (!Main.grab().save(File, "PNG"))
                               std::fprintf(stderr, "Cannot save the screenshot %s\n", qPrintable(File));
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
