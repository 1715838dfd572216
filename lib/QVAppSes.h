#pragma once

#include <QString>

class TDatabase;
class TSession;

// The engine's start-up: the session's network control and private folders
// and each database's folder lie beside the executable unless the machine's
// registry names others (below the application key: "Session" with
// "NetFileDir" and "PrivateDir", "Database\<name>" with "Path"). A missing
// folder is created, one level only.
class TAppSession {
public:
    TAppSession() = delete;

    // The session's start-up handler.
    static void SessionStartup(TSession& Sender);

    // The folder taken as the executable's, with its closing slash; empty
    // means the real one (tests set it).
    static QString ExecutableFolderOverride;
};

// The unit's initialization: installs TAppSession::SessionStartup as the
// start-up handler of the program's session, replacing any other. The
// program calls it once before the first database connects.
void InitializeAppSession();

void ConfigureSession(TSession& Session);
void ConfigureDatabase(TDatabase& Database);
// The registry texts; empty when there is none.
QString GetNetFileDirSetting();
QString GetPrivateDirSetting();
