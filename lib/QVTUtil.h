#pragma once

#include <QString>

class TDatabase;

// Verify and rebuild of the tables of a database folder. Every table is
// rebuilt whatever its verification finds. Rows that a rebuild cannot place
// (a clashing key, a damaged row) are kept in a file "SetAside-<table>-....sqlite"
// of the session's private folder; work files go there too and are removed.
// The tables of the database must be closed.

// Verifies and rebuilds one table of the database in Folder.
void VerifyRebuildTable(const QString& Folder, const QString& TableName);

// Every table of the database in Folder (with or without a closing slash),
// in turn; the first failing table ends the walk with its error. A folder
// that holds no database has nothing to rebuild.
void RebuildDirectory(const QString& Folder);

// RebuildDirectory of the database's folder.
void RebuildDatabase(TDatabase& Database);
