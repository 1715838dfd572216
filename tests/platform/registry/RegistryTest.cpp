#include "QStringPrinter.h"
#include "RegistryTestFolder.h"

#include "platform/registry/FileHive.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QString MessageOf(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const ERegistryException& E) {
        return E.Message();
    }
    return QStringLiteral("(nothing raised)");
}

class RegistryTest : public ::testing::Test {
protected:
    TRegistryTestFolder Folder;
    TRegistry Reg;
};

TEST_F(RegistryTest, OpenKeyCreatesEveryLevelAndPathsAreRootOrRelative)
{
    EXPECT_EQ(Reg.RootKey(), quint32(HKEY_CURRENT_USER));
    EXPECT_FALSE(Reg.KeyIsOpen());
    EXPECT_FALSE(Reg.OpenKey("\\Software\\QFLD\\Stormledger\\", false));
    EXPECT_FALSE(QFile::exists(Folder.UserHive())) << "a failed open creates nothing";

    ASSERT_TRUE(Reg.OpenKey("\\Software\\QFLD\\Stormledger\\", true));
    EXPECT_EQ(Reg.CurrentPath(), "Software\\QFLD\\Stormledger");
    EXPECT_TRUE(QFile::exists(Folder.UserHive()));

    // Relative to the open key.
    ASSERT_TRUE(Reg.OpenKey("WindowStates\\TMainForm", true));
    EXPECT_EQ(Reg.CurrentPath(), "Software\\QFLD\\Stormledger\\WindowStates\\TMainForm");
    // A leading backslash always starts at the root, whatever is open.
    ASSERT_TRUE(Reg.OpenKey("\\software\\qfld", false));
    EXPECT_EQ(Reg.CurrentPath(), "software\\qfld");
    EXPECT_TRUE(Reg.KeyExists("Stormledger\\windowstates"));
    EXPECT_FALSE(Reg.KeyExists("Stormledger\\Nothing"));
    EXPECT_EQ(Reg.GetKeyNames(), QStringList{"Stormledger"});
    Reg.CloseKey();
    EXPECT_FALSE(Reg.KeyIsOpen());
    // With nothing open a relative path starts at the root too.
    EXPECT_TRUE(Reg.KeyExists("Software\\QFLD\\Stormledger\\WindowStates\\TMainForm"));
}

TEST_F(RegistryTest, ValuesAreTypedAndNamedWithoutRegardToCase)
{
    ASSERT_TRUE(Reg.OpenKey("\\Software\\QFLD\\Stormledger", true));
    Reg.WriteString("Header", "Quillmere Field Services");
    Reg.WriteInteger("NormalLeft", -120);
    Reg.WriteBool("NormalShutdown", true);
    Reg.WriteBinaryData("Blob", QByteArray("\0\1\2", 3));
    Reg.WriteString("", "default");

    EXPECT_EQ(Reg.ReadString("HEADER"), "Quillmere Field Services");
    EXPECT_EQ(Reg.ReadInteger("normalleft"), -120);
    EXPECT_TRUE(Reg.ReadBool("NORMALSHUTDOWN"));
    EXPECT_EQ(Reg.ReadBinaryData("blob"), QByteArray("\0\1\2", 3));
    EXPECT_EQ(Reg.ReadString(""), "default");
    EXPECT_EQ(Reg.GetDataType("Header"), TRegDataType::rdString);
    EXPECT_EQ(Reg.GetDataType("NormalLeft"), TRegDataType::rdInteger);
    EXPECT_EQ(Reg.GetDataType("Blob"), TRegDataType::rdBinary);
    EXPECT_EQ(Reg.GetDataSize("Blob"), 3);
    EXPECT_EQ(Reg.GetDataSize("Missing"), -1);

    // A rewrite under another spelling keeps the first one.
    Reg.WriteInteger("NORMALLEFT", 7);
    EXPECT_EQ(Reg.GetValueNames(), (QStringList{"Header", "NormalLeft", "NormalShutdown", "Blob", ""}));
    EXPECT_EQ(Reg.ReadInteger("NormalLeft"), 7);

    // Any non-zero integer reads as true.
    Reg.WriteInteger("Flag", 5);
    EXPECT_TRUE(Reg.ReadBool("Flag"));
    Reg.WriteBool("Flag", false);
    EXPECT_EQ(Reg.ReadInteger("Flag"), 0);
}

TEST_F(RegistryTest, MissingAndMistypedValuesRaiseTheClassLibraryTexts)
{
    ASSERT_TRUE(Reg.OpenKey("\\Software\\QFLD\\Stormledger", true));
    Reg.WriteString("Header", "text");
    Reg.WriteInteger("State", 2);
    Reg.WriteBinaryData("Blob", "xy");

    // A missing string or binary value reads as empty; a missing integer is an error.
    EXPECT_EQ(Reg.ReadString("Missing"), "");
    EXPECT_EQ(Reg.ReadBinaryData("Missing"), QByteArray());
    EXPECT_EQ(MessageOf([&] { Reg.ReadInteger("MinLeft"); }), "Failed to get data for 'MinLeft'");
    EXPECT_EQ(MessageOf([&] { Reg.ReadBool("NormalShutdown"); }), "Failed to get data for 'NormalShutdown'");

    EXPECT_EQ(MessageOf([&] { Reg.ReadString("State"); }), "Invalid data type for 'State'");
    EXPECT_EQ(MessageOf([&] { Reg.ReadString("Blob"); }), "Invalid data type for 'Blob'");
    EXPECT_EQ(MessageOf([&] { Reg.ReadInteger("Header"); }), "Invalid data type for 'Header'");
    EXPECT_EQ(MessageOf([&] { Reg.ReadBool("Blob"); }), "Invalid data type for 'Blob'");
    EXPECT_EQ(MessageOf([&] { Reg.ReadBinaryData("State"); }), "Invalid data type for 'State'");
}

TEST_F(RegistryTest, ValuesOutliveTheObjectInTheHiveFile)
{
    ASSERT_TRUE(Reg.OpenKey("\\Software\\QFLD\\Stormledger", true));
    Reg.WriteString("Text", "a \"quoted\" C:\\path\nnext line");
    Reg.WriteInteger("Number", 0x7fffffff);
    Reg.WriteBinaryData("Blob", QByteArray(200, '\xff'));
    Reg.CloseKey();

    // A hive object of its own reads only what the file holds.
    TFileHive Fresh(Folder.UserHive(), "HKEY_CURRENT_USER", true);
    const auto* Key = Fresh.Find({"SOFTWARE", "qfld", "Stormledger"});
    ASSERT_NE(Key, nullptr);
    EXPECT_EQ(Key->FindValue("text")->Text, "a \"quoted\" C:\\path\nnext line");
    EXPECT_EQ(Key->FindValue("Number")->Number, 0x7fffffffu);
    EXPECT_EQ(Key->FindValue("Blob")->Data, QByteArray(200, '\xff'));

    // The file is written through a temporary file that is gone afterwards.
    EXPECT_EQ(QDir(Folder.Path()).entryList(QDir::Files), QStringList{"HKEY_CURRENT_USER.reg"});

    // A change made to the file by someone else is seen at the next read.
    QByteArray Text = TRegistryTestFolder::ReadFile(Folder.UserHive());
    Text.replace("dword:7fffffff", "dword:0000002a");
    TRegistryTestFolder::WriteFile(Folder.UserHive(), Text);
    ASSERT_TRUE(Reg.OpenKey("\\Software\\QFLD\\Stormledger", false));
    EXPECT_EQ(Reg.ReadInteger("Number"), 42);
}

TEST_F(RegistryTest, DeletingKeysAndValues)
{
    ASSERT_TRUE(Reg.OpenKey("\\Software\\QFLD\\Stormledger\\WindowStates\\TMainForm", true));
    Reg.WriteInteger("State", 0);
    Reg.WriteInteger("FormLeft", 10);
    EXPECT_TRUE(Reg.DeleteValue("formleft"));
    EXPECT_FALSE(Reg.DeleteValue("FormLeft"));
    EXPECT_FALSE(Reg.ValueExists("FormLeft"));
    EXPECT_TRUE(Reg.ValueExists("STATE"));
    EXPECT_TRUE(Reg.OpenKey("\\Software\\QFLD\\Stormledger", false));
    EXPECT_TRUE(Reg.HasSubKeys());
    EXPECT_TRUE(Reg.DeleteKey("WindowStates"));  // with everything below it
    EXPECT_FALSE(Reg.KeyExists("WindowStates\\TMainForm"));
    EXPECT_FALSE(Reg.DeleteKey("WindowStates"));
    EXPECT_FALSE(Reg.HasSubKeys());
}

TEST_F(RegistryTest, TheLocalMachineHiveIsReadOnly)
{
    TRegistryTestFolder::WriteFile(Folder.MachineHive(),
                                   "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\QFLD\\Stormledger\\Session]\n"
                                   "\"NetFileDir\"=\"/srv/net\"\n\"Count\"=dword:00000003\n");
    const QByteArray Before = TRegistryTestFolder::ReadFile(Folder.MachineHive());
    Reg.SetRootKey(HKEY_LOCAL_MACHINE);

    // Full access is refused like a missing right, existing key or not.
    EXPECT_FALSE(Reg.OpenKey("\\Software\\QFLD\\Stormledger\\Session", false));
    EXPECT_FALSE(Reg.OpenKey("\\Software\\QFLD\\Stormledger\\New", true));
    EXPECT_TRUE(Reg.KeyExists("\\Software\\QFLD\\Stormledger\\Session"));

    ASSERT_TRUE(Reg.OpenKeyReadOnly("\\Software\\QFLD\\Stormledger\\Session"));
    EXPECT_EQ(Reg.ReadString("netfiledir"), "/srv/net");
    EXPECT_EQ(MessageOf([&] { Reg.WriteString("NetFileDir", "/tmp"); }),
              "Failed to set data for 'NetFileDir'");
    EXPECT_FALSE(Reg.DeleteValue("Count"));
    EXPECT_FALSE(Reg.DeleteKey("\\Software\\QFLD"));
    EXPECT_FALSE(Reg.CreateKey("\\Software\\Other"));
    EXPECT_EQ(TRegistryTestFolder::ReadFile(Folder.MachineHive()), Before);

    // The other hive is a file of its own.
    Reg.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_FALSE(Reg.KeyIsOpen());
    EXPECT_FALSE(Reg.KeyExists("\\Software\\QFLD\\Stormledger\\Session"));
}

TEST_F(RegistryTest, ReadAccessCannotWrite)
{
    ASSERT_TRUE(Reg.OpenKey("\\Software\\QFLD", true));
    TRegistry Reader(KEY_READ);
    ASSERT_TRUE(Reader.OpenKey("\\Software\\QFLD", false));
    EXPECT_EQ(MessageOf([&] { Reader.WriteInteger("X", 1); }), "Failed to set data for 'X'");
    EXPECT_FALSE(Reader.OpenKey("\\Software\\QFLD\\Sub", true));
}

TEST_F(RegistryTest, ADamagedHiveIsReportedAndKept)
{
    const QByteArray Damaged
        = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\QFLD\\Stormledger]\n\"Header\"=\"My letterhead\n";
    TRegistryTestFolder::WriteFile(Folder.UserHive(), Damaged);
    const QString Expected
        = QStringLiteral("The registry file '%1' is damaged at line 4.").arg(Folder.UserHive());

    EXPECT_EQ(MessageOf([&] { Reg.OpenKey("\\Software\\QFLD\\Stormledger", true); }), Expected);
    EXPECT_EQ(MessageOf([&] { Reg.OpenKey("\\Software\\Other", true); }), Expected);
    EXPECT_EQ(MessageOf([&] { Reg.KeyExists("\\Software"); }), Expected);
    Reg.CloseKey();
    EXPECT_EQ(MessageOf([&] { Reg.WriteString("X", "y"); }), Expected);
    EXPECT_EQ(TRegistryTestFolder::ReadFile(Folder.UserHive()), Damaged);

    // Once repaired by hand, the hive is read again.
    TRegistryTestFolder::WriteFile(Folder.UserHive(), Damaged + "\"\n");
    ASSERT_TRUE(Reg.OpenKey("\\Software\\QFLD\\Stormledger", false));
    EXPECT_EQ(Reg.ReadString("Header"), "My letterhead\n");
}

TEST_F(RegistryTest, AHiveThatCannotBeStoredRefusesChangesAndKeepsItsState)
{
    ASSERT_TRUE(Reg.OpenKey("\\Software\\QFLD", true));
    Reg.WriteString("Kept", "yes");
    // The hive's folder path runs through a plain file: nothing can be created there.
    const QString Blocker = Folder.Path() + "/blocker";
    TRegistryTestFolder::WriteFile(Blocker, "x");
    qputenv("STORMLEDGER_REGISTRY_DIR", QFile::encodeName(Blocker + "/sub"));
    TRegistry Other;
    EXPECT_FALSE(Other.OpenKey("\\Software\\QFLD", true));
    EXPECT_FALSE(Other.CreateKey("\\Software"));
    EXPECT_EQ(MessageOf([&] { Other.WriteString("X", "y"); }), "Failed to set data for 'X'");
    EXPECT_FALSE(Other.KeyExists("\\Software"));

    qputenv("STORMLEDGER_REGISTRY_DIR", QFile::encodeName(Folder.Path()));
    EXPECT_EQ(Reg.ReadString("Kept"), "yes");
}

TEST_F(RegistryTest, KeyNamesThatAFileCannotHoldAreRefused)
{
    EXPECT_FALSE(Reg.OpenKey("\\Software\\Bad\nName", true));
    EXPECT_FALSE(Reg.KeyExists("\\Software"));
}

TEST_F(RegistryTest, TheClassesRootNamesTheFileTypeOfAnExtension)
{
    TRegistry Classes(KEY_READ);
    Classes.SetRootKey(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(Classes.KeyExists(".pdf"));
    ASSERT_TRUE(Classes.OpenKey(".PDF", false));
    EXPECT_EQ(Classes.ReadString(""), "application/pdf");
    Classes.CloseKey();
    EXPECT_FALSE(Classes.KeyExists(".nosuchextension"));
    EXPECT_FALSE(Classes.OpenKey(".", false));
    TRegistry Writer;
    Writer.SetRootKey(HKEY_CLASSES_ROOT);
    EXPECT_FALSE(Writer.OpenKey(".pdf", false));
}

TEST_F(RegistryTest, AHiveFileThatCannotBeReadOpensNoKeyAndIsNeverReplaced)
{
    const QByteArray Machine
        = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\QFLD\\Stormledger\\Session]\n\"NetFileDir\"=\"/srv\"\n";
    struct TCase {
        const char* What;
        bool Unreadable;  // a file without read permission; else a folder in its place
    };
    std::vector<TCase> Cases{{"a folder in the file's place", false}};
    if (::geteuid() != 0)  // the superuser reads every file
        Cases.push_back({"a file the user may not read", true});
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        TRegistryTestFolder Own;
        for (const QString& File : {Own.MachineHive(), Own.UserHive()}) {
            if (C.Unreadable) {
                TRegistryTestFolder::WriteFile(File, Machine);
                ASSERT_EQ(::chmod(QFile::encodeName(File).constData(), 0), 0);
            } else {
                ASSERT_TRUE(QDir().mkdir(File));
            }
        }
        TRegistry Reader(KEY_READ);
        Reader.SetRootKey(HKEY_LOCAL_MACHINE);
        EXPECT_EQ(MessageOf([&] {
                      EXPECT_FALSE(Reader.OpenKey("\\Software\\QFLD\\Stormledger\\Session", false));
                      EXPECT_FALSE(Reader.KeyExists("\\Software"));
                  }),
                  "(nothing raised)");

        TRegistry User;
        EXPECT_EQ(MessageOf([&] {
                      EXPECT_FALSE(User.OpenKey("\\Software\\QFLD\\Stormledger", false));
                      EXPECT_FALSE(User.OpenKey("\\Software\\QFLD\\Stormledger", true));
                  }),
                  "(nothing raised)");
        EXPECT_EQ(MessageOf([&] { User.WriteString("X", "y"); }), "Failed to set data for 'X'");
        if (C.Unreadable) {
            ::chmod(QFile::encodeName(Own.UserHive()).constData(), 0600);
            EXPECT_EQ(TRegistryTestFolder::ReadFile(Own.UserHive()), Machine);
        } else {
            EXPECT_TRUE(QFileInfo(Own.UserHive()).isDir());
        }
    }
}

}  // namespace
