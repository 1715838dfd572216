#include "data/AppData.h"

#include "lib/QVDBIEDataSet.h"
#include "data/AppDataSupport.h"
#include "lib/QVFile.h"
#include "lib/QVIEFile.h"
#include "platform/db/DBQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using appdata::TableRef;

namespace {

// Update files are made here and moved into the outbox only once complete,
// so the outbox never shows a file being written, even after a crash. A
// folder, not a plain file, so the upload passes over it.
QString StagingFolder(const QString& Outbox)
{
    return Outbox + ".pending/";
}

void ClearStaging(const QString& Folder)
{
    QDir Dir(Folder);
    for (const QString& Name : Dir.entryList(QDir::Files | QDir::Hidden))
        Dir.remove(Name);
}

[[noreturn]] void RaiseSystemError(const char* What)
{
    const int Error = errno;
    throw EAppDataError(QString("ExportPendingUpdates %1 error %2: %3")
                            .arg(QLatin1String(What))
                            .arg(Error)
                            .arg(QString::fromLocal8Bit(std::strerror(Error))));
}

// Puts a finished file into the outbox under its own name and makes the new
// entry durable before the caller commits the cleared flags: a power cut
// must not keep the one and lose the other. A rename, which every file system
// offers (hard links are missing on FAT and many network shares), onto a name
// checked free: only this program writes the outbox.
void PublishInto(const QString& Staged, const QString& Outbox, bool& Published)
{
    const QString Target = Outbox + QFileInfo(Staged).fileName();
    if (QFileInfo::exists(Target)) {
        errno = EEXIST;
        RaiseSystemError("rename");
    }
    if (::rename(QFile::encodeName(Staged).constData(), QFile::encodeName(Target).constData()) != 0)
        RaiseSystemError("rename");
    Published = true;
    const int Dir = ::open(QFile::encodeName(Outbox).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Dir < 0)
        RaiseSystemError("open");
    const int Synced = ::fsync(Dir);
    ::close(Dir);
    if (Synced != 0)
        RaiseSystemError("fsync");
}

}  // namespace

void TAppDataModule::ExportClaimUpdates(int ClaimId, const QString& DatabaseName, const QString& FileName)
{
    WriteClaimUpdates(ClaimId, DatabaseName, FileName, {});
}

void TAppDataModule::WriteClaimUpdates(int ClaimId, const QString& DatabaseName, const QString& FileName,
                                       const std::function<void()>& BeforeCommit)
{
    appdata::InClaimTransaction(DatabaseName, [&] {
        TQVIEFile File;
        File.FileName = FileName;
        File.CreateIEFile();
        appdata::WriteHeader(File, eftUpdates, CurrentDBVersion);

        QString FileNumber;
        {
            TQuery Q;
            Q.SetDatabaseName(DatabaseName);
            Q.SetSQL(
                {"SELECT FileNumber",
                 ", DateTimeContacted, DateTimeInspected, DateTimeAppointment, InitialReserve, Reserves",
                 ", DirtyContacted, DirtyInspected, DirtyAppointment, DirtyInitialReserve, DirtyReserves",
                 "FROM Claim", "WHERE ClaimId = :ClaimId"});
            Q.ParamByName("ClaimId").SetAsInteger(ClaimId);
            Q.Open();
            if (Q.IsEmpty())
                throw EAppDataError("ClaimId " + QString::number(ClaimId) + " not found");
            FileNumber = Q.FieldByName("FileNumber").AsString();
            TQVDBIEDataSet Rows(Q);
            File.WriteTableFromQuery("Claim", Rows);
        }
        {
            TQuery Q;
            Q.SetDatabaseName(DatabaseName);
            Q.SetSQL({"SELECT :FileNumber", ", ActivityId, ActivityDateTime, ActivityDescription",
                      "FROM Activity", "WHERE (ClaimId = :ClaimId) AND (DirtyActivity = TRUE)"});
            Q.ParamByName("FileNumber").SetAsString(FileNumber);
            Q.ParamByName("ClaimId").SetAsInteger(ClaimId);
            Q.Open();
            if (!Q.IsEmpty()) {
                TQVDBIEDataSet Rows(Q);
                File.WriteTableFromQuery("ActivityClaim", Rows);
            }
        }
        for (const QStringList& Lines :
             {QStringList{"UPDATE Claim", "SET DirtyContacted = FALSE, DirtyInspected = FALSE",
                          ", DirtyAppointment = FALSE, DirtyInitialReserve = FALSE",
                          ", DirtyReserves = FALSE", "WHERE ClaimId = :ClaimId"},
              QStringList{"UPDATE Activity", "SET DirtyActivity = FALSE", "WHERE ClaimId = :ClaimId"}}) {
            TQuery U;
            U.SetDatabaseName(DatabaseName);
            U.SetSQL(Lines);
            U.ParamByName("ClaimId").SetAsInteger(ClaimId);
            U.ExecSQL();
        }
        // Complete on disk before the flags are committed as cleared.
        File.Close();
        if (BeforeCommit)
            BeforeCommit();
    });
}

void TAppDataModule::ExportPendingUpdates()
{
    TQuery Due;
    Due.SetDatabaseName(SharedDatabase->DatabaseName());
    Due.SetSQL({"SELECT ClaimId", "FROM Claim C", "WHERE (C.SendUpdates = TRUE)", "AND (",
                "(C.DirtyContacted = TRUE)", "OR (C.DirtyInspected = TRUE)", "OR (C.DirtyAppointment = TRUE)",
                "OR (C.DirtyInitialReserve = TRUE)", "OR (C.DirtyReserves = TRUE)", "OR EXISTS(",
                "SELECT ClaimId", "FROM Activity A",
                "WHERE (A.ClaimId = C.ClaimId) AND (A.DirtyActivity = TRUE)", ")", ")"});
    Due.Open();
    if (Due.IsEmpty())
        return;

    const QString Outbox = OutboxPath();
    const QString Staging = StagingFolder(Outbox);
    QDir().mkdir(Staging);
    ClearStaging(Staging);  // what a crash left: never published, flags still raised

    for (Due.First(); !Due.Eof(); Due.Next()) {
        const int ClaimId = Due.FieldByName("ClaimId").AsInteger();
        QString Staged = GetTmpFileNamePath(Staging, "UPD");
        // The name must be free in the outbox as well.
        while (QFileInfo::exists(Outbox + QFileInfo(Staged).fileName())) {
            const QString Next = GetTmpFileNamePath(Staging, "UPD");
            QFile::remove(Staged);
            Staged = Next;
        }
        bool Published = false;
        try {
            WriteClaimUpdates(ClaimId, SharedDatabase->DatabaseName(), Staged,
                              [&] { PublishInto(Staged, Outbox, Published); });
        } catch (...) {
            QFile::remove(Staged);
            // Published but not committed: the flags stay raised, so the file goes.
            if (Published)
                QFile::remove(Outbox + QFileInfo(Staged).fileName());
            throw;
        }
    }
}
