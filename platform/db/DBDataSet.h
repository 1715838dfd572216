#pragma once

#include "platform/db/DBField.h"
#include "platform/db/DBFieldDefs.h"

#include <functional>
#include <memory>
#include <vector>

class TDataSource;
class TDatabase;
class TSession;
class TFilterExpr;

// What tables and queries have in common: a cursor over ordered records, one
// record buffer, the states of the class library and its events. Subclasses
// provide the records (the Internal* operations).
class TDataSet {
public:
    using TDataSetNotifyEvent = std::function<void(TDataSet&)>;
    using TFilterRecordEvent = std::function<void(TDataSet&, bool& Accept)>;

    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    QString Name;  // the component's name, used in messages

    // --- opening
    void Open();
    void Close();  // a record being edited or inserted is dropped, never posted
    bool Active() const { return FState != dsInactive; }
    void SetActive(bool Value) { Value ? Open() : Close(); }
    TDataSetState State() const { return FState; }

    // --- fields
    // Persistent fields: declared before opening, they are the data set's
    // fields in this order (data fields name a subset of the columns);
    // without any, the data set makes one field per column at each open.
    TField& AddField(std::unique_ptr<TField> Field);
    TField& AddField(const QString& Name, TFieldType Type = ftUnknown, int Size = 0);
    TField& AddCalcField(const QString& Name, TFieldType Type, int Size = 0);
    TField& AddLookupField(const QString& Name, TFieldType Type, int Size, TDataSet* LookupDataSet,
                           const QString& KeyFields, const QString& LookupKeyFields,
                           const QString& LookupResultField);
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    TField& Fields(int Index) const { return *FFields.at(static_cast<size_t>(Index)); }
    TField* FindField(const QString& Name) const;  // case ignored
    TField& FieldByName(const QString& Name) const;  // raises "Field 'X' not found"
    QVariant FieldValues(const QString& Name) const { return FieldByName(Name).Value(); }
    void GetFieldNames(QStringList& List) const;
    TFieldDefs& FieldDefs() { return FFieldDefs; }
    const TFieldDefs& FieldDefs() const { return FFieldDefs; }
    bool DefaultFields() const { return !FPersistent; }

    // --- navigation
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int Distance);  // returns the distance moved
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    int RecordCount() const;
    int RecNo() const;  // 1-based; 0 when there is no current record
    bool IsEmpty() const;
    void Refresh();  // re-reads the records, staying on the current one (by key)

    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& Bookmark);  // raises "Record not found"
    bool BookmarkValid(const TBookmark& Bookmark) const;
    void FreeBookmark(TBookmark&) { }
    // Without moving, for grids: the bookmark of record RecNo (1-based; none
    // when out of range) and the record number of a bookmark (0 when the
    // record is not, or no longer, in the data set).
    TBookmark BookmarkAt(int RecNo) const;
    int RecNoOf(const TBookmark& Bookmark) const;

    bool Locate(const QString& KeyFields, const QVariantList& KeyValues, TLocateOptions Options = 0);
    bool Locate(const QString& KeyFields, const QVariant& KeyValue, TLocateOptions Options = 0)
    {
        return Locate(KeyFields, QVariantList{KeyValue}, Options);
    }
    // The ResultFields value of the first record matching, without moving; Null when none.
    QVariant Lookup(const QString& KeyFields, const QVariantList& KeyValues, const QString& ResultFields);

    // Runs Read with the fields showing record RecNo (1-based) without moving
    // the cursor or telling anyone: for grids that paint many rows. Fields
    // cannot be assigned meanwhile; a record being edited or inserted stays
    // as it is.
    void ReadRecord(int RecNo, const std::function<void()>& Read);
    // The number (1-based) of the first record from RecNo on for which Match,
    // reading Field as ReadRecord lets it, returns true; 0 when none. Does not
    // move. Only Field is to be read: a data field's values are read in one
    // pass over its column where the data set can, the other fields then
    // reading Null.
    int FindRecord(int RecNo, const TField& Field, const std::function<bool()>& Match);

    // --- controls
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    // --- editing
    void Edit();  // on an empty data set: Insert
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();  // in Insert state only a Cancel
    void CheckBrowseMode();
    void UpdateRecord();
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    virtual bool CanModify() const { return !ReadOnly; }
    bool ReadOnly = false;
    void ClearFields();
    void AppendRecord(const QVariantList& Values);
    void InsertRecord(const QVariantList& Values);

    // --- filters
    // A filter text of comparisons (=, <>, <, >, <=, >=, IS NULL, IS NOT NULL),
    // joined by AND, OR, NOT and parentheses; values quoted, numbers, True,
    // False. Applied together with OnFilterRecord while Filtered is set.
    QString Filter() const { return FFilterText; }
    void SetFilter(const QString& Value);
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool Value);

    // --- events, set by the owning window
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TFilterRecordEvent OnFilterRecord;

    // --- data sources (not for callers; TDataSource registers itself)
    void AddDataSource(TDataSource* Source);
    void RemoveDataSource(TDataSource* Source);
    int DataSourceCount() const { return static_cast<int>(FDataSources.size()); }
    TDataSource* DataSources(int Index) const { return FDataSources.at(static_cast<size_t>(Index)); }

    // --- the fields' side (not for callers)
    QVariant GetFieldData(const TField& Field) const;
    QVariant GetOldFieldData(const TField& Field) const;
    void SetFieldData(TField& Field, const QVariant& Stored);
    void DataEvent(TDataEvent Event, TField* Field = nullptr);
    TDatabase* BoundDatabase() const { return FBoundDatabase; }

protected:
    using TRecord = std::vector<QVariant>;

    // Subclasses: prepare the cursor and FieldDefs (InternalOpen) and free it.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual int InternalRecordCount() const = 0;
    // Reads record Pos (0-based) into Buffer (one slot per field, by
    // TField::BufferIndex), filling the slots of the data fields.
    virtual void InternalLoad(int Pos, TRecord& Buffer) = 0;
    virtual qint64 InternalKey(int Pos) const = 0;  // bookmark key of record Pos
    virtual int InternalFindKey(qint64 Key) const = 0;  // position of a key; -1 when gone
    // Writes the buffer; returns the new record's bookmark key.
    virtual qint64 InternalPost(bool Inserting, const TRecord& Buffer, const std::vector<bool>& Changed);
    virtual void InternalDelete(int Pos);
    // Re-reads the records; the current position is found again afterwards.
    virtual void InternalRefresh() = 0;
    // The filter changed: rebuild the record set.
    virtual void InternalFilterChanged() { InternalRefresh(); }
    // Record positions after a post: where the key now stands.
    virtual int InternalAfterPost(qint64 Key, bool Inserting) = 0;
    virtual int InternalLocate(const QStringList& Fields, const QVariantList& Values, TLocateOptions Options);
    // The stored values of one data field for the records from Pos (0-based)
    // to the end, in order; false when the data set reads them only record by
    // record.
    virtual bool InternalReadColumn(int Pos, const TField& Field, std::vector<QVariant>& Values)
    {
        (void)Pos, (void)Field, (void)Values;
        return false;
    }
    virtual void InternalInitNewRecord(TRecord& Buffer);  // detail link values
    // The current record is about to be edited: raises when it is gone.
    virtual void InternalEdit() { }
    // Records written or deleted behind the cursor's back are taken in (a
    // thorough look also asks after other programs' writes); true when the
    // current record went, the cursor now showing the one in its place.
    virtual bool InternalSync(bool Thorough)
    {
        (void)Thorough;
        return false;
    }
    // The bookmark of record Pos, and whether a bookmark's record is still
    // the one at position Pos.
    virtual TBookmark InternalBookmark(int Pos) const { return {InternalKey(Pos), {}}; }
    virtual bool InternalBookmarkHolds(const TBookmark& Bookmark, int Pos) const
    {
        (void)Bookmark;
        (void)Pos;
        return true;
    }
    virtual void CheckCanModify() const;

    // Helpers for subclasses.
    void BindDatabase(TDatabase* Database);
    void CreateFieldsFromDefs();  // default fields, or resolve persistent ones
    int DataFieldCount() const { return FDataFieldCount; }
    TField& DataField(int I) const { return *FDataFields.at(static_cast<size_t>(I)); }
    int CurrentPos() const { return FPos; }
    void SetCurrentPos(int Pos) { FPos = Pos; }
    void Resync();  // reload the current record and tell the controls
    void LoadCurrent();
    bool RecordAccepted(TRecord& Buffer);  // OnFilterRecord over a loaded record
    bool HasFilterHandler() const { return FFiltered && OnFilterRecord != nullptr; }
    const TFilterExpr* FilterExpr() const { return FFiltered ? FFilterExprPtr.get() : nullptr; }
    void CheckActive() const;
    void SetState(TDataSetState Value);
    bool Opening() const { return FOpening; }
    void ClearPositionAfterChange();
    void Scrolled();
    TRecord& Buffer() { return FBuffer; }

private:
    void DoCalcFields(TRecord& Buffer);
    void CheckRequiredFields();
    void BeginInsertAppend(bool Append);
    void FreeEditBuffers();
    void MoveTo(int Pos);
    int BookmarkPos(const TBookmark& Bookmark) const;
    void Sync(bool Thorough) const;
    void ReleaseCursor() noexcept;

    TDataSetState FState = dsInactive;
    std::vector<std::unique_ptr<TField>> FFields;
    std::vector<TField*> FDataFields;
    int FDataFieldCount = 0;
    bool FPersistent = false;
    TFieldDefs FFieldDefs;
    TRecord FBuffer;
    TRecord FOldBuffer;
    std::vector<bool> FChanged;
    int FPos = -1;
    int FSavedPos = -1;
    bool FBof = true;
    bool FEof = true;
    bool FModified = false;
    bool FOpening = false;
    int FDisableCount = 0;
    bool FStateChangedWhileDisabled = false;
    QString FFilterText;
    bool FFiltered = false;
    std::unique_ptr<TFilterExpr> FFilterExprPtr;
    std::vector<TDataSource*> FDataSources;
    TDatabase* FBoundDatabase = nullptr;
    TRecord* FCalcBuffer = nullptr;  // record being calculated or read
    bool FReadingOther = false;
};
