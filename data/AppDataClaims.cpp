#include "data/AppData.h"

#include "data/AppDataSchema.h"
#include "data/AppDataSupport.h"
#include "lib/QVDB.h"
#include "platform/db/DBError.h"
#include "platform/db/DBQuery.h"
#include "platform/db/DBSession.h"

using appdata::ExecSQL;
using appdata::InClaimTransaction;
using appdata::RollbackAfterFailure;
using appdata::TableRef;

namespace {

// One insert-from-select per table, naming the columns by name, so that two
// tables whose field order differs never exchange values. Every column of the
// source must have one in the target: a value must never be dropped on the way.
void CopyRows(const QString& Source, const QString& Target, const QString& TableName, int ClaimId)
{
    const QStringList TargetColumns = appdata::TableColumns(Target, TableName);
    QStringList Columns;
    for (const QString& C : appdata::TableColumns(Source, TableName)) {
        // (A missing target table fails with the engine's own error.)
        if (!TargetColumns.isEmpty() && !TargetColumns.contains(C, Qt::CaseInsensitive))
            throw EAppDataError("Cannot copy table " + TableName + " from " + Source + " to " + Target
                                + ": the target has no field " + C);
        Columns << appdata::QuoteName(C);
    }
    const QString List = Columns.join(", ");
    ExecSQL({"INSERT INTO " + TableRef(Target, TableName) + " (" + List + ")",
             "SELECT " + List + " FROM " + TableRef(Source, TableName),
             " WHERE ClaimId = " + QString::number(ClaimId)});
}

}  // namespace

void TAppDataModule::DeleteClaim(int ClaimId, const QString& DatabaseName)
{
    InClaimTransaction(DatabaseName,
                       [&] { DeleteTables(DatabaseName, ClaimTableNames(), {"ClaimId"}, {ClaimId}); });
}

void TAppDataModule::EmptyClaimTables(const QString& DatabaseName)
{
    InClaimTransaction(DatabaseName, [&] { DeleteTables(DatabaseName, ClaimTableNames(), {}, {}); });
}

void TAppDataModule::CopyClaim(int ClaimId, const QString& SourceDatabase, const QString& TargetDatabase)
{
    InClaimTransaction(TargetDatabase, [&] {
        for (const QString& T : ClaimTableNames())
            CopyRows(SourceDatabase, TargetDatabase, T, ClaimId);
    });
}

void TAppDataModule::CheckOutClaim(int ClaimId, const QString& SourceDatabase, const QString& TargetDatabase)
{
    InClaimTransaction(SourceDatabase, [&] {
        ExecSQL({"UPDATE " + TableRef(SourceDatabase, "Claim"), "SET Accessed = True",
                 "WHERE ClaimId = " + QString::number(ClaimId)});
        CopyClaim(ClaimId, SourceDatabase, TargetDatabase);
    });
}

void TAppDataModule::CheckInClaim(int ClaimId, const QString& SourceDatabase, const QString& TargetDatabase)
{
    InClaimTransaction(TargetDatabase, [&] {
        DeleteClaim(ClaimId, TargetDatabase);
        CopyClaim(ClaimId, SourceDatabase, TargetDatabase);
    });
}

void TAppDataModule::DeleteContact(int ClaimId, int ContactId, const QString& DatabaseName,
                                   bool UseTransaction)
{
    const auto Work = [&] {
        DeleteTables(DatabaseName, {"Contact", "CntctLoc"}, {"ClaimId", "ContactId"}, {ClaimId, ContactId});
    };
    if (!UseTransaction) {
        Work();
        return;
    }
    TDatabase& Db = Session.DatabaseByName(DatabaseName);
    Db.StartTransaction();
    try {
        Work();
        Db.Commit();
    } catch (...) {
        RollbackAfterFailure(Db);
        throw;
    }
}
