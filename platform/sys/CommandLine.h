#pragma once

#include <QString>
#include <QStringList>

// Splits a parameter text into arguments by the rules Windows programs use
// for their command line: blanks and tabs separate; double quotes group
// (and are removed); 2n backslashes before a quote give n backslashes and
// the quote acts, 2n+1 give n and a literal quote; other backslashes stay.
QStringList SplitCommandLine(const QString& text);

// Splits the Exec value of a desktop entry (after the entry's own escapes
// have been undone) into its words: blanks separate, double quotes group and
// inside them a backslash escapes ", `, $ and \ and a percent sign is
// literal (kept as %% for the expansion). False for an unterminated
// quote.
bool SplitDesktopExec(const QString& exec, QStringList& words);

// Expands the field codes of the words of an Exec line for the given files:
// %f and %u take the first file (as a path or a file: URL), %F and %U, as a
// word of their own, all of them; %i, %c and %k from the entry; %% is a
// percent sign; the deprecated codes are dropped. Without any file code the
// files are added at the end, as launchers do.
QStringList ExpandDesktopExec(const QStringList& words, const QStringList& files, const QString& icon,
                              const QString& name, const QString& entryFile);
