#include "XdgSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

const char *const kVariables[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                  "XDG_CURRENT_DESKTOP"};

} // namespace

TXdgSandbox::TXdgSandbox()
{
    for (const char *name : kVariables) {
        if (qEnvironmentVariableIsSet(name))
            FSaved.append({name, qgetenv(name)});
        else
            FUnset.append(name);
    }
    for (const char *dir : {"config", "etcxdg", "data/applications", "share/applications"})
        QDir().mkpath(Path(QString::fromLatin1(dir)));
    QFile::link(QStringLiteral("/usr/share/mime"), Path(QStringLiteral("share/mime")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path(QStringLiteral("config"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Path(QStringLiteral("etcxdg"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Path(QStringLiteral("data"))));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(Path(QStringLiteral("share"))));
    qunsetenv("XDG_CURRENT_DESKTOP");
}

TXdgSandbox::~TXdgSandbox()
{
    for (const auto &[name, value] : FSaved)
        qputenv(name.constData(), value);
    for (const QByteArray &name : FUnset)
        qunsetenv(name.constData());
}

QString TXdgSandbox::Write(const QString &relative, const QByteArray &content, bool executable)
{
    const QString file = Path(relative);
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(file));
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return file;
}

QString TXdgSandbox::Recorder(const QString &name, bool gate)
{
    const QByteArray base = QFile::encodeName(Path(name));
    QByteArray script = "#!/bin/sh\n";
    if (gate)
        script += "while [ ! -e '" + base + ".go' ]; do sleep 0.05; done\n";
    script += "printf '%s\\0' \"$@\" > '" + base + ".args.part'\n"
              "pwd > '" + base + ".pwd'\n"
              "mv '" + base + ".args.part' '" + base + ".args'\n"
              "sleep 0.3\n"
              ": > '" + base + ".done'\n";
    return Write(QStringLiteral("bin/") + name, script, true);
}

QString TXdgSandbox::App(const QString &id, const QString &exec, const QString &mimeTypes, const QString &extra)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n").arg(id, exec);
    if (!mimeTypes.isEmpty())
        text += QStringLiteral("MimeType=%1\n").arg(mimeTypes);
    text += extra;
    return Write(QStringLiteral("data/applications/") + id, text.toUtf8());
}

void TXdgSandbox::Defaults(const QString &folder, const QList<QPair<QString, QString>> &entries,
                           const QString &extraGroups)
{
    QString text = QStringLiteral("[Default Applications]\n");
    for (const auto &[type, ids] : entries)
        text += type + QLatin1Char('=') + ids + QLatin1Char('\n');
    text += extraGroups;
    Write(folder + QStringLiteral("/mimeapps.list"), text.toUtf8());
}

QStringList TXdgSandbox::Arguments(const QString &name) const
{
    QFile f(Path(name + QStringLiteral(".args")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList result;
    const QList<QByteArray> parts = f.readAll().split('\0');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) // the last part follows the final NUL
        result.append(QFile::decodeName(parts[i]));
    return result;
}

bool TXdgSandbox::Done(const QString &name) const
{
    return QFileInfo::exists(Path(name + QStringLiteral(".done")));
}

void TXdgSandbox::Open(const QString &name) const
{
    QFile f(Path(name + QStringLiteral(".go")));
    f.open(QIODevice::WriteOnly);
}

bool TXdgSandbox::WaitDone(const QString &name) const
{
    for (int i = 0; i < 2000 && !Done(name); ++i)
        QThread::msleep(10);
    return Done(name);
}
