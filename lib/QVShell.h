#pragma once

#include <QString>

class QWidget;

// Has the desktop carry out Verb ("open", "print", "explore") on FileName.
// ClassFile, when not empty, names a file whose type is used instead of
// FileName's own. Directory and Params, when not empty, are the working
// folder and the parameters of a program that is run itself. With Wait the
// call returns only when the started program has ended, and runs no event
// loop meanwhile. Wnd is the owner window for anything shown (nothing is).
// Raises "QVShellExecute error <code>: <message>" when nothing could be started.
void QVShellExecute(QWidget* Wnd, const QString& FileName, const QString& ClassFile, const QString& Verb,
                    const QString& Directory, const QString& Params, bool Wait);

// True when this process now owns the single-instance lock of Name (every
// backslash read as a slash), false when another process owns it. Once
// owned it stays owned until this process ends.
// Raises "QVMutex error <code>: <message>" when the lock cannot be made.
bool QVMutex(const QString& Name);
