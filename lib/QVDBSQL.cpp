#include "lib/QVDB.h"

#include "lib/QVDBStatement.h"
#include "platform/db/DBError.h"
#include "platform/db/DBQuery.h"

#include <cmath>

namespace {

bool IsTextKind(int Kind)
{
    return Kind == vtChar || Kind == vtString || Kind == vtPChar || Kind == vtAnsiString;
}

bool IsNullKind(int Kind)
{
    return Kind == vtPointer || Kind == vtObject || Kind == vtClass;
}

[[noreturn]] void Unhandled(int Kind)
{
    throw EDatabaseError("Unhandled data type " + QString::number(Kind) + " in SQLValueAsString");
}

QString TextLiteral(const QString& Text)
{
    // A double-quoted text would name a column in SQL; the literal is quoted
    // with single quotes, a single quote inside doubled.
    QString Inner = Text;
    Inner.replace('\'', "''");
    return '\'' + Inner + '\'';
}

QString FloatLiteral(double Value)
{
    if (std::isnan(Value))
        return "NULL";
    if (std::isinf(Value))
        return Value > 0 ? "9e999" : "-9e999";
    return QString::number(Value, 'g', 15);  // always a decimal point
}

// A field name in a statement. Not in double quotes: SQLite takes a
// double-quoted name that matches no column for a text, so a misspelt name
// would silently match nothing.
QString FieldReference(const QString& Name)
{
    QString Inner = Name;
    Inner.replace('`', "``");
    return '`' + Inner + '`';
}

// The WHERE terms; Name and Value give the texts that stand for the name and
// the value at a position.
template <typename TNameText, typename TValueText>
QString WhereTerms(const QStringList& FieldNames, const TVarRecs& Values, TNameText Name, TValueText Value)
{
    QString Clause;
    for (qsizetype I = 0; I < FieldNames.size(); ++I) {
        if (FieldNames[I].isEmpty())
            continue;
        if (!Clause.isEmpty())
            Clause += " AND ";
        Clause += Name(FieldNames[I]) + " = ";
        Clause
            += static_cast<size_t>(I) < Values.size() ? Value(static_cast<int>(I)) : QStringLiteral("NULL");
    }
    return Clause;
}

}  // namespace

QString SQLValueAsString(const TVarRec& Value)
{
    switch (Value.VType) {
    case vtInteger: return QString::number(Value.Value.toInt());
    case vtBoolean: return Value.Value.toBool() ? "TRUE" : "FALSE";
    case vtExtended: return FloatLiteral(Value.Value.toDouble());
    default:
        if (IsTextKind(Value.VType))
            return TextLiteral(Value.Value.toString());
        if (IsNullKind(Value.VType))
            return "NULL";
        Unhandled(Value.VType);
    }
}

QString SQLWhereClause(const QStringList& FieldNames, const TVarRecs& Values)
{
    return WhereTerms(
        FieldNames, Values, [](const QString& Name) { return Name; },
        [&](int I) { return SQLValueAsString(Values[static_cast<size_t>(I)]); });
}

QString TableReference(const QString& DatabaseName, const QString& TableName)
{
    // A double quote inside a name is doubled, or it would end the reference.
    QString Inner = ":" + DatabaseName + ":" + TableName;
    Inner.replace('"', "\"\"");
    return '"' + Inner + '"';
}

void AddWhere(TQuery& Query, const QStringList& FieldNames, const TVarRecs& Values)
{
    // Values are bound as parameters, never pasted into the statement.
    QVariantList Binds;
    std::vector<int> Kinds;
    const QString Clause = WhereTerms(FieldNames, Values, FieldReference, [&](int I) -> QString {
        const TVarRec& V = Values[static_cast<size_t>(I)];
        if (IsNullKind(V.VType))
            return "NULL";
        if (V.VType != vtInteger && V.VType != vtBoolean && V.VType != vtExtended && !IsTextKind(V.VType))
            Unhandled(V.VType);
        Kinds.push_back(V.VType);
        Binds << V.Value;
        return ":W" + QString::number(Binds.size() - 1);
    });
    if (Clause.isEmpty())
        return;
    Query.AddSQL(" WHERE " + Clause);
    for (qsizetype I = 0; I < Binds.size(); ++I) {
        TParam& P = Query.ParamByName("W" + QString::number(I));
        switch (Kinds[static_cast<size_t>(I)]) {
        case vtInteger: P.SetAsInteger(Binds[I].toInt()); break;
        case vtBoolean: P.SetAsBoolean(Binds[I].toBool()); break;
        case vtExtended: P.SetAsFloat(Binds[I].toDouble()); break;
        default: P.SetAsString(Binds[I].toString()); break;
        }
    }
}

void CopyRecords(const QString& SourceDatabase, const QString& TargetDatabase, const QString& SourceTable,
                 const QString& TargetTable, const QStringList& FieldNames, const TVarRecs& Values)
{
    const QString Target = TargetDatabase.isEmpty() ? SourceDatabase : TargetDatabase;
    const QString Into = TargetTable.isEmpty() ? SourceTable : TargetTable;
    TQuery Query;
    Query.AddSQL("INSERT INTO " + TableReference(Target, Into) + " SELECT * FROM "
                 + TableReference(SourceDatabase, SourceTable));
    AddWhere(Query, FieldNames, Values);
    Query.ExecSQL();
}

void DeleteRecords(const QString& DatabaseName, const QString& TableName, const QStringList& FieldNames,
                   const TVarRecs& Values)
{
    TQuery Query;
    Query.AddSQL("DELETE FROM " + TableReference(DatabaseName, TableName));
    AddWhere(Query, FieldNames, Values);
    Query.ExecSQL();
}

void CopyTables(const QString& SourceDatabase, const QString& TargetDatabase, const QStringList& SourceTables,
                const QStringList& TargetTables, const QStringList& FieldNames, const TVarRecs& Values)
{
    for (qsizetype I = 0; I < SourceTables.size(); ++I)
        CopyRecords(SourceDatabase, TargetDatabase, SourceTables[I], TargetTables.value(I), FieldNames,
                    Values);
}

void DeleteTables(const QString& DatabaseName, const QStringList& TableNames, const QStringList& FieldNames,
                  const TVarRecs& Values)
{
    for (const QString& Table : TableNames)
        DeleteRecords(DatabaseName, Table, FieldNames, Values);
}
