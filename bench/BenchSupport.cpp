#include "bench/BenchSupport.h"

#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "lib/QVAppSes.h"
#include "platform/db/DBSession.h"
#include "platform/ui/Application.h"
#include "workspace/Main.h"

#include <QApplication>
#include <QDir>

namespace Bench {

TProgram::TProgram(int& Argc, char** Argv, TKind Kind, TRegistry Registry) : Base(FDir.path() + '/')
{
    if (Kind == Windows && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (Registry == OwnRegistry)
        qputenv("STORMLEDGER_REGISTRY_DIR", QFile::encodeName(Base + "registry"));
    if (Kind == Windows)
        FApp = std::make_unique<QApplication>(Argc, Argv);
    else
        FApp = std::make_unique<QCoreApplication>(Argc, Argv);
}

TProgram::~TProgram()
{
    Stop();
    FApp.reset();
}

void TProgram::SetNames()
{
    AppRegistry->SetVendorKey("QFLD");
    AppRegistry->SetAppTitle("Stormledger");
    Application().SetTitle("Stormledger");
}

void TProgram::MakeSchema(const QString& Folder)
{
    QDir().mkpath(Folder);
    Start(Folder);
    Stop();
}

void TProgram::Start(const QString& Folder)
{
    TAppSession::ExecutableFolderOverride = Folder;
    InitializeAppSession();
    AppDataModule = std::make_unique<TAppDataModule>();
}

TMainForm& TProgram::ShowMainForm(int Width, int Height, bool AsApplicationMainForm)
{
    FMainForm = std::make_unique<TMainForm>();
    FMainForm->AfterConstruction();
    if (AsApplicationMainForm)
        Application().SetMainForm(FMainForm.get());
    FMainForm->resize(Width, Height);
    FMainForm->show();
    QApplication::processEvents();
    return *FMainForm;
}

void TProgram::Stop()
{
    if (FMainForm && Application().MainForm() == FMainForm.get())
        Application().SetMainForm(nullptr);
    FMainForm.reset();
    AppDataModule.reset();
    Session.Reset();
}

}  // namespace Bench
