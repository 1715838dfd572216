#include "platform/db/DBTable.h"

#include "platform/db/DBDataSource.h"
#include "platform/db/DBDatabase.h"
#include "platform/db/DBEngine.h"
#include "platform/db/DBError.h"
#include "platform/db/DBFilter.h"
#include "platform/db/DBSchema.h"
#include "platform/db/DBSession.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_set>
#include <sqlite3.h>

using dbengine::QuoteName;
using dbengine::TStatement;
using namespace dbschema;

struct TTable::TStmt : TStatement { };


// Follows the master data source of a detail table.
class TMasterLink : public TDataLink {
public:
    explicit TMasterLink(TTable* Table) : FTable(Table) { }

protected:
    void ActiveChanged() override { FTable->MasterChanged(); }
    void DataSetChanged() override { FTable->MasterChanged(); }
    void DataSetScrolled(int) override { FTable->MasterChanged(); }
    void LayoutChanged() override { FTable->MasterChanged(); }
    void RecordChanged(TField*) override { FTable->MasterChanged(); }

private:
    TTable* FTable;
};

namespace {


// The value of an old column in a restructured field's type and size.
}  // namespace

// ---------------------------------------------------------------- properties

TTable::TTable() = default;

TTable::~TTable()
{
    try {
        Close();
    } catch (...) { }
    FMasterLink.reset();
}

void TTable::CheckClosed(const char* What) const
{
    if (Active())
        throw EDatabaseError(QString("Cannot change ") + What + " of an open table");
}

void TTable::SetDatabaseName(const QString& Value)
{
    CheckClosed("DatabaseName");
    FDatabaseName = Value;
}

void TTable::SetTableName(const QString& Value)
{
    CheckClosed("TableName");
    FTableName = Value;
}

void TTable::SetExclusive(bool Value)
{
    CheckClosed("Exclusive");
    FExclusive = Value;
}

TDatabase& TTable::Database() const
{
    TSession& S = FDatabase ? FDatabase->Session() : ::Session;
    return S.DatabaseByName(FDatabaseName);
}

QString TTable::QualifiedName() const
{
    return dbengine::QualifiedName(FDatabase ? FDatabase->SchemaName() : FDatabaseName, FTableName);
}

QString TTable::TableKey() const
{
    return FDatabaseName.toLower() + "." + FTableName.toLower();
}

qint64 TTable::CurrentRowId() const
{
    return CurrentPos() >= 0 && CurrentPos() < InternalRecordCount() ? KeyAt(CurrentPos()) : -1;
}

// ---------------------------------------------------------------- indexes

QStringList TTable::IndexFields() const
{
    if (!FIndexFieldNames.isEmpty())
        return SplitFieldNames(FIndexFieldNames);
    if (!FIndexName.isEmpty()) {
        const TIndexDef* D = FIndexDefs.Find(FIndexName);
        return D ? SplitFieldNames(D->Fields) : QStringList();
    }
    const TIndexDef* P = FIndexDefs.FindPrimary();
    return P ? SplitFieldNames(P->Fields) : QStringList();
}

void TTable::GetIndexNames(QStringList& List)
{
    List.clear();
    if (!Active())
        UpdateIndexDefs();
    for (const TIndexDef& D : FIndexDefs)
        List << D.Name;
}

void TTable::BuildOrder()
{
    QStringList Fields;
    TIndexOptions Options = 0;
    if (!FIndexFieldNames.isEmpty()) {
        Fields = SplitFieldNames(FIndexFieldNames);
        if (const TIndexDef* D = FIndexDefs.FindByFields(FIndexFieldNames))
            Options = D->Options;
    } else if (!FIndexName.isEmpty()) {
        const TIndexDef* D = FIndexDefs.Find(FIndexName);
        if (!D)
            throw EDatabaseError("Index '" + FIndexName + "' not found");
        Fields = SplitFieldNames(D->Fields);
        Options = D->Options;
    }
    const TIndexDef* P = FIndexDefs.FindPrimary();
    FPrimaryFields = P ? SplitFieldNames(P->Fields) : QStringList();
    if (Fields.isEmpty() && P) {
        Fields = FPrimaryFields;
        Options = P->Options;
    }
    FOrderFields.clear();
    FOrderNoCase.clear();
    FOrderDesc.clear();
    for (const QString& F : Fields) {
        if (FieldDefs().IndexOf(F) < 0)
            throw EDatabaseError("Field '" + F + "' not found");
        FOrderFields << F;
        FOrderNoCase.push_back(Options & ixCaseInsensitive);
        FOrderDesc.push_back(Options & ixDescending);
    }
    for (const QString& F : FPrimaryFields)
        if (!FOrderFields.contains(F, Qt::CaseInsensitive)) {
            FOrderFields << F;
            FOrderNoCase.push_back(P->Options & ixCaseInsensitive);
            FOrderDesc.push_back(P->Options & ixDescending);
        }
    FOrderSlots.clear();
    for (const QString& F : FOrderFields) {
        const TField* Field = FindField(F);
        FOrderSlots.push_back(Field && Field->FieldKind() == fkData ? Field->BufferIndex() : -1);
    }
    sqlite3* Db = FDatabase->Session().Connection();
    FOrderFetch = std::make_unique<TStmt>();
    QStringList Cols;
    for (const QString& F : FOrderFields)
        Cols << QuoteName(F);
    FOrderFetch->Prepare(Db,
                         "SELECT " + (Cols.isEmpty() ? QString("rowid") : Cols.join(", ")) + " FROM "
                             + QualifiedName() + " WHERE rowid = ?");
}

void TTable::SetIndexName(const QString& Value)
{
    if (FIndexName == Value && FIndexFieldNames.isEmpty())
        return;
    if (!Active()) {
        FIndexName = Value;
        FIndexFieldNames.clear();
        return;
    }
    ChangeOrder(Value, QString());
}

void TTable::SetIndexFieldNames(const QString& Value)
{
    if (FIndexFieldNames == Value)
        return;
    if (!Active()) {
        FIndexFieldNames = Value;
        if (!Value.isEmpty())
            FIndexName.clear();
        return;
    }
    ChangeOrder(Value.isEmpty() ? FIndexName : QString(), Value);
}

// An open table changes its order; a name or field list that cannot be
// ordered by leaves the former order in force.
void TTable::ChangeOrder(const QString& Name, const QString& Fields)
{
    CheckBrowseMode();
    const QString OldName = FIndexName, OldFields = FIndexFieldNames;
    FIndexName = Name;
    FIndexFieldNames = Fields;
    try {
        BuildOrder();
    } catch (...) {
        FIndexName = OldName;
        FIndexFieldNames = OldFields;
        BuildOrder();
        throw;
    }
    Refresh();
}

// ---------------------------------------------------------------- master-detail and ranges

TDataSource* TTable::MasterSource() const
{
    // The link forgets a data source that goes away.
    return FMasterLink ? FMasterLink->DataSource() : nullptr;
}

void TTable::SetMasterSource(TDataSource* Value)
{
    if (MasterSource() == Value)
        return;
    if (!Value) {
        FMasterLink.reset();
    } else {
        if (!FMasterLink)
            FMasterLink = std::make_unique<TMasterLink>(this);
        FMasterLink->SetDataSource(Value);
    }
    MasterChanged();
}

void TTable::SetMasterFields(const QString& Value)
{
    FMasterFields = Value;
    MasterChanged();
}

void TTable::ApplyMasterRange()
{
    FMasterActive = false;
    FMasterValues.clear();
    if (!FMasterLink || !FMasterLink->Active() || FMasterFields.isEmpty())
        return;
    TDataSet* Master = FMasterLink->DataSet();
    const QStringList Names = SplitFieldNames(FMasterFields);
    const QStringList Detail = IndexFields();
    if (Detail.size() < Names.size())
        throw EDatabaseError("The index of " + FTableName + " does not hold the master fields "
                             + FMasterFields);
    for (int I = 0; I < Names.size(); ++I) {
        const QVariant V = Master->FieldByName(Names[I]).Value();
        // New detail rows take the link values, so the detail needs the fields.
        const TField& D = FieldByName(Detail[I]);
        FMasterValues << D.ToStored(V);
    }
    FMasterActive = true;
}

void TTable::MasterChanged()
{
    if (!Active() || Opening())
        return;
    const bool WasActive = FMasterActive;
    const QVariantList Old = FMasterValues;
    ApplyMasterRange();
    if (WasActive == FMasterActive && Old == FMasterValues)
        return;
    // A pending detail row belongs to the old master row.
    const bool NewActive = FMasterActive;
    const QVariantList NewValues = FMasterValues;
    FMasterActive = WasActive;
    FMasterValues = Old;
    CheckBrowseMode();
    FMasterActive = NewActive;
    FMasterValues = NewValues;
    BuildKeySet();
    SetCurrentPos(InternalRecordCount() == 0 ? -1 : 0);
    LoadCurrent();
    ClearPositionAfterChange();
    DataEvent(deDataSetChange);
}

void TTable::SetRange(const QVariantList& StartValues, const QVariantList& EndValues)
{
    CheckBrowseMode();
    FRangeActive = true;
    FRangeStart.clear();
    FRangeEnd.clear();
    const QStringList Fields = IndexFields();
    for (int I = 0; I < StartValues.size() && I < Fields.size(); ++I) {
        const TField* F = FindField(Fields[I]);
        FRangeStart << (F ? F->ToStored(StartValues[I]) : StartValues[I]);
    }
    for (int I = 0; I < EndValues.size() && I < Fields.size(); ++I) {
        const TField* F = FindField(Fields[I]);
        FRangeEnd << (F ? F->ToStored(EndValues[I]) : EndValues[I]);
    }
    BuildKeySet();
    First();
}

void TTable::CancelRange()
{
    CheckBrowseMode();
    if (!FRangeActive)
        return;
    FRangeActive = false;
    FRangeStart.clear();
    FRangeEnd.clear();
    BuildKeySet();
    First();
}

// The rows whose leading index fields stand at or after (AtOrAfter) or at or
// before Values in the cursor's order, as the class library's index compares
// keys: field by field, a blank (Null) before every value, a descending
// field turned round, a case-insensitive one without regard to case. Values
// shorter than the key bound its leading fields only.
QString TTable::KeyBound(const QVariantList& Values, bool AtOrAfter, QVariantList& Binds) const
{
    const QStringList Fields = IndexFields();
    const int N = static_cast<int>(std::min(Values.size(), Fields.size()));
    if (N == 0)
        return QString();
    QString SQL;
    int Open = 0;
    for (int I = 0; I < N; ++I) {
        const size_t K = static_cast<size_t>(I);
        QString Col = QuoteName(Fields[I]);
        if (K < FOrderNoCase.size() && FOrderNoCase[K])
            Col += " COLLATE NOCASE";
        const bool Desc = K < FOrderDesc.size() && FOrderDesc[K];
        const QVariant& V = Values[I];
        // Strictly beyond the value in the cursor's order, which SQLite
        // gives Nulls first ascending and last descending: towards greater
        // values, or towards lesser ones and the Nulls.
        const bool Greater = AtOrAfter != Desc;
        QString Beyond;
        if (Greater)
            Beyond = V.isNull() ? Col + " IS NOT NULL" : Col + " > ?";
        else
            Beyond = V.isNull() ? QString("0") : "(" + Col + " < ? OR " + Col + " IS NULL)";
        if (!V.isNull())
            Binds << V;
        SQL += "(" + Beyond + " OR (";
        if (V.isNull()) {
            SQL += Col + " IS NULL";
        } else {
            SQL += Col + " = ?";
            Binds << V;
        }
        SQL += " AND ";
        ++Open;
    }
    SQL += "1";
    for (int I = 0; I < Open; ++I)
        SQL += "))";
    return SQL;
}

QString TTable::WhereClause(QVariantList& Binds) const
{
    QStringList Conds;
    const QStringList Fields = IndexFields();
    auto Col = [&](int I) {
        QString C = QuoteName(Fields[I]);
        if (I < static_cast<int>(FOrderNoCase.size()) && FOrderNoCase[static_cast<size_t>(I)])
            C += " COLLATE NOCASE";
        return C;
    };
    if (FMasterActive)
        for (int I = 0; I < FMasterValues.size(); ++I) {
            Conds << Col(I) + " = ?";
            Binds << FMasterValues[I];
        }
    if (FRangeActive) {
        const QString Start = KeyBound(FRangeStart, true, Binds);
        if (!Start.isEmpty())
            Conds << Start;
        const QString End = KeyBound(FRangeEnd, false, Binds);
        if (!End.isEmpty())
            Conds << End;
    }
    if (const TFilterExpr* E = FilterExpr())
        Conds << E->ToSQL([this](const QString& N) { return FindField(N); }, Binds);
    return Conds.isEmpty() ? QString() : " WHERE " + Conds.join(" AND ");
}

static QString OrderBy(const QStringList& Fields, const std::vector<bool>& NoCase,
                       const std::vector<bool>& Desc)
{
    QStringList Parts;
    for (int I = 0; I < Fields.size(); ++I) {
        QString P = QuoteName(Fields[I]);
        if (NoCase[static_cast<size_t>(I)])
            P += " COLLATE NOCASE";
        if (Desc[static_cast<size_t>(I)])
            P += " DESC";
        Parts << P;
    }
    Parts << "rowid";
    return Parts.join(", ");
}

// The rows read at once: more than a screen of a list.
constexpr size_t FirstKeys = 200;

void TTable::BuildKeySet()
{
    QVariantList Binds;
    const QString Where = WhereClause(Binds);
    FKeysSQL = "SELECT rowid FROM " + QualifiedName() + Where + " ORDER BY "
        + OrderBy(FOrderFields, FOrderNoCase, FOrderDesc);
    FKeysBinds = Binds;
    FKeys.clear();
    FKeysPartial = false;
    FKeyCount = 0;
    FKeyPosValid = false;
    FLastKey = -1;
    sqlite3* Db = FDatabase->Session().Connection();
    if (HasFilterHandler()) {
        // The handler decides row by row: every row is read now.
        TStatement S(Db, FKeysSQL);
        S.BindAll(Binds);
        while (S.Step())
            FKeys.push_back(S.ColumnInt64(0));
        TRecord Tmp(static_cast<size_t>(FieldCount()));
        std::vector<qint64> Kept;
        for (size_t I = 0; I < FKeys.size(); ++I) {
            std::fill(Tmp.begin(), Tmp.end(), QVariant());
            InternalLoad(static_cast<int>(I), Tmp);
            if (RecordAccepted(Tmp))
                Kept.push_back(FKeys[I]);
        }
        FKeys.swap(Kept);
    } else {
        // The first rows and the count in one statement, so that both see
        // the same rows.
        TStatement S(Db,
                     "SELECT rowid, (SELECT count(*) FROM " + QualifiedName() + Where
                         + "), (SELECT max(rowid) FROM " + QualifiedName() + ") FROM " + QualifiedName()
                         + Where + " ORDER BY " + OrderBy(FOrderFields, FOrderNoCase, FOrderDesc) + " LIMIT "
                         + QString::number(FirstKeys));
        S.BindAll(Binds + Binds);
        qint64 Count = 0;
        while (S.Step()) {
            FKeys.push_back(S.ColumnInt64(0));
            Count = S.ColumnInt64(1);
            FKeysMaxRowId = S.ColumnInt64(2);
        }
        FKeyCount = static_cast<int>(
            std::clamp<qint64>(Count, static_cast<qint64>(FKeys.size()), std::numeric_limits<int>::max()));
        FKeysPartial = FKeys.size() < static_cast<size_t>(FKeyCount);
    }
    KeysRead();
}

void TTable::ReadKeys(size_t Count) const
{
    if (!FKeysPartial || FKeys.size() >= Count)
        return;
    const size_t Have = FKeys.size();
    const size_t Total = static_cast<size_t>(FKeyCount);
    if (KeysStale(true)) {
        ReadChangedRest();
        return;
    }
    // Doubling what is held keeps the rows passed over cheap over a walk.
    const qint64 Limit = Count >= Total ? -1 : static_cast<qint64>(std::max(Count - Have, Have));
    TStatement S(FDatabase->Session().Connection(), FKeysSQL + " LIMIT ? OFFSET ?");
    S.BindAll(FKeysBinds + QVariantList{Limit, static_cast<qint64>(Have)});
    qint64 Read = 0;
    while (S.Step()) {
        ++Read;
        FKeys.push_back(S.ColumnInt64(0));
    }
    FKeyPosValid = false;
    if (Limit < 0 || Read < Limit || FKeys.size() >= Total) {
        FKeys.resize(std::max(FKeys.size(), Total), std::numeric_limits<qint64>::min());
        FKeysPartial = false;
    }
}

// Rows written since the first were read shift the rest, so no offset finds
// it: the rest is every row now there that is not held and was there at the
// opening, in the order. The set keeps its count until it is read again (a
// row gone reads empty, as one deleted behind a cursor's back does); rows
// come since show then, as they do for a set read whole.
void TTable::ReadChangedRest() const
{
    const std::unordered_set<qint64> Held(FKeys.begin(), FKeys.end());
    TStatement S(FDatabase->Session().Connection(), FKeysSQL);
    S.BindAll(FKeysBinds);
    while (S.Step()) {
        const qint64 Key = S.ColumnInt64(0);
        if (Key <= FKeysMaxRowId && !Held.contains(Key))
            FKeys.push_back(Key);
    }
    FKeys.resize(std::max(FKeys.size(), static_cast<size_t>(FKeyCount)), std::numeric_limits<qint64>::min());
    FKeysPartial = false;
    FKeyPosValid = false;
}

qint64 TTable::KeyAt(int Pos) const
{
    ReadKeys(static_cast<size_t>(Pos) + 1);
    return FKeys[static_cast<size_t>(Pos)];
}

// The position of the first row the statement yields (row ids in the
// cursor's order) that the cursor holds. Rows written since the key set was
// read, by another cursor, program or statement, are not held yet: when such
// a row comes first, the key set is read again, so that it is found.
int TTable::FirstHeldRow(TStatement& Rows)
{
    std::vector<qint64> Unheld;
    qint64 Held = -1;
    while (Rows.Step()) {
        const qint64 RowId = Rows.ColumnInt64(0);
        if (InternalFindKey(RowId) >= 0) {
            Held = RowId;
            break;
        }
        Unheld.push_back(RowId);
    }
    Rows.Reset();
    if (!Unheld.empty() && State() == dsBrowse) {
        RereadKeysKeepingCurrent();
        for (const qint64 RowId : Unheld)
            if (const int Pos = InternalFindKey(RowId); Pos >= 0)
                return Pos;
    }
    return Held >= 0 ? InternalFindKey(Held) : -1;
}

void TTable::RereadKeysKeepingCurrent()
{
    const qint64 Current = CurrentRowId();
    BuildKeySet();
    const int Pos = Current >= 0 ? InternalFindKey(Current) : -1;
    if (Pos >= 0) {
        SetCurrentPos(Pos);
        return;
    }
    // The current row went meanwhile: show the one now in its place.
    Resync();
    ClearPositionAfterChange();
}

// ---------------------------------------------------------------- cursor

void TTable::ReadSchema()
{
    sqlite3* Db = FDatabase->Session().Connection();
    FieldDefs() = ReadFieldDefs(Db, FDatabase->SchemaName(), FTableName);
    if (FieldDefs().Count() == 0)
        throw EDBEngineError("Table does not exist. Table: " + FTableName, DBIERR_NOSUCHTABLE);
    FIndexDefs = ReadIndexDefs(Db, FDatabase->SchemaName(), FTableName);
    FColumns.clear();
    for (const TFieldDef& D : FieldDefs())
        FColumns << D.Name;
}

void TTable::InternalOpen()
{
    if (FTableName.isEmpty())
        throw EDatabaseError("Missing TableName property");
    TDatabase& Db = Database();
    Db.Open();
    FDatabase = &Db;
    TSession& S = Db.Session();
    const QString Key = TableKey();
    if (S.TableHeldExclusive(Key) || (FExclusive && S.TableInUse(Key)))
        throw EDBEngineError("Table is busy. Table: " + FTableName, DBIERR_LOCKED);
    ReadSchema();
    CreateFieldsFromDefs();
    BuildOrder();

    FFieldColumn.assign(static_cast<size_t>(FieldCount()), -1);
    QStringList Cols;
    for (int I = 0; I < FieldCount(); ++I) {
        TField& F = Fields(I);
        if (F.FieldKind() != fkData)
            continue;
        FFieldColumn[static_cast<size_t>(I)] = static_cast<int>(Cols.size());
        Cols << QuoteName(FieldDefs().Items(FieldDefs().IndexOf(F.FieldName())).Name);
    }
    sqlite3* Conn = S.Connection();
    FFetch = std::make_unique<TStmt>();
    FFetch->Prepare(Conn,
                    "SELECT " + (Cols.isEmpty() ? QString("rowid") : Cols.join(", ")) + " FROM "
                        + QualifiedName() + " WHERE rowid = ?");
    // A photo read through a column value is copied twice (into SQLite's own
    // buffer, then into ours), each copy into freshly faulted memory.
    FBlobColumn.assign(static_cast<size_t>(Cols.size()), QByteArray());
    QStringList LoadCols = Cols;
    bool AnyBlob = false;
    for (int I = 0; I < FieldCount(); ++I) {
        const int C = FFieldColumn[static_cast<size_t>(I)];
        const TFieldType T = Fields(I).DataType();
        if (C < 0 || (T != ftBlob && T != ftGraphic && T != ftBytes && T != ftVarBytes))
            continue;
        FBlobColumn[static_cast<size_t>(C)]
            = FieldDefs().Items(FieldDefs().IndexOf(Fields(I).FieldName())).Name.toUtf8();
        LoadCols[C] = "typeof(" + Cols[C] + ")";
        AnyBlob = true;
    }
    FLoad.reset();
    if (AnyBlob) {
        FLoad = std::make_unique<TStmt>();
        FLoad->Prepare(Conn,
                       "SELECT " + LoadCols.join(", ") + " FROM " + QualifiedName() + " WHERE rowid = ?");
    }
    FInsert.reset();
    FIdentSlots.clear();
    FIdentTypes.clear();
    QStringList IdentCols;
    for (const QString& F : FPrimaryFields) {
        IdentCols << QuoteName(F);
        const TField* Field = FindField(F);
        FIdentSlots.push_back(Field && Field->FieldKind() == fkData ? Field->BufferIndex() : -1);
        FIdentTypes.push_back(FieldDefs().Items(FieldDefs().IndexOf(F)).DataType);
    }
    FIdentFetch = std::make_unique<TStmt>();
    FIdentFetch->Prepare(Conn,
                         "SELECT " + (IdentCols.isEmpty() ? QString("rowid") : IdentCols.join(", "))
                             + " FROM " + QualifiedName() + " WHERE rowid = ?");
    FVersionFetch = std::make_unique<TStmt>();
    FVersionFetch->Prepare(Conn, "PRAGMA " + QuoteName(Db.SchemaName()) + ".data_version");
    FWriteCounter = &S.WriteCounter(Db.SchemaName(), FTableName);
    FRollbackCounter = &S.RollbackCounter();
    FCurrentIdent.clear();
    ApplyMasterRange();
    BuildKeySet();
    S.TableOpened(Key, FExclusive);
    FHoldsTable = true;
    BindDatabase(&Db);
}

void TTable::FinalizeStatements()
{
    FIdentFetch.reset();
    FVersionFetch.reset();
    FFetch.reset();
    FLoad.reset();
    FInsert.reset();
    FOrderFetch.reset();
}

void TTable::InternalClose()
{
    FinalizeStatements();
    FKeys.clear();
    FKeys.shrink_to_fit();
    FKeysPartial = false;
    FKeyCount = 0;
    FKeyPos = {};
    FKeyPosValid = false;
    if (FHoldsTable && FDatabase)
        FDatabase->Session().TableClosed(TableKey(), FExclusive);
    FHoldsTable = false;
    FMasterActive = false;
    FMasterValues.clear();
    FDatabase = nullptr;
    FWriteCounter = nullptr;
    FRollbackCounter = nullptr;
    FCurrentIdent.clear();
}

// ---------------------------------------------------------------- identity

QVariantList TTable::IdentOf(qint64 RowId) const
{
    QVariantList Ident;
    FIdentFetch->Bind(1, RowId);
    if (FIdentFetch->Step()) {
        if (FIdentTypes.empty())
            Ident << FIdentFetch->Column(0);
        for (size_t I = 0; I < FIdentTypes.size(); ++I)
            Ident << FIdentFetch->Column(static_cast<int>(I), FIdentTypes[I]);
    }
    FIdentFetch->Reset();
    return Ident;
}

// The identity of a row just read into Buffer, from the buffer where its
// fields hold the key.
QVariantList TTable::IdentFromBuffer(qint64 RowId, const TRecord& Buffer) const
{
    if (FIdentSlots.empty() || std::find(FIdentSlots.begin(), FIdentSlots.end(), -1) != FIdentSlots.end())
        return IdentOf(RowId);
    QVariantList Ident;
    for (const int Slot : FIdentSlots)
        Ident << Buffer[static_cast<size_t>(Slot)];
    return Ident;
}

QString TTable::IdentCondition(QVariantList& Binds) const
{
    if (FPrimaryFields.isEmpty())
        return QString();
    QStringList Conds;
    for (int I = 0; I < FPrimaryFields.size(); ++I) {
        Conds << QuoteName(FPrimaryFields[I]) + " IS ?";
        Binds << FCurrentIdent.value(I);
    }
    return " AND " + Conds.join(" AND ");
}

qint64 TTable::DataVersion() const
{
    FVersionFetch->Step();
    const qint64 V = FVersionFetch->ColumnInt64(0);
    FVersionFetch->Reset();
    return V;
}

void TTable::KeysRead()
{
    FWriteStamp = FWriteCounter ? *FWriteCounter : 0;
    FRollbackStamp = FRollbackCounter ? *FRollbackCounter : 0;
    FDataVersionStamp = FVersionFetch ? DataVersion() : -1;
}

// Writes through this session are counted per table; another program's
// commits show in the file's data version, asked for in a thorough look.
bool TTable::KeysStale(bool Thorough) const
{
    if (FWriteCounter && *FWriteCounter != FWriteStamp)
        return true;
    if (FRollbackCounter && *FRollbackCounter != FRollbackStamp)
        return true;
    return Thorough && FVersionFetch && DataVersion() != FDataVersionStamp;
}

bool TTable::InternalSync(bool Thorough)
{
    if (!KeysStale(Thorough))
        return false;
    const qint64 Current = CurrentRowId();
    const QVariantList Ident = FCurrentIdent;
    const int OldPos = CurrentPos();
    BuildKeySet();
    int Pos = Current >= 0 ? InternalFindKey(Current) : -1;
    if (Pos >= 0 && IdentOf(Current) != Ident)
        Pos = -1;  // its id now names another row
    if (Pos >= 0) {
        SetCurrentPos(Pos);
        return false;
    }
    if (OldPos < 0 && InternalRecordCount() == 0)
        return false;
    // The row went: the cursor shows the first one that followed it.
    int Next = InternalRecordCount() - 1;
    if (Current >= 0 && OldPos >= 0) {
        // Rows before it in the order keep their places among themselves.
        Next = std::min(OldPos, Next);
    }
    SetCurrentPos(Next);
    LoadCurrent();
    return true;
}

TBookmark TTable::InternalBookmark(int Pos) const
{
    const qint64 RowId = KeyAt(Pos);
    if (Pos == CurrentPos() && !FCurrentIdent.isEmpty())
        return {RowId, FCurrentIdent};
    return {RowId, IdentOf(RowId)};
}

bool TTable::InternalBookmarkHolds(const TBookmark& Bookmark, int Pos) const
{
    const qint64 RowId = KeyAt(Pos);
    if (Bookmark.Ident.isEmpty())
        return true;
    if (Pos == CurrentPos() && FCurrentIdent == Bookmark.Ident)
        return true;
    return IdentOf(RowId) == Bookmark.Ident;
}

int TTable::InternalRecordCount() const
{
    return FKeysPartial ? FKeyCount : static_cast<int>(FKeys.size());
}

void TTable::InternalLoad(int Pos, TRecord& Buffer)
{
    const qint64 RowId = KeyAt(Pos);
    if (FLoad) {
        LoadWithBlobs(RowId, Buffer);
    } else {
        FFetch->Bind(1, RowId);
        const bool Found = FFetch->Step();
        if (Found)
            for (size_t I = 0; I < FFieldColumn.size(); ++I) {
                const int C = FFieldColumn[I];
                if (C >= 0)
                    Buffer[I] = FFetch->Column(C, Fields(static_cast<int>(I)).DataType());
            }
        FFetch->Reset();
    }
    if (&Buffer == &this->Buffer() && Pos == CurrentPos())
        FCurrentIdent = IdentFromBuffer(RowId, Buffer);
}

void TTable::LoadWithBlobs(qint64 RowId, TRecord& Buffer)
{
    FLoad->Bind(1, RowId);
    const bool Found = FLoad->Step();
    // A value of another storage class in a blob column reads as before.
    bool Plain = true;
    for (size_t C = 0; Found && Plain && C < FBlobColumn.size(); ++C) {
        if (FBlobColumn[C].isEmpty())
            continue;
        const char* Type
            = reinterpret_cast<const char*>(sqlite3_column_text(FLoad->Handle(), static_cast<int>(C)));
        Plain = Type && (std::strcmp(Type, "null") == 0 || std::strcmp(Type, "blob") == 0);
    }
    if (Found && !Plain) {
        FLoad->Reset();
        FFetch->Bind(1, RowId);
        if (FFetch->Step())
            for (size_t I = 0; I < FFieldColumn.size(); ++I)
                if (FFieldColumn[I] >= 0)
                    Buffer[I] = FFetch->Column(FFieldColumn[I], Fields(static_cast<int>(I)).DataType());
        FFetch->Reset();
        return;
    }
    if (Found) {
        sqlite3* Conn = FDatabase->Session().Connection();
        const QByteArray Schema = FDatabase->SchemaName().toUtf8();
        const QByteArray Table = FTableName.toUtf8();
        for (size_t I = 0; I < FFieldColumn.size(); ++I) {
            const int C = FFieldColumn[I];
            if (C < 0)
                continue;
            const QByteArray& Blob = FBlobColumn[static_cast<size_t>(C)];
            if (Blob.isEmpty()) {
                Buffer[I] = FLoad->Column(C, Fields(static_cast<int>(I)).DataType());
                continue;
            }
            const char* Type = reinterpret_cast<const char*>(sqlite3_column_text(FLoad->Handle(), C));
            if (!Type || std::strcmp(Type, "null") == 0) {
                Buffer[I] = QVariant();
                continue;
            }
            sqlite3_blob* Handle = nullptr;
            int Rc = sqlite3_blob_open(Conn, Schema.constData(), Table.constData(), Blob.constData(), RowId,
                                       0, &Handle);
            QByteArray Bytes;
            if (Rc == SQLITE_OK) {
                const int N = sqlite3_blob_bytes(Handle);
                if (N > 0) {
                    Bytes.resize(N);
                    Rc = sqlite3_blob_read(Handle, Bytes.data(), N, 0);
                }
            }
            const QString Msg = Rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(Conn));
            sqlite3_blob_close(Handle);
            if (Rc != SQLITE_OK) {
                FLoad->Reset();
                throw EDBEngineError(Msg, DBIERR_ENGINE + Rc);
            }
            // An empty blob reads as null, as through a column value.
            Buffer[I] = Bytes.isEmpty() ? QVariant() : QVariant(Bytes);
        }
    }
    FLoad->Reset();
}

qint64 TTable::InternalKey(int Pos) const
{
    return KeyAt(Pos);
}

int TTable::InternalFindKey(qint64 Key) const
{
    // A row among the first ones is found without reading the rest.
    if (FKeysPartial) {
        const auto It = std::find(FKeys.begin(), FKeys.end(), Key);
        if (It != FKeys.end())
            return static_cast<int>(It - FKeys.begin());
        ReadAllKeys();
    }
    // A detail's few rows are read again after every post: no map for them.
    if (FKeys.size() <= 32) {
        const auto It = std::find(FKeys.begin(), FKeys.end(), Key);
        return It == FKeys.end() ? -1 : static_cast<int>(It - FKeys.begin());
    }
    if (!FKeyPosValid) {
        FKeyPos.clear();
        FKeyPos.reserve(FKeys.size());
        for (size_t I = 0; I < FKeys.size(); ++I)
            FKeyPos.emplace(FKeys[I], static_cast<int>(I));
        FKeyPosValid = true;
    }
    const auto It = FKeyPos.find(Key);
    return It == FKeyPos.end() ? -1 : It->second;
}

// The rows at positions From .. To - 1 now stand elsewhere than the map
// says. A few are put right; for many, the map is rebuilt when next needed,
// so that a run of posts does not pay for it each time.
void TTable::KeyPositionsChanged(size_t From, size_t To)
{
    if (!FKeyPosValid)
        return;
    To = std::min(To, FKeys.size());
    if (To > From + 256) {
        FKeyPosValid = false;
        return;
    }
    for (size_t I = From; I < To; ++I)
        FKeyPos[FKeys[I]] = static_cast<int>(I);
}

void TTable::InternalEdit()
{
    // The values as stored, untouched by the field types, so that the post can
    // tell whether someone else changed them meanwhile.
    FFetch->Bind(1, KeyAt(CurrentPos()));
    const bool Found = FFetch->Step();
    FEditStored.assign(FFieldColumn.size(), QVariant());
    if (Found)
        for (size_t I = 0; I < FFieldColumn.size(); ++I)
            if (FFieldColumn[I] >= 0)
                FEditStored[I] = FFetch->Column(FFieldColumn[I]);
    FFetch->Reset();
    // A row gone, or its id taken over by another row, is not this record.
    if (!Found || IdentOf(KeyAt(CurrentPos())) != FCurrentIdent)
        throw EDBEngineError("Record/Key deleted.", DBIERR_KEYORRECDELETED);
}

void TTable::InternalInitNewRecord(TRecord& Buffer)
{
    if (!FMasterActive)
        return;
    const QStringList Fields = IndexFields();
    for (int I = 0; I < FMasterValues.size() && I < Fields.size(); ++I)
        if (TField* F = FindField(Fields[I]); F && F->FieldKind() == fkData)
            Buffer[static_cast<size_t>(F->BufferIndex())] = FMasterValues[I];
}

qint64 TTable::InternalPost(bool Inserting, const TRecord& Buffer, const std::vector<bool>& Changed)
{
    sqlite3* Db = FDatabase->Session().Connection();
    // The set is changed afterwards: all of it is needed.
    ReadAllKeys();
    // The cursor's own write keeps its keys right (InternalAfterPost).
    const bool KeysWereRight = !KeysStale(false);
    const auto KeepStamp = [&] {
        if (KeysWereRight)
            FWriteStamp = *FWriteCounter;
    };
    if (Inserting) {
        if (!FInsert) {
            QStringList Cols, Marks;
            for (int I = 0; I < DataFieldCount(); ++I) {
                Cols << QuoteName(DataField(I).FieldName());
                Marks << "?";
            }
            FInsert = std::make_unique<TStmt>();
            FInsert->Prepare(Db,
                             Cols.isEmpty() ? "INSERT INTO " + QualifiedName() + " DEFAULT VALUES"
                                            : "INSERT INTO " + QualifiedName() + " (" + Cols.join(", ")
                                     + ") VALUES (" + Marks.join(", ") + ")");
        }
        for (int I = 0; I < DataFieldCount(); ++I)
            FInsert->Bind(I + 1, Buffer[static_cast<size_t>(DataField(I).BufferIndex())]);
        try {
            FInsert->Step();
        } catch (...) {
            FInsert->Reset();
            throw;
        }
        FInsert->Reset();
        KeepStamp();
        return sqlite3_last_insert_rowid(Db);
    }
    const qint64 RowId = FKeys[static_cast<size_t>(CurrentPos())];
    QStringList Sets, Unchanged;
    QVariantList Binds, Was;
    for (int I = 0; I < DataFieldCount(); ++I) {
        const size_t Slot = static_cast<size_t>(DataField(I).BufferIndex());
        if (!Changed[Slot])
            continue;
        const QString Col = QuoteName(DataField(I).FieldName());
        Sets << Col + " = ?";
        Binds << Buffer[Slot];
        // A field changed by someone else since the edit began is not written
        // over: that would lose their change (a counter drawn twice).
        const QVariant Old = Slot < FEditStored.size() ? FEditStored[Slot] : QVariant();
        if (Old.isNull()) {
            Unchanged << "(" + Col + " IS NULL OR length(" + Col + ") = 0)";
        } else {
            Unchanged << Col + " IS ?";
            Was << Old;
        }
    }
    if (Sets.isEmpty())
        return RowId;
    Binds << RowId;
    QVariantList IdentBinds;
    const QString Ident = IdentCondition(IdentBinds);
    Binds << IdentBinds;
    Binds << Was;
    const QString Where = Ident + (Unchanged.isEmpty() ? QString() : " AND " + Unchanged.join(" AND "));
    const int Rows = dbengine::Exec(
        Db, "UPDATE " + QualifiedName() + " SET " + Sets.join(", ") + " WHERE rowid = ?" + Where, Binds);
    KeepStamp();
    if (Rows == 0) {
        TStatement S(Db, "SELECT 1 FROM " + QualifiedName() + " WHERE rowid = ?" + Ident);
        S.BindAll(QVariantList{RowId} + IdentBinds);
        if (S.Step())
            throw EDBEngineError("Couldn't perform the edit because another user changed the record.",
                                 DBIERR_RECCHANGED);
        throw EDBEngineError("Record/Key deleted.", DBIERR_KEYORRECDELETED);
    }
    return RowId;
}

QVariantList TTable::OrderValues(qint64 RowId)
{
    QVariantList Out;
    FOrderFetch->Bind(1, RowId);
    if (FOrderFetch->Step())
        for (int I = 0; I < FOrderFields.size(); ++I)
            Out << FOrderFetch->Column(I);
    FOrderFetch->Reset();
    return Out;
}

int TTable::InsertPosition(qint64 RowId, const TRecord& Buffer)
{
    if (FOrderFields.isEmpty())
        return static_cast<int>(std::lower_bound(FKeys.begin(), FKeys.end(), RowId) - FKeys.begin());
    // The posted row's order values are in the buffer when its fields hold them.
    QVariantList Mine;
    Mine.reserve(static_cast<qsizetype>(FOrderSlots.size()));
    for (const int Slot : FOrderSlots) {
        if (Slot < 0) {
            Mine = OrderValues(RowId);
            break;
        }
        Mine << Buffer[static_cast<size_t>(Slot)];
    }
    const qint64 Last = FKeys.empty() ? -1 : FKeys.back();
    auto Compare = [&](qint64 Other) {
        const QVariantList Theirs = Other == FLastKey ? FLastValues : OrderValues(Other);
        for (int I = 0; I < FOrderFields.size(); ++I) {
            int C = dbengine::CompareStored(Mine.value(I), Theirs.value(I),
                                            FOrderNoCase[static_cast<size_t>(I)]);
            if (FOrderDesc[static_cast<size_t>(I)])
                C = -C;
            if (C != 0)
                return C;
        }
        return RowId < Other ? -1 : RowId > Other ? 1 : 0;
    };
    // Rows are mostly appended at the end of the order.
    if (FKeys.empty() || Compare(Last) > 0) {
        FLastKey = RowId;
        FLastValues = Mine;
        return static_cast<int>(FKeys.size());
    }
    size_t Lo = 0, Hi = FKeys.size() - 1;
    while (Lo < Hi) {
        const size_t Mid = (Lo + Hi) / 2;
        if (Compare(FKeys[Mid]) > 0)
            Lo = Mid + 1;
        else
            Hi = Mid;
    }
    return static_cast<int>(Lo);
}

int TTable::InternalAfterPost(qint64 Key, bool Inserting)
{
    ReadAllKeys();
    FCurrentIdent = IdentOf(Key);
    // With a master, a range or a filter only the posted row is looked at:
    // the others kept their places.
    if ((FMasterActive || FRangeActive || FilterExpr() || HasFilterHandler()) && !RowHeld(Key)) {
        const int Old = Inserting ? -1 : InternalFindKey(Key);
        if (Old >= 0) {
            FKeys.erase(FKeys.begin() + Old);
            if (FKeyPosValid)
                FKeyPos.erase(Key);
            KeyPositionsChanged(static_cast<size_t>(Old), FKeys.size());
            FLastKey = -1;
        }
        // The cursor shows the row that took the posted one's place.
        const int At = Old >= 0 ? Old : CurrentPos();
        return FKeys.empty() ? -1 : std::clamp(At, 0, static_cast<int>(FKeys.size()) - 1);
    }
    int Old = -1;
    if (!Inserting) {
        const int Cur = CurrentPos();
        Old = Cur >= 0 && Cur < static_cast<int>(FKeys.size()) && FKeys[static_cast<size_t>(Cur)] == Key
            ? Cur
            : InternalFindKey(Key);
        if (Old >= 0)
            FKeys.erase(FKeys.begin() + Old);
    }
    if (FLastKey == Key || (!FKeys.empty() && FLastKey != FKeys.back()))
        FLastKey = -1;
    const int Pos = InsertPosition(Key, Buffer());
    FKeys.insert(FKeys.begin() + Pos, Key);
    if (Old >= 0)
        KeyPositionsChanged(static_cast<size_t>(std::min(Old, Pos)),
                            static_cast<size_t>(std::max(Old, Pos)) + 1);
    else
        KeyPositionsChanged(static_cast<size_t>(Pos), FKeys.size());
    return Pos;
}

// Whether a row belongs in the cursor's set: its master values, range and
// filter, and the OnFilterRecord handler over the record as posted.
bool TTable::RowHeld(qint64 RowId)
{
    QVariantList Binds{RowId};
    QString Where = WhereClause(Binds);
    Where = Where.isEmpty() ? QString() : " AND (" + Where.mid(QString(" WHERE ").size()) + ")";
    TStatement S(FDatabase->Session().Connection(),
                 "SELECT 1 FROM " + QualifiedName() + " WHERE rowid = ?" + Where);
    S.BindAll(Binds);
    if (!S.Step())
        return false;
    if (!HasFilterHandler())
        return true;
    TRecord Posted = Buffer();
    return RecordAccepted(Posted);
}

void TTable::InternalDelete(int Pos)
{
    sqlite3* Db = FDatabase->Session().Connection();
    ReadAllKeys();
    const qint64 RowId = FKeys[static_cast<size_t>(Pos)];
    const bool KeysWereRight = !KeysStale(false);
    // Only the row the cursor shows: its id and its key as shown.
    QVariantList Binds{RowId};
    const QString Ident = IdentCondition(Binds);
    const int Changes
        = dbengine::Exec(Db, "DELETE FROM " + QualifiedName() + " WHERE rowid = ?" + Ident, Binds);
    if (KeysWereRight)
        FWriteStamp = *FWriteCounter;
    if (Changes == 0)
        throw EDBEngineError("Record/Key deleted.", DBIERR_KEYORRECDELETED);
    FKeys.erase(FKeys.begin() + Pos);
    if (FKeyPosValid)
        FKeyPos.erase(RowId);
    KeyPositionsChanged(static_cast<size_t>(Pos), FKeys.size());
    FLastKey = -1;
}

void TTable::InternalRefresh()
{
    ApplyMasterRange();
    BuildKeySet();
}

bool TTable::InternalReadColumn(int Pos, const TField& Field, std::vector<QVariant>& Values)
{
    // A few rows are quicker fetched one by one; blobs are never read in bulk.
    constexpr size_t FewRows = 256;
    ReadAllKeys();
    const size_t From = static_cast<size_t>(std::max(Pos, 0));
    const size_t Slot = static_cast<size_t>(Field.BufferIndex());
    if (From >= FKeys.size() || FKeys.size() - From < FewRows || Slot >= FFieldColumn.size()
        || FFieldColumn[Slot] < 0 || IsBlobType(Field.DataType()))
        return false;
    // One pass in row id order, then each row of the order found by its id.
    const QString Column = FieldDefs().Items(FieldDefs().IndexOf(Field.FieldName())).Name;
    TStatement S(FDatabase->Session().Connection(),
                 "SELECT rowid, " + QuoteName(Column) + " FROM " + QualifiedName() + " ORDER BY rowid");
    std::vector<std::pair<qint64, QVariant>> Rows;
    Rows.reserve(FKeys.size());
    while (S.Step())
        Rows.emplace_back(S.ColumnInt64(0), S.Column(1, Field.DataType()));
    Values.clear();
    Values.reserve(FKeys.size() - From);
    for (size_t I = From; I < FKeys.size(); ++I) {
        const auto It = std::lower_bound(Rows.begin(), Rows.end(), FKeys[I],
                                         [](const auto& Row, qint64 Key) { return Row.first < Key; });
        // A row gone since the keys were read reads empty, as a fetch does.
        Values.push_back(It != Rows.end() && It->first == FKeys[I] ? It->second : QVariant());
    }
    return true;
}

// "Col = ?" with Value to bind, or "Col IS NULL".
static void AddEquals(QStringList& Conds, QVariantList& Binds, const QString& Col, const QVariant& Value)
{
    if (Value.isNull()) {
        Conds << Col + " IS NULL";
    } else {
        Conds << Col + " = ?";
        Binds << Value;
    }
}

int TTable::FirstHeldRowWhere(QString Where, const QStringList& Conds, const QVariantList& Binds)
{
    if (!Conds.isEmpty())
        Where += (Where.isEmpty() ? " WHERE " : " AND ") + Conds.join(" AND ");
    TStatement S(FDatabase->Session().Connection(),
                 "SELECT rowid FROM " + QualifiedName() + Where + " ORDER BY "
                     + OrderBy(FOrderFields, FOrderNoCase, FOrderDesc));
    S.BindAll(Binds);
    return FirstHeldRow(S);
}

int TTable::InternalLocate(const QStringList& Names, const QVariantList& Values, TLocateOptions Options)
{
    if (HasFilterHandler())
        return TDataSet::InternalLocate(Names, Values, Options);
    QVariantList Binds;
    QString Where = WhereClause(Binds);
    QStringList Conds;
    for (int I = 0; I < Names.size(); ++I) {
        TField& F = FieldByName(Names[I]);
        if (F.FieldKind() != fkData)
            return TDataSet::InternalLocate(Names, Values, Options);
        const QString Col = QuoteName(F.FieldName());
        const QVariant V = Values.value(I);
        const bool Text = F.DataType() == ftString || F.DataType() == ftMemo;
        if (V.isNull() || (Text && V.toString().isEmpty())) {
            Conds << Col + " IS NULL";
        } else if (Text) {
            // The rule of the data set's own comparison, so that a handler
            // of OnFilterRecord changes nothing in what is found.
            const QString S = V.toString();
            const int Flags = ((Options & loCaseInsensitive) ? 1 : 0) | ((Options & loPartialKey) ? 2 : 0);
            if (Flags == 0) {
                Conds << Col + " = ?";
                Binds << S;
            } else {
                Conds << "sl_sametext(" + Col + ", ?, " + QString::number(Flags) + ")";
                Binds << S;
            }
        } else {
            AddEquals(Conds, Binds, Col, F.ToStored(V));
        }
    }
    return FirstHeldRowWhere(Where, Conds, Binds);
}

bool TTable::FindKey(const QVariantList& Values)
{
    CheckBrowseMode();
    const QStringList Fields = IndexFields();
    if (Values.size() > Fields.size())
        throw EDatabaseError("Too many key values for the index of " + FTableName);
    QVariantList Binds;
    QString Where = WhereClause(Binds);
    QStringList Conds;
    for (int I = 0; I < Values.size(); ++I) {
        const TField* F = FindField(Fields[I]);
        const QVariant V = F ? F->ToStored(Values[I]) : Values[I];
        QString Col = QuoteName(Fields[I]);
        if (FOrderNoCase[static_cast<size_t>(I)])
            Col += " COLLATE NOCASE";
        AddEquals(Conds, Binds, Col, V);
    }
    const int Pos = FirstHeldRowWhere(Where, Conds, Binds);
    if (Pos < 0)
        return false;
    if (BeforeScroll)
        BeforeScroll(*this);
    SetCurrentPos(Pos);
    LoadCurrent();
    ClearPositionAfterChange();
    DataEvent(deDataSetChange);
    if (AfterScroll)
        AfterScroll(*this);
    return true;
}

void TTable::FindNearest(const QVariantList& Values)
{
    CheckBrowseMode();
    const QStringList Fields = IndexFields();
    QVariantList Binds;
    QString Where = WhereClause(Binds);
    QVariantList Key;
    for (int I = 0; I < Values.size() && I < Fields.size(); ++I) {
        const TField* F = FindField(Fields[I]);
        Key << (F ? F->ToStored(Values[I]) : Values[I]);
    }
    // The first row at or after the key in the index's order.
    const QString Near = KeyBound(Key, true, Binds);
    const int Pos = FirstHeldRowWhere(Where, Near.isEmpty() ? QStringList() : QStringList{Near}, Binds);
    if (Pos < 0) {
        Last();
        return;
    }
    SetCurrentPos(Pos);
    LoadCurrent();
    ClearPositionAfterChange();
    DataEvent(deDataSetChange);
}

void TTable::GotoCurrent(TTable& Other)
{
    CheckBrowseMode();
    Other.CheckBrowseMode();
    if (Other.FDatabaseName.compare(FDatabaseName, Qt::CaseInsensitive) != 0
        || Other.FTableName.compare(FTableName, Qt::CaseInsensitive) != 0)
        throw EDatabaseError("Table '" + Other.FTableName + "' is not the same table as '" + FTableName
                             + "'");
    const qint64 Key = Other.CurrentRowId();
    int Pos = InternalFindKey(Key);
    if (Pos < 0 && Key >= 0) {
        BuildKeySet();
        Pos = InternalFindKey(Key);
    }
    if (Pos < 0)
        DatabaseError("Record not found");
    SetCurrentPos(Pos);
    LoadCurrent();
    ClearPositionAfterChange();
    DataEvent(deDataSetChange);
}
