#pragma once

#include "platform/sys/Process.h"

#include <QString>

#include <memory>

// The shell's verbs on a file:
// - "open" (also the empty verb): an executable file runs itself with the
//   parameters; any other file (or folder) goes to the desktop's default
//   application for its MIME type;
// - "explore": a folder goes to the default application for folders;
// - "print": the file goes to the print spooler, `lp`.
// With a class file, the MIME type is the one its name stands for (the file
// itself need not exist), never the type of the file being opened; an
// unknown name gives application/octet-stream.
//
// Parameters (a command-line text, split as Windows programs split theirs)
// only reach a program that is run itself; documents take none.
// Errors: ENOENT, EACCES, ENOTDIR for the file; EOPNOTSUPP for a verb or type
// with no program, or no `lp` for printing; EINVAL for an Exec line that
// cannot be read.
int ShellCommand(const QString& verb, const QString& fileName, const QString& classFile,
                 const QString& directory, const QString& params, TCommand& command);

// Works out the command and starts it. With wait the process is handed back
// for the caller to wait for; without, it runs on its own.
int ShellStart(const QString& verb, const QString& fileName, const QString& classFile,
               const QString& directory, const QString& params, bool wait,
               std::unique_ptr<TProcess>& process);
