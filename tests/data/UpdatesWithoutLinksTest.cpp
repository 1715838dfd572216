#include "AppDataFixture.h"

#include <QDir>
#include <cerrno>
#include <unistd.h>

// On FAT, exFAT and many network shares a file cannot have a second name.
// This program stands for such a file system: its own calls to link() fail
// as they do there.
extern "C" int link(const char*, const char*)
{
    errno = EPERM;
    return -1;
}

TEST_F(TAppDataTest, UpdateFilesArePublishedWhereFilesCannotBeLinked)
{
    TAppDataModule& M = Start();
    AddClaim("Shared", 1, "F1", 0, 2, 0);
    Exec("Shared", "UPDATE Claim SET SendUpdates = TRUE, DirtyInspected = TRUE");
    M.ExportPendingUpdates();
    const QStringList Files = QDir(Base() + "Outbox").entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(Files.size(), 1);
    EXPECT_TRUE(Files[0].startsWith("UPD"));
    EXPECT_FALSE(Value("Shared", "SELECT DirtyInspected FROM Claim").toBool());
    // Nothing stays behind in the staging folder.
    EXPECT_TRUE(QDir(Base() + "Outbox/.pending").entryList(QDir::Files | QDir::Hidden).isEmpty());
}
