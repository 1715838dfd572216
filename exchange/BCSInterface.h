#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;
class TDataSet;

// The outside estimating program "BCS": a Windows program, run under Wine.
// The two programs meet through folders below the program's own folder; a
// claim's estimate travels in the claim's Estimate blob as a zip archive.

// The program's fixed Windows path.
QString BCSExePath();

// A Windows path of drive C: as a path of this machine: Wine's drive C: is
// the folder drive_c of its prefix ($WINEPREFIX, or ~/.wine).
QString WindowsToLocalPath(const QString& WindowsPath);

// Runs the estimating program for the current row of ClaimTable, which the
// caller has put into edit state; on success the row's Estimate holds the
// new archive. Neither posts nor cancels the row.
void EditBCSEstimate(TDataSet& ClaimTable);

bool BCSInstalled();
QString BCSBatchFileName();
void WriteBCSBatchFile();
// The five lines of the batch file, each ended by CR LF.
QByteArray BCSBatchFileText();
// " /d" "DirKey" " /f" "ClaimKey", each part only for a key that is not empty.
QString BCSArguments(const QString& DirKey, const QString& ClaimKey);
void RunBCS(const QString& DirKey, const QString& ClaimKey);

// Starts FileName through the desktop with Verb; with Wait, returns when the
// started program has ended, the windows painted meanwhile. Parameters reach
// a document's program after the file, as the shell hands them to a batch file.
void XShellExecute(QWidget* Handle, const QString& FileName, const QString& ClassFile, const QString& Verb,
                   const QString& Directory, const QString& Params, bool Wait);

// Named folders: a folder of at most 8 characters beginning with Prefix,
// whose "NAME.TXT" holds its key. Folder names end with a slash.
void FindOrCreateNamedDir(const QString& Base, const QString& Prefix, const QString& KeyPrefix, QString& Dir,
                          QString& Key);
void ListNamedDirs(const QString& Base, const QString& Prefix, QStringList& Keys, QStringList& Names);
QString ReadNameFile(const QString& FileName);
void WriteNameFile(const QString& FileName, const QString& Key);
void RemoveClaimDir(const QString& Dir);

// The 483-byte claim record of the current row, and the file Dir + "GENERAL.DAT".
QByteArray GeneralDatRecord(TDataSet& ClaimTable);
void WriteGeneralDat(TDataSet& ClaimTable, const QString& Dir);
