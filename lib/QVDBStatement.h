#pragma once

// The statements of the multi-table routines, shared by their files.

#include "lib/QVDB.h"

class TQuery;

// A table of a database in local SQL: ":Database:Table" in double quotes.
QString TableReference(const QString& DatabaseName, const QString& TableName);

// Appends " WHERE " and the terms of the pairs, their values bound as
// parameters; nothing when there is no term.
void AddWhere(TQuery& Query, const QStringList& FieldNames, const TVarRecs& Values);
