#pragma once

#include <QString>
#include <QStringList>

// The desktop's default applications (freedesktop.org "mime-apps" and
// "desktop entry" rules): mimeapps.list in $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS,
// $XDG_DATA_HOME/applications and $XDG_DATA_DIRS/applications, desktop
// entries in the applications folders.

struct TDesktopEntry {
    QString Id;  // "org.example.viewer.desktop"
    QString File;  // full path of the entry
    QString Type;
    QString Name;
    QString Icon;
    QString Exec;  // escapes of the entry format undone
    QString TryExec;
    QString Path;  // working folder
    QStringList MimeTypes;
    bool Hidden = false;
    bool Terminal = false;  // runs inside a terminal window
};

// The terminal program that runs an entry with Terminal=true
// ("x-terminal-emulator -e program args"); empty when there is none.
QString TerminalProgram();

// Reads the [Desktop Entry] group of a file. False when it cannot be read or
// has no such group.
bool ReadDesktopEntry(const QString& file, TDesktopEntry& entry);

// The mimeapps.list files in order of precedence (only the ones that exist).
QStringList MimeAppsListFiles();

// The applications folders in order of precedence.
QStringList ApplicationFolders();

// The entry file of a desktop id, from the first folder that has it ("a-b.desktop"
// may also be "a/b.desktop"). Empty when none has it.
QString FindDesktopEntry(const QString& id);

// The MIME type of a file: by its name only (for a name that stands for a type,
// the file need not exist), or by name and content.
QString MimeTypeOfFile(const QString& fileName, bool nameOnly);

// The default application of a MIME type, falling back on its aliases and
// parent types. False when the desktop has none. Entries that are hidden,
// whose TryExec is missing, or that need a terminal when there is none are
// passed over.
bool DefaultApplication(const QString& mimeType, TDesktopEntry& entry);
