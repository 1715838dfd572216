#include "lib/QVAppSes.h"

#include "lib/QVAppReg.h"
#include "platform/db/DBDatabase.h"
#include "platform/db/DBSession.h"
#include "platform/sys/SysFiles.h"

QString TAppSession::ExecutableFolderOverride;

namespace {

QString AppFolder()
{
    if (!TAppSession::ExecutableFolderOverride.isEmpty())
        return IncludeTrailingSlash(TAppSession::ExecutableFolderOverride);
    return ExecutableFolder();
}

// A folder that cannot be made is passed over: the engine fails on its own
// when it needs it.
void ForceFolder(const QString& Folder)
{
    if (!Folder.isEmpty() && !DirectoryExists(Folder))
        SysCreateDir(Folder);  // one level: a missing parent is not made
}

// A string of the machine's hive below the application key; empty when the
// key or the value is missing. A value of another type raises.
QString MachineSetting(const QString& Key, const QString& Name)
{
    QString Result;
    if (!AppRegistry->OpenAppKey(Key, false, false))
        return Result;
    TRegKeyCloser Closer(*AppRegistry);
    if (AppRegistry->ValueExists(Name))
        Result = AppRegistry->ReadString(Name);
    return Result;
}

}  // namespace

void TAppSession::SessionStartup(TSession& Sender)
{
    ConfigureSession(Sender);
}

void InitializeAppSession()
{
    Session.OnStartup = &TAppSession::SessionStartup;
}

QString GetNetFileDirSetting()
{
    return MachineSetting("Session", "NetFileDir");
}

QString GetPrivateDirSetting()
{
    return MachineSetting("Session", "PrivateDir");
}

void ConfigureSession(TSession& Session)
{
    Session.SetNetFileDir(AppFolder() + "NetDir");
    const QString NetFileDir = GetNetFileDirSetting();
    if (!NetFileDir.isEmpty())
        Session.SetNetFileDir(NetFileDir);
    ForceFolder(Session.NetFileDir());

    Session.SetPrivateDir(AppFolder() + "Private");
    const QString PrivateDir = GetPrivateDirSetting();
    if (!PrivateDir.isEmpty())
        Session.SetPrivateDir(PrivateDir);
    ForceFolder(Session.PrivateDir());

    for (int I = 0; I < Session.DatabaseCount(); ++I)
        ConfigureDatabase(*Session.Databases(I));
}

void ConfigureDatabase(TDatabase& Database)
{
    // Not connected yet: the parameters apply to the connection that follows.
    Database.Close();
    Database.SetParamValue("Path", AppFolder() + Database.DatabaseName());
    if (AppRegistry->OpenAppKey("Database\\" + Database.DatabaseName(), false, false)) {
        TRegKeyCloser Closer(*AppRegistry);
        if (AppRegistry->ValueExists("Path"))
            Database.SetParamValue("Path", AppRegistry->ReadString("Path"));  // an empty text removes it
    }
    ForceFolder(Database.ParamValue("Path"));
}
