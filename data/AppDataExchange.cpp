#include "data/AppData.h"

#include "data/AppDataSchema.h"
#include "data/AppDataSupport.h"
#include "lib/QVDB.h"
#include "lib/QVDBIEDataSet.h"
#include "lib/QVIEFile.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBError.h"
#include "platform/db/DBQuery.h"
#include "platform/db/DBSession.h"
#include "platform/sys/Clock.h"

using appdata::InClaimTransaction;
using appdata::TableRef;

namespace {

const QString NewerVersionText
    = QStringLiteral("This file was created by a newer version of this program.\r\n"
                     "You must upgrade this program to open this file");

struct THeader {
    int Version = 0;
    QVariant Type;
};

// Reads the "QVE" header of an open file and refuses a newer version.
THeader ReadHeader(TQVIEFile& File)
{
    File.SeekTableByName("QVE");
    File.ReadRecord();
    THeader H;
    H.Version = File.ReadFieldValue("Version").toInt();
    if (H.Version > CurrentDBVersion)
        throw EAppDataError(NewerVersionText);
    if (File.FindFieldDef("Type"))
        H.Type = File.ReadFieldValue("Type");
    return H;
}

// Whether the file holds a claim row.
bool HoldsClaimRow(TQVIEFile& File)
{
    try {
        File.SeekTableByName("Claim");
    } catch (const EQVIEFile& E) {
        // A file cut short or damaged is an error like any other.
        if (E.Message() != QLatin1String("TQVIEFile.SeekTableByName: Invalid table name"))
            throw;
        return false;
    }
    return !File.IsEndOfTable();
}

// Every column of the claim's rows of one table. A cursor on the table's
// primary index, linked to a one-row master holding the claim id, reads only
// the claim's keys and fetches one row at a time, so a claim's photos are
// never all in memory at once; a table without such an index is read by a
// query.
void WriteClaimRows(TQVIEFile& File, const QString& DatabaseName, const QString& TableName, int ClaimId)
{
    TTable Table;
    Table.SetDatabaseName(DatabaseName);
    Table.SetTableName(TableName);
    Table.UpdateIndexDefs();
    const TIndexDef* Primary = Table.IndexDefs().FindPrimary();
    const QStringList Key = Primary ? SplitFieldNames(Primary->Fields) : QStringList();
    if (!Key.isEmpty() && Key.first().compare("ClaimId", Qt::CaseInsensitive) == 0) {
        TQuery Master;
        Master.SetSQL("SELECT :ClaimId AS ClaimId");
        Master.ParamByName("ClaimId").SetAsInteger(ClaimId);
        Master.Open();
        TDataSource Link(&Master);
        Table.SetMasterSource(&Link);
        Table.SetMasterFields("ClaimId");
        Table.Open();
        TQVDBIEDataSet Rows(Table);
        File.WriteTableFromQuery(TableName, Rows);
        Table.Close();
        Table.SetMasterSource(nullptr);
        return;
    }
    TQuery Q;
    Q.SetSQL({"SELECT * FROM " + TableRef(DatabaseName, TableName),
              " WHERE ClaimId = " + QString::number(ClaimId)});
    Q.Open();
    TQVDBIEDataSet Rows(Q);
    File.WriteTableFromQuery(TableName, Rows);
}

}  // namespace

void TAppDataModule::ExportClaim(int ClaimId, const QString& DatabaseName, const QString& FileName)
{
    // The file appears under its name only once complete (Close); a failure
    // leaves an earlier file of that name as it was.
    TQVIEFile File;
    File.FileName = FileName;
    File.CreateIEFile();
    appdata::WriteHeader(File, eftClaim, CurrentDBVersion);
    for (const QString& T : ClaimTableNames())
        WriteClaimRows(File, DatabaseName, T, ClaimId);
    File.Close();
}

int TAppDataModule::ImportClaimFile(const QString& DatabaseName, const QString& FileName)
{
    THeader H;
    bool HasClaim = false;
    {
        TQVIEFile File;
        File.FileName = FileName;
        File.OpenIEFile();
        H = ReadHeader(File);
        HasClaim = HoldsClaimRow(File);
        File.Close();
    }
    bool Known = false;
    const int Type = H.Type.isNull() ? -1 : H.Type.toInt(&Known);
    // A claim file without a claim row is passed over too: its other rows
    // would belong to no claim. (An assignment without one fails on it.)
    if (!Known || (Type != eftClaim && Type != eftAssignment) || (Type == eftClaim && !HasClaim))
        return -1;
    const int ClaimId = NextId(SharedDatabase->DatabaseName(), GeneratorTable->TableName(),
                               ClaimTable->TableName(), "ClaimId");
    if (Type == eftClaim)
        ImportClaim(ClaimId, DatabaseName, FileName);
    else
        ImportAssignment(ClaimId, DatabaseName, FileName);
    return ClaimId;
}

void TAppDataModule::ImportClaim(int ClaimId, const QString& DatabaseName, const QString& FileName)
{
    InClaimTransaction(DatabaseName, [&] {
        {
            TQVIEFile File;
            File.FileName = FileName;
            File.OpenIEFile();
            ReadHeader(File);
            // Detail ids stay as the file has them: the home office matches
            // activities by id.
            ImportTables(DatabaseName, File, ClaimTableNames(), {}, {"ClaimId"}, {ClaimId});
            File.Close();
        }
        appdata::ExecSQL({"UPDATE " + TableRef(DatabaseName, "Claim"), "SET Accessed = False",
                          "WHERE ClaimId = " + QString::number(ClaimId)});
    });
}

void TAppDataModule::ImportAssignment(int ClaimId, const QString& DatabaseName, const QString& FileName)
{
    InClaimTransaction(DatabaseName, [&] {
        ImportClaim(ClaimId, DatabaseName, FileName);

        TTable App;
        App.SetDatabaseName(LocalDatabase->DatabaseName());
        App.SetTableName("App");
        App.Open();
        App.First();
        const bool HasSettings = !App.IsEmpty();
        const auto Setting = [&](const char* Name) {
            return HasSettings ? App.FieldByName(QLatin1String(Name)).Value() : QVariant();
        };

        TTable Claim;
        Claim.SetDatabaseName(DatabaseName);
        Claim.SetTableName("Claim");
        Claim.Open();
        if (!Claim.FindKey({ClaimId}))
            throw EAppDataError("ClaimId " + QString::number(ClaimId) + " not found");
        Claim.Edit();
        try {
            for (const char* Name :
                 {"MileageDeduction", "MileageRate", "BillingName", "BillingAddress1", "BillingAddress2",
                  "BillingCity", "BillingState", "BillingPostalCode", "BillingTaxId"})
                Claim.FieldByName(QLatin1String(Name)).SetValue(Setting(Name));
            Claim.Post();
        } catch (...) {
            Claim.Cancel();
            throw;
        }

        const QString FirstActivity = Setting("FirstActivity").toString();
        if (!FirstActivity.isEmpty()) {
            const int ActivityId
                = NextClaimDetailId(ClaimId, DatabaseName, ActivityTable->TableName(), "ActivityId");
            TTable Activity;
            Activity.SetDatabaseName(DatabaseName);
            Activity.SetTableName("Activity");
            Activity.Open();
            Activity.Append();
            try {
                Activity.FieldByName("ClaimId").SetAsInteger(ClaimId);
                Activity.FieldByName("ActivityId").SetAsInteger(ActivityId);
                Activity.FieldByName("ActivityDateTime").SetAsDateTime(TClock::Instance().NowValue());
                Activity.FieldByName("ActivityDescription").SetAsString(FirstActivity);
                Activity.FieldByName("DirtyActivity").SetAsBoolean(true);
                Activity.Post();
            } catch (...) {
                Activity.Cancel();
                throw;
            }
        }
    });
}

int TAppDataModule::NextClaimDetailId(int ClaimId, const QString& DatabaseName, const QString& TableName,
                                      const QString& FieldName)
{
    if (!AppTableDefinition(TableName) || !AppTableDefinition(TableName)->Fields.size())
        throw EDatabaseError("No definition of table " + TableName);
    bool Known = false;
    for (const TAppFieldDefinition& F : AppTableDefinition(TableName)->Fields)
        Known = Known || FieldName.compare(QLatin1String(F.Name), Qt::CaseInsensitive) == 0;
    if (!Known)
        throw EDatabaseError("Field '" + FieldName + "' not found");
    TQuery Taken;
    Taken.SetSQL({"SELECT COUNT(*) AS N FROM " + TableRef(DatabaseName, TableName),
                  "WHERE ClaimId = :ClaimId AND " + appdata::QuoteName(FieldName) + " = :Id"});
    for (;;) {
        const int Id
            = NextId(SharedDatabase->DatabaseName(), GeneratorTable->TableName(), TableName, FieldName);
        Taken.Close();
        Taken.ParamByName("ClaimId").SetAsInteger(ClaimId);
        Taken.ParamByName("Id").SetAsInteger(Id);
        Taken.Open();
        if (Taken.FieldByName("N").AsInteger() == 0)
            return Id;
    }
}
