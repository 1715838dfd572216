#include "lib/QVTUtil.h"

#include "platform/db/DBDatabase.h"
#include "platform/db/DBError.h"
#include "platform/db/DBSession.h"
#include "platform/tableutil/TableUtil.h"

#include <QDir>
#include <QFile>
#include <QtDebug>

namespace {

QString WithSlash(const QString& Folder)
{
    return Folder.endsWith('/') ? Folder : Folder + '/';
}

QString DatabaseFile(const QString& Folder)
{
    return WithSlash(Folder) + "tables.sqlite";
}

// Work files never go into the current folder: the private folder, or the
// system's temporary folder when the session has none.
QString WorkFolder()
{
    const QString Private = Session.PrivateDir();
    return Private.isEmpty() ? QDir::tempPath() : Private;
}

}  // namespace

void VerifyRebuildTable(const QString& Folder, const QString& TableName)
{
    TTableUtil Util(DatabaseFile(Folder), WorkFolder());
    // The findings decide nothing: the rebuild follows in any case.
    Util.VerifyTable(TableName);
    TTableDescriptor Descriptor;
    if (!Util.GetDescriptor(TableName, Descriptor))
        return;
    TRebuildResult Result;
    try {
        Result = Util.RebuildTable(Descriptor);
    } catch (const EDBEngineError& E) {
        throw EDBEngineError("Rebuild was not successful\n" + E.Message(), E.Errors());
    }
    if (!Result.SetAsideFile.isEmpty())
        qWarning().noquote() << "Rebuild of" << TableName << "set aside" << Result.KeyViolations
                             << "rows with a clashing key and" << Result.Problems << "unreadable rows in"
                             << Result.SetAsideFile;
}

void RebuildDirectory(const QString& Folder)
{
    const QString Path = WithSlash(Folder);
    if (!QFile::exists(DatabaseFile(Path)))
        return;
    QStringList Tables;
    {
        TTableUtil Util(DatabaseFile(Path), WorkFolder());
        Tables = Util.TableNames();
    }
    for (const QString& Table : Tables)
        VerifyRebuildTable(Path, Table);
}

void RebuildDatabase(TDatabase& Database)
{
    RebuildDirectory(Database.Directory());
}
