#include "WorkspaceFixture.h"

#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "lib/QVForm.h"
#include "lib/QVShell.h"
#include "platform/sys/SysFiles.h"
#include "platform/ui/Application.h"
#include "workspace/Organize.h"
#include "workspace/Program.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <cstdlib>

namespace {

const char HoldEnv[] = "STORMLEDGER_TEST_HOLD_READY";

// Another copy of this very executable holding the single-instance lock.
class THolder {
public:
    explicit THolder(const QString& ReadyFile)
    {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(HoldEnv, ReadyFile);
        FProcess.setProcessEnvironment(Env);
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FProcess.start(ExecutablePath(), {});
        FProcess.waitForStarted();
        for (int I = 0; I < 500 && !QFile::exists(ReadyFile); ++I)
            QThread::msleep(10);
    }
    ~THolder() { Kill(); }
    void Kill()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished(5000);
        }
    }
    bool Running() const { return FProcess.state() == QProcess::Running; }

private:
    QProcess FProcess;
};

class ProgramTest : public TWorkspaceTest { };

// The holder process: this very executable started again with HoldEnv set
// takes the lock before any test is listed, says so, and waits to be killed.
const bool HolderRan = [] {
    const QString Ready = qEnvironmentVariable(HoldEnv);
    if (Ready.isEmpty())
        return false;
    if (!QVMutex(ExecutablePath()))
        std::_Exit(2);
    QFile F(Ready);
    if (!F.open(QIODevice::WriteOnly))
        std::_Exit(3);
    F.close();
    QThread::sleep(60);
    std::_Exit(0);
}();

char ArgName[] = "stormledger";
char* Args[] = {ArgName, nullptr};

}  // namespace

// One case for both: the lock is named after this executable's path, so
// two cases of it running side by side would meet each other's holder.
TEST_F(ProgramTest, SingleInstanceAcrossProcesses)
{
    SCOPED_TRACE("a copy from the same path runs: turned away without side effects");
    THolder Holder(Base() + "ready");
    ASSERT_TRUE(Holder.Running());
    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtWarning, "Stormledger is already running.", {mbOK}, mrOk);
        EXPECT_EQ(RunProgram(1, Args), 0);
    }
    EXPECT_EQ(Application().MainForm(), nullptr);
    EXPECT_EQ(AppDataModule, nullptr) << "no data module, no window";
    EXPECT_TRUE(QDir(RegDir.path()).entryList(QDir::Files).isEmpty()) << "the registry is not touched";
    EXPECT_FALSE(QDir(Base() + "Shared").exists());
    Holder.Kill();

    SCOPED_TRACE("the holder was killed: the program runs and ends normally");
    QFile::remove(Base() + "ready");
    {
        THolder Second(Base() + "ready");
        ASSERT_TRUE(Second.Running());
        Second.Kill();
    }
    bool SawOrganizer = false;
    QString Title;
    auto* Poll = new QTimer(qApp);  // owned by the application
    QObject::connect(Poll, &QTimer::timeout, Poll, [&, Poll] {
        auto* M = MainForm();
        if (!M || !M->isVisible())
            return;
        Poll->stop();
        Poll->deleteLater();
        SawOrganizer = FindMDIChild<TOrganizerForm>(M) != nullptr;
        Title = Application().Title();
        M->FileExit->trigger();
    });
    Poll->start(20);
    {
        TExpectedPrompts NoPrompts;
        EXPECT_EQ(RunProgram(1, Args), 0);
    }
    EXPECT_TRUE(SawOrganizer);
    EXPECT_EQ(Title, "Stormledger");
    EXPECT_EQ(AppDataModule, nullptr);
    EXPECT_TRUE(QFileInfo(Base() + "Outbox").isDir());
    EXPECT_TRUE(QFileInfo(Base() + "AutoExport").isDir());
    EXPECT_TRUE(QFile::exists(Base() + "Shared/tables.sqlite"));
    EXPECT_EQ(NormalShutdownValue(), 1);
    EXPECT_TRUE(AppRegistry->GetAppKey().contains("QFLD\\Stormledger"));
}
