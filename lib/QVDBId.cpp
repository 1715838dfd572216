#include "lib/QVDB.h"

#include "lib/QVDBStatement.h"
#include "platform/db/DBError.h"
#include "platform/db/DBQuery.h"
#include "platform/db/DBTable.h"

int NextId(const QString& DatabaseName, const QString& GeneratorTableName, const QString& TableName,
           const QString& FieldName)
{
    TTable Work;
    Work.SetDatabaseName(DatabaseName);
    Work.SetTableName(GeneratorTableName);
    Work.Open();
    return NextIdFromTable(Work, TableName, FieldName);
}

int NextIdFromTable(TTable& Table, const QString& TableName, const QString& FieldName)
{
    for (int Attempt = 1;; ++Attempt) {
        try {
            // The cursor knows the rows as they were when it was read: a row that
            // another program appended since (the likely cause of the failed try)
            // must be seen, or every try appends it again.
            if (Attempt > 1)
                Table.Refresh();
            int Result = 1;
            if (Table.FindKey({TableName, FieldName})) {
                Table.Edit();
                TField& Counter = Table.FieldByName("Counter");
                Result = Counter.AsInteger() + 1;
                Counter.SetAsInteger(Result);
            } else {
                Table.Append();
                Table.FieldByName("TableName").SetAsString(TableName);
                Table.FieldByName("FieldName").SetAsString(FieldName);
                Table.FieldByName("Counter").SetAsInteger(1);
            }
            Table.Post();
            return Result;
        } catch (const EDBEngineError&) {
            // The engine's refusals (a lock held by another program, two
            // programs appending the first row of a counter) pass; try again.
            Table.Cancel();
            if (Attempt >= 3)
                throw;
        } catch (...) {
            // Anything else fails the same way every time.
            Table.Cancel();
            throw;
        }
    }
}

namespace {

// The rows of the table behind a data set, when it is a table: no free
// value can lie above that many siblings.
qint64 TableRowCount(TDataSet& DataSet)
{
    auto* Table = dynamic_cast<TTable*>(&DataSet);
    if (!Table)
        return -1;
    TQuery Count;
    Count.SetSQL("SELECT COUNT(*) FROM " + TableReference(Table->DatabaseName(), Table->TableName()));
    Count.Open();
    return Count.Fields(0).AsInteger();
}

}  // namespace

int PostWithFreeId(TDataSet& Table, const QString& FieldName)
{
    qint64 Limit = -2;
    for (int Candidate = 0;; ++Candidate) {
        Table.FieldByName(FieldName).SetAsInteger(Candidate);
        try {
            Table.Post();
            return Candidate;
        } catch (const EDBEngineError& E) {
            if (E.LastErrorCode() != DBIERR_KEYVIOL)
                throw;
            // Values 0 to the number of rows cannot all be taken by siblings: a
            // clash beyond them is on a key without this field, and trying on
            // would never end.
            if (Limit == -2)
                Limit = TableRowCount(Table);
            if (Limit >= 0 && Candidate > Limit)
                throw;
        }
    }
}
