#include "data/AppDataSupport.h"

#include "data/AppData.h"
#include "lib/QVIEFile.h"
#include "platform/db/DBDatabase.h"
#include "platform/db/DBError.h"
#include "platform/db/DBQuery.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"

namespace appdata {

QString ErrorText(const std::exception& E)
{
    if (const auto* D = dynamic_cast<const EDatabaseError*>(&E))
        return D->Message();
    return QString::fromUtf8(E.what());
}

QString TableRef(const QString& DatabaseName, const QString& TableName)
{
    return "\":" + DatabaseName + ":" + TableName + "\"";
}

void RollbackAfterFailure(TDatabase& Db) noexcept
{
    try {
        if (Db.InTransaction())
            Db.Rollback();
    } catch (...) {
        // The failure's own error is the one the caller must see.
    }
}

void InClaimTransaction(const QString& DatabaseName, const std::function<void()>& Work)
{
    TDatabase& Db = Session.DatabaseByName(DatabaseName);
    const bool Owned = !Db.InTransaction();
    if (Owned)
        Db.StartTransaction();
    try {
        Work();
    } catch (...) {
        if (Owned)
            RollbackAfterFailure(Db);
        throw;
    }
    if (!Owned)
        return;
    try {
        Db.Commit();
    } catch (...) {
        RollbackAfterFailure(Db);
        throw;
    }
}

QString QuoteName(const QString& Name)
{
    return '"' + QString(Name).replace('"', "\"\"") + '"';
}

QStringList TableColumns(const QString& DatabaseName, const QString& TableName)
{
    TTable T;
    T.SetDatabaseName(DatabaseName);
    T.SetTableName(TableName);
    T.UpdateFieldDefs();
    QStringList Names;
    for (const TFieldDef& D : T.FieldDefs())
        Names << D.Name;
    return Names;
}

void ExecSQL(const QStringList& Lines)
{
    TQuery Q;
    Q.SetSQL(Lines);
    Q.ExecSQL();
}

bool IsNetworkFileSystem(long long Type)
{
    // NFS, SMB, CIFS, SMB2, FUSE (sshfs, davfs ...), 9P, AFS, Ceph, Coda,
    // NCP, OCFS2, GFS2, Lustre.
    static const unsigned long long Network[]
        = {0x6969,     0x517B,     0xFF534D42, 0xFE534D42, 0x65735546, 0x01021997, 0x5346414F,
           0x00C36400, 0x73757245, 0x564C,     0x7461636F, 0x01161970, 0x0BD00BD0};
    const auto T = static_cast<unsigned long long>(Type) & 0xFFFFFFFFULL;
    for (const unsigned long long N : Network)
        if (T == N)
            return true;
    return false;
}

void WriteHeader(TQVIEFile& File, int Type, int Version)
{
    File.BeginTable("QVE");
    File.AddField("Version", ftInteger);
    File.AddField("Type", ftInteger);
    File.BeginRecord();
    File.WriteFieldValue("Version", Version);
    File.WriteFieldValue("Type", Type);
    File.EndRecord();
    File.EndTable();
}

}  // namespace appdata
