#pragma once

#include "platform/db/DBDatabase.h"
#include "platform/db/DBTable.h"

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

// The kind of a claim file, by its header's Type.
enum TExchangeFileType : int { eftClaim = 0, eftUpdates = 1, eftAssignment = 2 };

// A failure of the data module's own, carrying its text.
class EAppDataError : public std::runtime_error {
public:
    explicit EAppDataError(const QString& Message)
        : std::runtime_error(Message.toStdString()), FMessage(Message)
    { }
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

// The schema version this program writes and reads.
constexpr int CurrentDBVersion = 7;

// The data module: the two databases, one table component per table (used
// only to create, upgrade and name the tables) and the operations on whole
// claims. Created once, before any window; start-up failures are shown
// through AppDataErrorHandler and leave the store as far as it got.
class TAppDataModule {
public:
    TAppDataModule();
    ~TAppDataModule();
    TAppDataModule(const TAppDataModule&) = delete;
    TAppDataModule& operator=(const TAppDataModule&) = delete;

    std::unique_ptr<TDatabase> LocalDatabase;
    std::unique_ptr<TDatabase> SharedDatabase;
    std::unique_ptr<TTable> ClaimTable, ContactTable, CLocTable, GeneratorTable, ContactTypeTable,
        CLocTypeTable, ActivityTypeTable, ActivityTable, ParamTable, ValueTable, PhotoTable, AppTable,
        AttachmentTable;

    int LoadedDBVersion = 0;
    bool SchemaChanged = false;

    // Start-up (run by the constructor).
    void AppDataModuleCreate();
    void ClaimTableBeforeOpen(TDataSet& DataSet);
    void ContactTableBeforeOpen(TDataSet& DataSet);
    void CLocTableBeforeOpen(TDataSet& DataSet);
    void GeneratorTableBeforeOpen(TDataSet& DataSet);
    void ContactTypeTableBeforeOpen(TDataSet& DataSet);
    void CLocTypeTableBeforeOpen(TDataSet& DataSet);
    void ActivityTypeTableBeforeOpen(TDataSet& DataSet);
    void ActivityTableBeforeOpen(TDataSet& DataSet);
    void ParamTableBeforeOpen(TDataSet& DataSet);
    void ValueTableBeforeOpen(TDataSet& DataSet);
    void PhotoTableBeforeOpen(TDataSet& DataSet);
    void AppTableBeforeOpen(TDataSet& DataSet);
    void AttachmentTableBeforeOpen(TDataSet& DataSet);

    int GetDBVersion();
    void SetDBVersion(int Version);
    void MovePhotosToShared();

    // The executable folder + "Outbox/" and + "AutoExport/".
    QString OutboxPath() const;
    QString AutoExportPath() const;

    // Whole claims.
    void DeleteClaim(int ClaimId, const QString& DatabaseName);
    void EmptyClaimTables(const QString& DatabaseName);
    void CopyClaim(int ClaimId, const QString& SourceDatabase, const QString& TargetDatabase);
    void CheckOutClaim(int ClaimId, const QString& SourceDatabase, const QString& TargetDatabase);
    void CheckInClaim(int ClaimId, const QString& SourceDatabase, const QString& TargetDatabase);
    void DeleteContact(int ClaimId, int ContactId, const QString& DatabaseName, bool UseTransaction);

    // A key-generator id for a detail row of one claim that the claim does not
    // hold yet in DatabaseName: imported claims keep the home office's ids, so
    // a drawn id may already be taken there; such ids are passed over.
    int NextClaimDetailId(int ClaimId, const QString& DatabaseName, const QString& TableName,
                          const QString& FieldName);

    // Claim files.
    void ExportClaim(int ClaimId, const QString& DatabaseName, const QString& FileName);
    int ImportClaimFile(const QString& DatabaseName, const QString& FileName);
    void ImportClaim(int ClaimId, const QString& DatabaseName, const QString& FileName);
    void ImportAssignment(int ClaimId, const QString& DatabaseName, const QString& FileName);

    // Update files for the home office.
    void ExportClaimUpdates(int ClaimId, const QString& DatabaseName, const QString& FileName);
    void ExportPendingUpdates();

    // Repair and letterhead.
    void RepairDatabases();
    QString GetReportHeader();

private:
    void ApplyTableRule(TTable& Table);
    // ExportClaimUpdates; BeforeCommit runs once the file is complete.
    void WriteClaimUpdates(int ClaimId, const QString& DatabaseName, const QString& FileName,
                           const std::function<void()>& BeforeCommit);
};

// The one data module, made by the program's main block.
extern std::unique_ptr<TAppDataModule> AppDataModule;

// Where start-up errors are shown. The program sets the standard error box
// here; until then (and in tests) the text goes to stderr.
extern std::function<void(const QString& Message)> AppDataErrorHandler;

// The executable's folder as the data module and the engine start-up both
// take it, with its closing slash (TAppSession::ExecutableFolderOverride
// moves it, for tests).
QString AppDataBaseFolder();
