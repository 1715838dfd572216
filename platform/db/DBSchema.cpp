#include "platform/db/DBSchema.h"

#include "platform/db/DBEngine.h"
#include "platform/db/DBError.h"

#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

using dbengine::QuoteName;
using dbengine::TStatement;

namespace dbschema {

QString PrimaryIndexName(const QString& Table)
{
    return Table + "#PK";
}

QString StoredIndexName(const QString& Table, const QString& Name)
{
    return Name.isEmpty() ? PrimaryIndexName(Table) : Table + "$" + Name;
}

QString SearchIndexName(const QString& Table, const QString& Name)
{
    return Table + "~" + Name;
}

bool IsSearchIndexName(const QString& Table, const QString& Stored)
{
    return Stored.startsWith(Table + "~", Qt::CaseInsensitive);
}

TFieldDefs ReadFieldDefs(sqlite3* Db, const QString& Schema, const QString& Table)
{
    TFieldDefs Defs;
    TStatement S(Db, "SELECT name, type FROM pragma_table_info(?, ?) ORDER BY cid");
    S.BindAll({Table, Schema});
    while (S.Step()) {
        int Size = 0;
        bool Required = false;
        const TFieldType Type = dbengine::TypeFromDeclared(S.Column(1).toString(), &Size, &Required);
        Defs.Add(S.Column(0).toString(), Type == ftUnknown ? ftString : Type, Size, Required);
    }
    return Defs;
}

TIndexDefs ReadIndexDefs(sqlite3* Db, const QString& Schema, const QString& Table, QStringList* StoredNames)
{
    TIndexDefs Defs;
    TStatement L(Db, "SELECT name, \"unique\", origin FROM pragma_index_list(?, ?) ORDER BY name");
    L.BindAll({Table, Schema});
    struct TRaw {
        QString Name;
        bool Unique;
        QString Origin;
    };
    std::vector<TRaw> Raw;
    while (L.Step())
        if (!IsSearchIndexName(Table, L.Column(0).toString()))
            Raw.push_back({L.Column(0).toString(), L.Column(1).toLongLong() != 0, L.Column(2).toString()});
    // The primary index first, as the engine lists it.
    std::stable_sort(Raw.begin(), Raw.end(), [&](const TRaw& A, const TRaw& B) {
        const bool PA = A.Name.compare(PrimaryIndexName(Table), Qt::CaseInsensitive) == 0 || A.Origin == "pk";
        const bool PB = B.Name.compare(PrimaryIndexName(Table), Qt::CaseInsensitive) == 0 || B.Origin == "pk";
        return PA && !PB;
    });
    static const QRegularExpression Extended("^(.*)@(\\d+)$");
    for (const TRaw& R : Raw) {
        TStatement X(
            Db, "SELECT name, \"desc\", coll FROM pragma_index_xinfo(?, ?) WHERE key = 1 ORDER BY seqno");
        X.BindAll({R.Name, Schema});
        bool Primary = R.Name.compare(PrimaryIndexName(Table), Qt::CaseInsensitive) == 0 || R.Origin == "pk";
        QString Name = R.Name;
        if (Primary)
            Name.clear();
        else if (R.Name.startsWith(Table + "$", Qt::CaseInsensitive))
            Name = R.Name.mid(Table.size() + 1);
        // The primary key's fields that the index carries after its own are no part of it.
        int Own = -1;
        if (!Primary)
            if (const auto M = Extended.match(Name); M.hasMatch()) {
                Name = M.captured(1);
                Own = M.captured(2).toInt();
            }
        QStringList Fields;
        bool Desc = false, NoCase = false;
        while (X.Step()) {
            if (Own >= 0 && Fields.size() >= Own)
                break;
            Fields << X.Column(0).toString();
            Desc = Desc || X.Column(1).toLongLong() != 0;
            NoCase = NoCase || X.Column(2).toString().compare("NOCASE", Qt::CaseInsensitive) == 0;
        }
        TIndexOptions Options = 0;
        if (Primary)
            Options |= ixPrimary | ixUnique;
        if (R.Unique)
            Options |= ixUnique;
        if (Desc)
            Options |= ixDescending;
        if (NoCase)
            Options |= ixCaseInsensitive;
        Defs.Add(Name, Fields.join(';'), Options);
        if (StoredNames)
            *StoredNames << R.Name;
    }
    return Defs;
}

QStringList PrimaryFields(const TIndexDefs& Defs, TIndexOptions* Options)
{
    const TIndexDef* P = Defs.FindPrimary();
    if (Options)
        *Options = P ? P->Options : 0;
    return P ? SplitFieldNames(P->Fields) : QStringList();
}

QString IndexSQL(const QString& Schema, const QString& Table, const QString& Name, const QString& Fields,
                 TIndexOptions Options, const QString& DescFields, const QStringList& KeyFields,
                 TIndexOptions KeyOptions)
{
    const bool Primary = Options & ixPrimary;
    const bool Unique = Primary || (Options & ixUnique);
    const QStringList Desc = SplitFieldNames(DescFields);
    QStringList Cols;
    for (const QString& F : SplitFieldNames(Fields)) {
        QString C = QuoteName(F);
        if (Options & ixCaseInsensitive)
            C += " COLLATE NOCASE";
        if ((Options & ixDescending) && (Desc.isEmpty() || Desc.contains(F, Qt::CaseInsensitive)))
            C += " DESC";
        Cols << C;
    }
    if (Cols.isEmpty())
        throw EDatabaseError("Index " + Name + " has no fields");
    QString Stored = StoredIndexName(Table, Primary ? QString() : Name);
    if (!Unique && !KeyFields.isEmpty()) {
        const QStringList Own = SplitFieldNames(Fields);
        Stored += "@" + QString::number(Own.size());
        for (const QString& K : KeyFields) {
            if (Own.contains(K, Qt::CaseInsensitive))
                continue;
            QString C = QuoteName(K);
            if (KeyOptions & ixCaseInsensitive)
                C += " COLLATE NOCASE";
            if (KeyOptions & ixDescending)
                C += " DESC";
            Cols << C;
        }
    }
    return QString("CREATE ") + (Unique ? "UNIQUE " : "") + "INDEX " + dbengine::QualifiedName(Schema, Stored)
        + " ON " + QuoteName(Table) + " (" + Cols.join(", ") + ")";
}

static bool IsTextType(TFieldType T)
{
    return T == ftString || T == ftMemo;
}

static bool IsWholeType(TFieldType T)
{
    return T == ftSmallint || T == ftInteger || T == ftWord || T == ftAutoInc || T == ftBoolean;
}

QString Converted(const QString& Col, TFieldType From, const TFieldDef& To)
{
    if (To.DataType == ftString) {
        const QString Text = IsTextType(From) ? Col : "CAST(" + Col + " AS TEXT)";
        return To.Size > 0 ? "NULLIF(substr(" + Text + ", 1, " + QString::number(To.Size) + "), '')" : Text;
    }
    if (To.DataType == ftMemo)
        return IsTextType(From) ? Col : "CAST(" + Col + " AS TEXT)";
    if (IsBlobType(To.DataType))
        return IsBlobType(From) && From != ftMemo ? Col : "CAST(" + Col + " AS BLOB)";
    if (IsWholeType(To.DataType))
        return IsWholeType(From) ? Col : "CAST(" + Col + " AS INTEGER)";
    return IsTextType(From) || IsBlobType(From) ? "CAST(" + Col + " AS REAL)" : Col;
}

}  // namespace dbschema
