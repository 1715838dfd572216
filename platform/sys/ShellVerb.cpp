#include "platform/sys/ShellVerb.h"

#include "platform/sys/CommandLine.h"
#include "platform/sys/DesktopApps.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int CheckFile(const QString& fileName, bool folder)
{
    if (fileName.isEmpty())
        return ENOENT;
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st;
    if (stat(path.constData(), &st) != 0)
        return errno;
    if (folder && !S_ISDIR(st.st_mode))
        return ENOTDIR;
    if (access(path.constData(), R_OK) != 0)
        return errno;
    return 0;
}

bool IsProgram(const QString& fileName)
{
    struct stat st;
    const QByteArray path = QFile::encodeName(fileName);
    return stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && access(path.constData(), X_OK) == 0;
}

int DefaultAppCommand(const QString& type, const QString& file, const QString& directory, TCommand& command)
{
    TDesktopEntry entry;
    if (!DefaultApplication(type, entry))
        return EOPNOTSUPP;
    QStringList words;
    if (!SplitDesktopExec(entry.Exec, words) || words.isEmpty())
        return EINVAL;
    // The program itself must never be the file being opened.
    if (QString(words.first())
            .remove(QStringLiteral("%%"))
            .contains(QRegularExpression(QStringLiteral("%[fFuU]"))))
        return EINVAL;
    const QStringList args = ExpandDesktopExec(words, {file}, entry.Icon, entry.Name, entry.File);
    if (args.isEmpty() || args.first().isEmpty())
        return EINVAL;
    if (entry.Terminal) {
        command.Program = TerminalProgram();
        command.Arguments = QStringList{QStringLiteral("-e")} + args;
    } else {
        command.Program = args.first();
        command.Arguments = args.mid(1);
    }
    command.Directory = directory.isEmpty() ? entry.Path : directory;
    return 0;
}

}  // namespace

int ShellCommand(const QString& verb, const QString& fileName, const QString& classFile,
                 const QString& directory, const QString& params, TCommand& command)
{
    command = TCommand{};
    const QString v = verb.isEmpty() ? QStringLiteral("open") : verb.toLower();
    const bool explore = v == QLatin1String("explore");
    if (v != QLatin1String("open") && v != QLatin1String("print") && !explore)
        return EOPNOTSUPP;
    if (const int error = CheckFile(fileName, explore))
        return error;
    // Programs get absolute names, which never look like an option.
    const QString file = QFileInfo(fileName).absoluteFilePath();

    if (v == QLatin1String("print")) {
        const QString lp = FindProgram(QStringLiteral("lp"));
        if (lp.isEmpty())
            return EOPNOTSUPP;
        command.Program = lp;
        command.Arguments = {QStringLiteral("--"), file};
        command.Directory = directory;
        return 0;
    }
    if (explore)
        return DefaultAppCommand(QStringLiteral("inode/directory"), file, directory, command);
    if (classFile.isEmpty() && IsProgram(file)) {
        command.Program = file;
        command.Arguments = SplitCommandLine(params);
        command.Directory = directory;
        return 0;
    }
    const QString type = classFile.isEmpty() ? MimeTypeOfFile(file, false) : MimeTypeOfFile(classFile, true);
    return DefaultAppCommand(type, file, directory, command);
}

int ShellStart(const QString& verb, const QString& fileName, const QString& classFile,
               const QString& directory, const QString& params, bool wait, std::unique_ptr<TProcess>& process)
{
    process.reset();
    TCommand command;
    if (const int error = ShellCommand(verb, fileName, classFile, directory, params, command))
        return error;
    return wait ? TProcess::Start(command, process) : TProcess::StartDetached(command);
}
