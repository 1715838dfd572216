#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A desktop of its own for one test: the XDG folders point into a temporary
// folder (the system's MIME database stays visible), and stand-in
// applications record the arguments they were started with.
class TShellDesktop
{
public:
    TShellDesktop();
    ~TShellDesktop();
    TShellDesktop(const TShellDesktop &) = delete;
    TShellDesktop &operator=(const TShellDesktop &) = delete;

    QString Root() const { return FDir.path(); }
    QString Path(const QString &relative) const { return FDir.filePath(relative); }

    // Writes a file below the root, making its folders.
    QString Write(const QString &relative, const QByteArray &content, bool executable = false);

    // A script that writes its arguments, NUL-separated, to <name>.args and
    // a copy of the file its last argument names to <name>.content, then
    // <name>.done into the root; with gate it first waits for <name>.go.
    QString Recorder(const QString &name, bool gate = false);

    // A desktop entry in $XDG_DATA_HOME/applications.
    QString App(const QString &id, const QString &exec, const QString &mimeTypes = {},
                const QString &extra = {});

    // A "[Default Applications]" list; relative names the folder, e.g. "config".
    void Defaults(const QString &folder, const QList<QPair<QString, QString>> &entries,
                  const QString &extraGroups = {});

    // The recorded arguments of a recorder; empty when it has not run.
    QStringList Arguments(const QString &name) const;
    bool Done(const QString &name) const;
    // What the recorder read from the last argument, when that was a file.
    QByteArray Content(const QString &name) const;
    void Open(const QString &name) const; // creates <name>.go
    // Waits (up to the test's own time-out) for <name>.done.
    bool WaitDone(const QString &name) const;

private:
    QTemporaryDir FDir;
    QList<QPair<QByteArray, QByteArray>> FSaved;
    QList<QByteArray> FUnset;
};
