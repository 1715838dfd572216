#include "lib/QVAppSes.h"

#include "lib/QVAppReg.h"
#include "platform/db/DBDatabase.h"
#include "platform/db/DBError.h"
#include "platform/db/DBSession.h"
#include "platform/registry/RegHive.h"
#include "platform/registry/RegistryError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class QVAppSesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Registry.isValid() && Exe.isValid() && Elsewhere.isValid());
        qputenv("STORMLEDGER_REGISTRY_DIR", QFile::encodeName(Registry.path()));
        AppRegistry->SetVendorKey("QFLD");
        AppRegistry->SetAppTitle("Stormledger");
        TAppSession::ExecutableFolderOverride = Exe.path() + "/";
        Session.Reset();
        Session.OnStartup = [](TSession&) { FAIL() << "the handler installed before is still there"; };
        InitializeAppSession();
        // Created in this order, as the data module does.
        Local = std::make_unique<TDatabase>("Local");
        Shared = std::make_unique<TDatabase>("Shared");
    }
    void TearDown() override
    {
        Local.reset();
        Shared.reset();
        Session.Reset();
        TAppSession::ExecutableFolderOverride.clear();
        qunsetenv("STORMLEDGER_REGISTRY_DIR");
    }

    // Writes a hive file below the application key: Keys maps a sub-key to its value lines.
    void WriteHive(quint32 Root, const QList<std::pair<QString, QString>>& Keys)
    {
        QByteArray Text = "REGEDIT4\n\n";
        for (const auto& [Key, Values] : Keys)
            Text += ("[" + RootKeyName(Root) + "\\Software\\QFLD\\Stormledger\\" + Key + "]\n" + Values
                     + "\n\n")
                        .toUtf8();
        QFile File(HiveFileName(Root));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(Text);
    }
    QString ExePath(const QString& Name) const { return QDir(Exe.path()).filePath(Name); }

    QTemporaryDir Registry, Exe, Elsewhere;
    std::unique_ptr<TDatabase> Local, Shared;
};

TEST_F(QVAppSesTest, WithoutSettingsEveryFolderLiesBesideTheExecutable)
{
    Shared->Open();
    EXPECT_EQ(Session.NetFileDir(), ExePath("NetDir"));
    EXPECT_EQ(Session.PrivateDir(), ExePath("Private"));
    EXPECT_EQ(Local->ParamValue("Path"), ExePath("Local"));
    EXPECT_EQ(Shared->ParamValue("Path"), ExePath("Shared"));
    for (const char* Folder : {"NetDir", "Private", "Local", "Shared"})
        EXPECT_TRUE(QDir(ExePath(Folder)).exists()) << Folder;
    EXPECT_TRUE(QFile::exists(ExePath("Shared/tables.sqlite")));
    Local->Open();
    EXPECT_TRUE(QFile::exists(ExePath("Local/tables.sqlite")));
}

TEST_F(QVAppSesTest, MachineSettingsMoveTheFoldersTheyName)
{
    const QString Claims = QDir(Elsewhere.path()).filePath("Claims");
    const QString Private = QDir(Elsewhere.path()).filePath("MyPrivate");
    WriteHive(HKEY_LOCAL_MACHINE,
              {{"Session", "\"PrivateDir\"=\"" + Private + "\"\n\"NetFileDir\"=\"\""},
               {"Database\\Shared", "\"Path\"=\"" + Claims + "\""}});
    // The same values for the current user have no effect.
    WriteHive(
        HKEY_CURRENT_USER,
        {{"Session", "\"NetFileDir\"=\"/nowhere/net\""}, {"Database\\Local", "\"Path\"=\"/nowhere/local\""}});
    Local->Params() << "path=/from/design";
    Shared->Open();

    EXPECT_EQ(Session.NetFileDir(), ExePath("NetDir"));  // an empty text counts as absent
    EXPECT_EQ(Session.PrivateDir(), Private);
    EXPECT_EQ(Shared->ParamValue("Path"), Claims);
    EXPECT_EQ(Local->Params().filter("path=", Qt::CaseInsensitive).size(), 1);  // replaced, not added
    EXPECT_EQ(Local->ParamValue("Path"), ExePath("Local"));
    EXPECT_TRUE(QDir(Private).exists());
    EXPECT_TRUE(QFile::exists(Claims + "/tables.sqlite"));
    EXPECT_FALSE(QDir(ExePath("Shared")).exists());
    EXPECT_FALSE(QDir(ExePath("Private")).exists());
}

TEST_F(QVAppSesTest, AFolderThatCannotBeMadeIsPassedOverUntilTheEngineNeedsIt)
{
    const QString Deep = QDir(Elsewhere.path()).filePath("missing/Claims");
    WriteHive(HKEY_LOCAL_MACHINE,
              {{"Database\\Shared", "\"Path\"=\"" + Deep + "\""}, {"Database\\Local", "\"Path\"=\"\""}});
    EXPECT_THROW(Shared->Open(), EDBEngineError);
    EXPECT_FALSE(QDir(Elsewhere.path()).exists("missing"));
    // An empty path takes the parameter away and makes no folder.
    EXPECT_EQ(Local->ParamValue("Path"), "");
    EXPECT_FALSE(QDir(ExePath("Local")).exists());
    EXPECT_TRUE(QDir(ExePath("NetDir")).exists());
}

TEST_F(QVAppSesTest, AValueThatIsNoStringFailsTheConnection)
{
    WriteHive(HKEY_LOCAL_MACHINE, {{"Session", "\"NetFileDir\"=dword:00000003"}});
    try {
        Shared->Open();
        FAIL() << "no error";
    } catch (const ERegistryException& E) {
        EXPECT_EQ(E.Message(), "Invalid data type for 'NetFileDir'");
    }
    EXPECT_FALSE(Shared->Connected());
    EXPECT_FALSE(AppRegistry->KeyIsOpen());
    EXPECT_EQ(Session.NetFileDir(), ExePath("NetDir"));  // set before the read failed
    EXPECT_FALSE(QDir(ExePath("Shared")).exists());
}

}  // namespace
