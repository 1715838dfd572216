#pragma once

#include "platform/db/DBDataSet.h"

#include <map>
#include <cstdint>
#include <unordered_map>

struct sqlite3_stmt;
namespace dbengine {
class TStatement;
}
class TDataSource;
class TMasterLink;

// A cursor on one table of a database. Opening reads only the count and the
// first of the ordered keys of the rows in range (the active index, ties by
// primary key, Nulls first), the other keys when they are needed; each
// record is fetched by its key when it becomes current.
class TTable : public TDataSet {
public:
    TTable();
    ~TTable() override;

    QString DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& Value);  // only while closed
    QString TableName() const { return FTableName; }
    void SetTableName(const QString& Value);  // only while closed
    QString TableType() const { return "PARADOX"; }
    bool Exclusive() const { return FExclusive; }
    void SetExclusive(bool Value);  // only while closed
    // The database this table is bound to (looked up by name); raises
    // "Database X not found".
    TDatabase& Database() const;

    // The active index: by name (empty: the primary index) or by its fields.
    QString IndexName() const { return FIndexName; }
    void SetIndexName(const QString& Value);
    QString IndexFieldNames() const { return FIndexFieldNames; }
    void SetIndexFieldNames(const QString& Value);
    QStringList IndexFields() const;  // the fields of the active index
    int IndexFieldCount() const { return static_cast<int>(IndexFields().size()); }
    void GetIndexNames(QStringList& List);

    // Master-detail: the range follows the master's current row, MasterFields
    // matched with the leading fields of the active index.
    TDataSource* MasterSource() const;
    void SetMasterSource(TDataSource* Value);
    QString MasterFields() const { return FMasterFields; }
    void SetMasterFields(const QString& Value);

    // Ranges over the leading fields of the active index (inclusive bounds).
    void SetRange(const QVariantList& StartValues, const QVariantList& EndValues);
    void CancelRange();
    // The first record whose leading index fields equal Values; false (cursor
    // unchanged) when none.
    bool FindKey(const QVariantList& Values);
    void FindNearest(const QVariantList& Values);
    // Makes this cursor's current record the one current in Other (same table).
    void GotoCurrent(TTable& Other);

    // Definitions: filled by the caller before CreateTable or a restructure;
    // Update reads them from the stored table.
    TIndexDefs& IndexDefs() { return FIndexDefs; }
    const TIndexDefs& IndexDefs() const { return FIndexDefs; }
    void UpdateFieldDefs();
    void UpdateIndexDefs();

    bool Exists();
    // Creates the table from FieldDefs and IndexDefs, replacing a table of that name.
    void CreateTable();
    void DeleteTable();
    void EmptyTable();
    void AddIndex(const QString& Name, const QString& Fields, TIndexOptions Options,
                  const QString& DescFields = QString());
    void DeleteIndex(const QString& Name);
    // An index that only speeds up the engine's own queries (plain fields,
    // ascending, no collation): it is none of IndexDefs, orders nothing, and
    // goes when the table is created or restructured. Made when missing.
    void AddSearchIndex(const QString& Name, const QString& Fields);
    // In-place restructure of the closed table to NewFields: a field whose name
    // (case ignored) the table has keeps its values, converted to the new type
    // and size; others are added empty; fields not named are dropped. The
    // indexes named in DropIndexes are dropped (an empty name is the primary
    // index); the others are built again afterwards where their fields remain.
    void RestructureFields(const TFieldDefs& NewFields, const QStringList& DropIndexes);
    // The same to the table's own FieldDefs and IndexDefs: every index dropped,
    // then the IndexDefs added in their order.
    void Restructure();

    // --- not for callers
    void MasterChanged();
    qint64 CurrentRowId() const;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    int InternalRecordCount() const override;
    void InternalLoad(int Pos, TRecord& Buffer) override;
    qint64 InternalKey(int Pos) const override;
    int InternalFindKey(qint64 Key) const override;
    qint64 InternalPost(bool Inserting, const TRecord& Buffer, const std::vector<bool>& Changed) override;
    void InternalDelete(int Pos) override;
    void InternalRefresh() override;
    int InternalAfterPost(qint64 Key, bool Inserting) override;
    int InternalLocate(const QStringList& Fields, const QVariantList& Values,
                       TLocateOptions Options) override;
    void InternalInitNewRecord(TRecord& Buffer) override;
    bool InternalReadColumn(int Pos, const TField& Field, std::vector<QVariant>& Values) override;
    void InternalEdit() override;
    bool InternalSync(bool Thorough) override;
    TBookmark InternalBookmark(int Pos) const override;
    bool InternalBookmarkHolds(const TBookmark& Bookmark, int Pos) const override;

private:
    struct TStmt;
    QString QualifiedName() const;
    QString TableKey() const;
    void ReadSchema();
    void BuildOrder();
    void ChangeOrder(const QString& Name, const QString& Fields);
    QString WhereClause(QVariantList& Binds) const;
    QString KeyBound(const QVariantList& Values, bool AtOrAfter, QVariantList& Binds) const;
    void BuildKeySet();
    void ReadKeys(size_t Count) const;  // at least Count keys held, or all
    void ReadChangedRest() const;
    void ReadAllKeys() const { ReadKeys(SIZE_MAX); }
    qint64 KeyAt(int Pos) const;
    bool RowHeld(qint64 RowId);
    int FirstHeldRow(dbengine::TStatement& Rows);
    void RereadKeysKeepingCurrent();
    int InsertPosition(qint64 RowId, const TRecord& Buffer);
    QVariantList OrderValues(qint64 RowId);
    void ApplyMasterRange();
    void FinalizeStatements();
    void CheckClosed(const char* What) const;
    // The open database, for a change of the structure (the table closed and
    // used by no cursor) or of its indexes (used by no other cursor).
    TDatabase& StructureDatabase();
    TDatabase& IndexDatabase();
    // FirstHeldRow of the rows that meet Where (of WhereClause) and Conds.
    int FirstHeldRowWhere(QString Where, const QStringList& Conds, const QVariantList& Binds);
    void KeyPositionsChanged(size_t From, size_t To);
    void LoadWithBlobs(qint64 RowId, TRecord& Buffer);
    // A row's identity: its primary key values (its row id in a table
    // without a key); empty when no row has that id.
    QVariantList IdentOf(qint64 RowId) const;
    QVariantList IdentFromBuffer(qint64 RowId, const TRecord& Buffer) const;
    qint64 DataVersion() const;
    void KeysRead();
    bool KeysStale(bool Thorough) const;
    // A condition on the current row's identity, for updates and deletes.
    QString IdentCondition(QVariantList& Binds) const;

    QString FDatabaseName;
    QString FTableName;
    bool FExclusive = false;
    bool FHoldsTable = false;
    QString FIndexName;
    QString FIndexFieldNames;
    QString FMasterFields;
    std::unique_ptr<TMasterLink> FMasterLink;
    TIndexDefs FIndexDefs;

    // Open cursor.
    TDatabase* FDatabase = nullptr;
    QStringList FColumns;  // stored columns, table order
    std::vector<int> FFieldColumn;  // per buffer slot: column index or -1
    QStringList FOrderFields;  // index fields, then primary key fields
    std::vector<bool> FOrderNoCase;
    std::vector<bool> FOrderDesc;
    std::vector<int> FOrderSlots;  // buffer slot of each order field, -1 when none
    QStringList FPrimaryFields;
    // Row ids in order. Opening reads the first rows and the count; the
    // rest is read when a later position is asked for, and all of it before
    // the cursor changes the set or looks a row id up.
    mutable std::vector<qint64> FKeys;
    mutable bool FKeysPartial = false;
    int FKeyCount = 0;  // rows in the set while FKeys holds only the first
    qint64 FKeysMaxRowId = 0;  // the highest row id at the opening
    QString FKeysSQL;  // the set's query and its values, for the rest
    QVariantList FKeysBinds;
    // Row id -> position in FKeys; rebuilt on the first look-up after a
    // change it was not kept up to date with.
    mutable std::unordered_map<qint64, int> FKeyPos;
    mutable bool FKeyPosValid = false;
    qint64 FLastKey = -1;  // the order values of the last row, kept
    QVariantList FLastValues;  // for rows appended one after the other
    bool FRangeActive = false;
    QVariantList FRangeStart, FRangeEnd;
    bool FMasterActive = false;
    QVariantList FMasterValues;
    std::unique_ptr<TStmt> FFetch, FInsert, FOrderFetch;
    // Loads a row as FFetch does, but yields only typeof() of blob columns;
    // their bytes are read straight into the field's buffer.
    std::unique_ptr<TStmt> FLoad;
    std::vector<QByteArray> FBlobColumn;  // per load column: column name (UTF-8) of a blob, else empty
    std::vector<QVariant> FEditStored;  // per buffer slot: the row's values as the edit found them
    std::unique_ptr<TStmt> FIdentFetch, FVersionFetch;
    std::vector<int> FIdentSlots;  // buffer slot of each primary key field, -1 when none
    std::vector<TFieldType> FIdentTypes;
    QVariantList FCurrentIdent;  // of the record the cursor shows
    const quint64* FWriteCounter = nullptr;  // the session's count of writes to the table
    quint64 FWriteStamp = 0;  // its value when the keys were last right
    const quint64* FRollbackCounter = nullptr;
    quint64 FRollbackStamp = 0;
    qint64 FDataVersionStamp = -1;
};
