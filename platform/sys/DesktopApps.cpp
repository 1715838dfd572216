#include "platform/sys/DesktopApps.h"

#include "platform/sys/Process.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>

namespace {

QString EnvDir(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.startsWith(QLatin1Char('/')) ? value : fallback;
}

QStringList EnvDirs(const char* name, const QString& fallback)
{
    QStringList result;
    const QString value = qEnvironmentVariable(name);
    for (const QString& dir : (value.isEmpty() ? fallback : value).split(QLatin1Char(':')))
        if (dir.startsWith(QLatin1Char('/')))
            result.append(dir);
    return result;
}

QString Home()
{
    return QDir::homePath();
}

QString ConfigHome()
{
    return EnvDir("XDG_CONFIG_HOME", Home() + QStringLiteral("/.config"));
}

QStringList ConfigDirs()
{
    return EnvDirs("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
}

QString DataHome()
{
    return EnvDir("XDG_DATA_HOME", Home() + QStringLiteral("/.local/share"));
}

QStringList DataDirs()
{
    return EnvDirs("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
}

// Undoes the escapes of the entry format: \s \n \t \r \\ (a ";" escape
// belongs to lists and is handled there).
QString Unescape(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 >= value.size()) {
            out.append(value[i]);
            continue;
        }
        const QChar c = value[++i];
        switch (c.unicode()) {
        case 's': out.append(QLatin1Char(' ')); break;
        case 'n': out.append(QLatin1Char('\n')); break;
        case 't': out.append(QLatin1Char('\t')); break;
        case 'r': out.append(QLatin1Char('\r')); break;
        case '\\': out.append(QLatin1Char('\\')); break;
        default: out.append(QLatin1Char('\\')).append(c); break;
        }
    }
    return out;
}

QStringList SplitList(const QString& value)
{
    QStringList result;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size() && value[i + 1] == QLatin1Char(';')) {
            current.append(QLatin1Char(';'));
            ++i;
        } else if (value[i] == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                result.append(current.trimmed());
            current.clear();
        } else {
            current.append(value[i]);
        }
    }
    if (!current.trimmed().isEmpty())
        result.append(current.trimmed());
    return result;
}

using TGroups = QHash<QString, QHash<QString, QString>>;

// A key file: [Group] lines and Key=Value lines; comments start with #.
bool ReadKeyFile(const QString& file, TGroups& groups)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString group;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || group.isEmpty())
            continue;
        const QString key = line.left(eq).trimmed();
        if (!groups[group].contains(key))  // the first of a repeated key holds
            groups[group].insert(key, line.mid(eq + 1).trimmed());
    }
    return true;
}

bool Usable(const TDesktopEntry& e)
{
    if (e.Hidden || e.Exec.isEmpty() || (!e.Type.isEmpty() && e.Type != QLatin1String("Application")))
        return false;
    // A terminal program started without a terminal would sit waiting for
    // input nobody can give it.
    if (e.Terminal && TerminalProgram().isEmpty())
        return false;
    return e.TryExec.isEmpty() || !FindProgram(e.TryExec).isEmpty();
}

bool LoadUsable(const QString& id, TDesktopEntry& entry)
{
    const QString file = FindDesktopEntry(id);
    if (file.isEmpty() || !ReadDesktopEntry(file, entry))
        return false;
    entry.Id = id;
    return Usable(entry);
}

struct TAssociations {
    QStringList Defaults, Added, Removed;
};

QStringList DesktopNames()
{
    QStringList names;
    for (const QString& d :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        names.append(d.toLower());
    return names;
}

// Every desktop entry of the applications folders, first folder first,
// by id within a folder, the first of an id winning.
QList<QPair<QString, QString>> AllEntries()
{
    QList<QPair<QString, QString>> result;
    QSet<QString> seen;
    for (const QString& folder : ApplicationFolders()) {
        QStringList ids;
        QHash<QString, QString> files;
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString id
                = QDir(folder).relativeFilePath(file).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (!files.contains(id)) {
                ids.append(id);
                files.insert(id, file);
            }
        }
        ids.sort();
        for (const QString& id : ids)
            if (!seen.contains(id)) {
                seen.insert(id);
                result.append({id, files.value(id)});
            }
    }
    return result;
}

bool FindFor(const QString& type, TDesktopEntry& entry)
{
    QList<TAssociations> lists;
    for (const QString& file : MimeAppsListFiles()) {
        TGroups groups;
        if (!ReadKeyFile(file, groups))
            continue;
        lists.append({SplitList(groups.value(QStringLiteral("Default Applications")).value(type)),
                      SplitList(groups.value(QStringLiteral("Added Associations")).value(type)),
                      SplitList(groups.value(QStringLiteral("Removed Associations")).value(type))});
    }
    for (const TAssociations& a : lists)
        for (const QString& id : a.Defaults)
            if (LoadUsable(id, entry))
                return true;
    QSet<QString> removed;
    for (const TAssociations& a : lists) {
        for (const QString& id : a.Removed)
            removed.insert(id);
        for (const QString& id : a.Added)
            if (!removed.contains(id) && LoadUsable(id, entry))
                return true;
    }
    for (const auto& [id, file] : AllEntries()) {
        if (removed.contains(id) || !ReadDesktopEntry(file, entry) || !entry.MimeTypes.contains(type))
            continue;
        entry.Id = id;
        if (Usable(entry))
            return true;
    }
    return false;
}

}  // namespace

bool ReadDesktopEntry(const QString& file, TDesktopEntry& entry)
{
    TGroups groups;
    if (!ReadKeyFile(file, groups) || !groups.contains(QStringLiteral("Desktop Entry")))
        return false;
    const auto& g = groups[QStringLiteral("Desktop Entry")];
    entry = TDesktopEntry{};
    entry.File = file;
    entry.Type = Unescape(g.value(QStringLiteral("Type")));
    entry.Name = Unescape(g.value(QStringLiteral("Name")));
    entry.Icon = Unescape(g.value(QStringLiteral("Icon")));
    entry.Exec = Unescape(g.value(QStringLiteral("Exec")));
    entry.TryExec = Unescape(g.value(QStringLiteral("TryExec")));
    entry.Path = Unescape(g.value(QStringLiteral("Path")));
    entry.MimeTypes = SplitList(g.value(QStringLiteral("MimeType")));
    entry.Hidden = g.value(QStringLiteral("Hidden")) == QLatin1String("true");
    entry.Terminal = g.value(QStringLiteral("Terminal")) == QLatin1String("true");
    return true;
}

QString TerminalProgram()
{
    return FindProgram(QStringLiteral("x-terminal-emulator"));
}

QStringList MimeAppsListFiles()
{
    QStringList dirs{ConfigHome()};
    dirs += ConfigDirs();
    dirs.append(DataHome() + QStringLiteral("/applications"));
    for (const QString& d : DataDirs())
        dirs.append(d + QStringLiteral("/applications"));
    const QStringList desktops = DesktopNames();
    QStringList files;
    for (const QString& dir : dirs) {
        QStringList names;
        for (const QString& d : desktops)
            names.append(d + QStringLiteral("-mimeapps.list"));
        names.append(QStringLiteral("mimeapps.list"));
        for (const QString& name : names) {
            const QString file = dir + QLatin1Char('/') + name;
            if (QFileInfo(file).isFile())
                files.append(file);
        }
    }
    return files;
}

QStringList ApplicationFolders()
{
    QStringList folders{DataHome() + QStringLiteral("/applications")};
    for (const QString& d : DataDirs())
        folders.append(d + QStringLiteral("/applications"));
    return folders;
}

QString FindDesktopEntry(const QString& id)
{
    if (!id.endsWith(QLatin1String(".desktop")) || id.contains(QLatin1Char('/'))
        || id.startsWith(QLatin1Char('.')))
        return {};
    for (const QString& folder : ApplicationFolders()) {
        const QString direct = folder + QLatin1Char('/') + id;
        if (QFileInfo(direct).isFile())
            return direct;
        // "vendor-app.desktop" may live as "vendor/app.desktop".
        for (qsizetype dash = id.indexOf(QLatin1Char('-')); dash > 0;
             dash = id.indexOf(QLatin1Char('-'), dash + 1)) {
            QString path = id;
            path[dash] = QLatin1Char('/');
            const QString nested = folder + QLatin1Char('/') + path;
            if (QFileInfo(nested).isFile())
                return nested;
        }
    }
    return {};
}

QString MimeTypeOfFile(const QString& fileName, bool nameOnly)
{
    const QMimeDatabase db;
    return db
        .mimeTypeForFile(fileName, nameOnly ? QMimeDatabase::MatchExtension : QMimeDatabase::MatchDefault)
        .name();
}

bool DefaultApplication(const QString& mimeType, TDesktopEntry& entry)
{
    const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForName(mimeType);
    QStringList candidates{mimeType};
    if (type.isValid()) {
        if (type.name() != mimeType)
            candidates.append(type.name());
        candidates += type.aliases();
        candidates += type.allAncestors();
    }
    candidates.removeDuplicates();
    for (const QString& t : candidates)
        if (FindFor(t, entry))
            return true;
    return false;
}
