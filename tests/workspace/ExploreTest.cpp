#include "WorkspaceFixture.h"

#include "tests/fixtures/ShellDesktop.h"
#include "data/AppData.h"

#include <QDir>

namespace {

class ExploreTest : public TWorkspaceTest { };

}  // namespace

TEST_F(ExploreTest, ViewAutoExportedFilesOpensTheFolderAlsoWhenEmpty)
{
    TShellDesktop Desk;
    const QString Files = Desk.Recorder("files");
    Desk.App("files.desktop", QStringLiteral("\"%1\" %f").arg(Files), "inode/directory");
    Desk.Defaults("config", {{"inode/directory", "files.desktop"}});
    StartData();
    ASSERT_TRUE(QDir(AppDataModule->AutoExportPath()).isEmpty());
    TTestMainForm& M = StartMain();
    EXPECT_EQ(M.OptionsAutoExported->text(), "View Auto Exported Files...");
    M.OptionsAutoExported->trigger();
    ASSERT_TRUE(Desk.WaitDone("files"));
    const QStringList Args = Desk.Arguments("files");
    ASSERT_FALSE(Args.isEmpty());
    EXPECT_EQ(QDir(Args.last()).canonicalPath(), QDir(Base() + "AutoExport").canonicalPath());
}

TEST_F(ExploreTest, NoFileExplorerIsNoError)
{
    TShellDesktop Desk;  // a desktop without any application for folders
    StartData();
    TTestMainForm& M = StartMain();
    TExpectedPrompts NoPrompts;
    M.OptionsAutoExported->trigger();
}
