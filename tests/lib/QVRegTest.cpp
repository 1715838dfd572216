#include "QVRegTestFolder.h"

#include "lib/QVReg.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(QVReg, TheApplicationKeyTakesEachLevelOnlyWhenSet)
{
    struct TCase {
        QString Vendor, Group, Title, VendorKey, GroupKey, AppKey;
    };
    const TCase Cases[] = {
        {"QFLD", "", "Stormledger", "\\Software\\QFLD\\", "\\Software\\QFLD\\",
         "\\Software\\QFLD\\Stormledger\\"},
        {"", "", "", "\\Software\\", "\\Software\\", "\\Software\\"},
        {"QFLD", "Tools", "Stormledger", "\\Software\\QFLD\\", "\\Software\\QFLD\\Tools\\",
         "\\Software\\QFLD\\Tools\\Stormledger\\"},
        {"", "Tools", "", "\\Software\\", "\\Software\\Tools\\", "\\Software\\Tools\\"},
        {"QFLD", "", "", "\\Software\\QFLD\\", "\\Software\\QFLD\\", "\\Software\\QFLD\\"},
    };
    for (const auto& C : Cases) {
        TAppRegistry Reg;
        Reg.SetVendorKey(C.Vendor);
        Reg.SetGroupKey(C.Group);
        Reg.SetAppTitle(C.Title);
        EXPECT_EQ(Reg.GetVendorKey(), C.VendorKey);
        EXPECT_EQ(Reg.GetGroupKey(), C.GroupKey);
        EXPECT_EQ(Reg.GetAppName(), C.Title);
        EXPECT_EQ(Reg.GetAppKey(), C.AppKey);
    }
}

class QVRegTest : public ::testing::Test {
protected:
    QVRegTest()
    {
        Reg.SetVendorKey("QFLD");
        Reg.SetAppTitle("Stormledger");
    }
    TQVRegTestFolder Folder;
    TAppRegistry Reg;
};

TEST_F(QVRegTest, OpenAppKeyInTheUserHive)
{
    EXPECT_EQ(Reg.RootKey(), quint32(HKEY_CURRENT_USER));
    EXPECT_FALSE(Reg.KeyIsOpen());

    // Missing and not to be created: false, and nothing is made.
    EXPECT_FALSE(Reg.OpenAppKey("", false, true));
    EXPECT_FALSE(Reg.KeyIsOpen());
    EXPECT_TRUE(QDir(Folder.Path()).isEmpty());

    ASSERT_TRUE(Reg.OpenAppKey("", true, true));
    EXPECT_EQ(Reg.CurrentPath(), "Software\\QFLD\\Stormledger");
    Reg.WriteBool("NormalShutdown", false);
    Reg.CloseKey();

    // A sub key, and the application key taken from the root whatever is open.
    ASSERT_TRUE(Reg.OpenAppKey("WindowStates\\TMainForm", true, true));
    ASSERT_TRUE(Reg.OpenAppKey("WindowStates\\TMainForm", false, true));
    EXPECT_EQ(Reg.CurrentPath(), "Software\\QFLD\\Stormledger\\WindowStates\\TMainForm");
    ASSERT_TRUE(Reg.OpenAppKey("", false, true));
    EXPECT_FALSE(Reg.ReadBool("NormalShutdown"));
    Reg.CloseKey();

    EXPECT_TRUE(Folder.UserHiveText().contains(
        "[HKEY_CURRENT_USER\\Software\\QFLD\\Stormledger\\WindowStates\\TMainForm]"));
}

TEST_F(QVRegTest, OpenAppKeyReadsTheMachineHiveAndNeverWritesIt)
{
    Folder.WriteMachineHive("[HKEY_LOCAL_MACHINE\\Software\\QFLD\\Stormledger\\Session]\n"
                            "\"NetFileDir\"=\"/srv/stormledger/net\"\n"
                            "[HKEY_LOCAL_MACHINE\\Software\\QFLD\\Stormledger\\Database\\Shared]\n"
                            "\"Path\"=dword:00000001\n");
    ASSERT_TRUE(Reg.OpenAppKey("Session", false, false));
    EXPECT_EQ(Reg.RootKey(), quint32(HKEY_LOCAL_MACHINE));
    EXPECT_TRUE(Reg.ValueExists("NetFileDir"));
    EXPECT_FALSE(Reg.ValueExists("PrivateDir"));
    EXPECT_EQ(Reg.ReadString("NetFileDir"), "/srv/stormledger/net");
    EXPECT_THROW(Reg.WriteString("NetFileDir", "/tmp"), ERegistryException);
    Reg.CloseKey();

    ASSERT_TRUE(Reg.OpenAppKey("Database\\Shared", false, false));
    try {
        Reg.ReadString("Path");
        ADD_FAILURE() << "a number read as text";
    } catch (const ERegistryException& E) {
        EXPECT_EQ(E.Message(), "Invalid data type for 'Path'");
    }
    Reg.CloseKey();

    EXPECT_FALSE(Reg.OpenAppKey("Database\\Local", false, false));
    EXPECT_FALSE(Reg.OpenAppKey("Session", true, false));
    EXPECT_FALSE(Reg.OpenAppKey("New", true, false));

    // The same key in the user's hive is another key.
    EXPECT_FALSE(Reg.OpenAppKey("Session", false, true));
    ASSERT_TRUE(Reg.OpenAppKey("Session", true, true));
    EXPECT_FALSE(Reg.ValueExists("NetFileDir"));
}

TEST(QVRegFileClass, TheRegisteredTypeOfTheExtension)
{
    struct TCase {
        QString FileName, Class;
    };
    const TCase Cases[] = {
        {"/home/adjuster/report.pdf", "application/pdf"},
        {"PHOTO.JPG", "image/jpeg"},
        {"notes.tar.txt", "text/plain"},
        {"/tmp/file.nosuchextension", ""},
        {"/tmp/no_extension", ""},
        {"/tmp/folder.pdf/no_extension", ""},
        {"", ""},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(GetFileClass(C.FileName), C.Class) << C.FileName.toStdString();
}

}  // namespace
