#include "lib/QVDB.h"

#include "platform/db/DBDatabase.h"
#include "platform/db/DBError.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"

bool TableExists(TTable& Table)
{
    QStringList Names;
    Session.GetTableNames(Table.DatabaseName(), QString(), false, false, Names);
    for (const QString& Name : Names)
        if (Name.compare(Table.TableName(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void RestructureTable(TTable& Table, bool Pack, bool Protect, const QString& Password)
{
    // Packing and protection have no meaning for this engine; the request
    // carries them all the same.
    Q_UNUSED(Pack);
    Q_UNUSED(Protect);
    if (!Password.isEmpty())
        Session.AddPassword(Password);

    TTable Work;
    Work.SetDatabaseName(Table.DatabaseName());
    Work.SetTableName(Table.TableName());
    Work.SetExclusive(true);
    Work.Open();
    const QString Type = Work.TableType();
    if (Type != "PARADOX" && Type != "DBASE")
        throw EDatabaseError("Field altering can only occur on Paradox or dBASE tables");

    QStringList DropIndexes;
    const bool HasFields = Table.FieldDefs().Count() > 0;
    if (HasFields) {
        Work.UpdateIndexDefs();
        for (const TIndexDef& Index : Work.IndexDefs())
            DropIndexes << Index.Name;
    }
    Work.Close();

    // Fields are matched by name, case ignored: a kept field keeps its
    // values, the required flag follows the definition. Fields and indexes
    // change together or not at all: a table left without its primary index
    // would fail every later start.
    Work.Database().RunAtomically([&] {
        if (HasFields)
            Work.RestructureFields(Table.FieldDefs(), DropIndexes);
        Work.Open();
        try {
            for (const TIndexDef& Index : Table.IndexDefs())
                Work.AddIndex(Index.Name, Index.Fields, Index.Options);
        } catch (...) {
            Work.Close();
            throw;
        }
    });
}
