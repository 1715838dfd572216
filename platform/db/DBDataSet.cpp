#include "platform/db/DBDataSet.h"

#include "platform/sys/Restore.h"

#include "platform/db/DBDataSource.h"
#include "platform/db/DBDatabase.h"
#include "platform/db/DBEngine.h"
#include "platform/db/DBError.h"
#include "platform/db/DBFilter.h"

#include <algorithm>

namespace {

// Runs an optional event handler.
void Fire(const TDataSet::TDataSetNotifyEvent& Event, TDataSet& DataSet)
{
    if (Event)
        Event(DataSet);
}

bool SameValue(const QVariant& Stored, const QVariant& Wanted, TLocateOptions Options)
{
    if (Stored.isNull() || Wanted.isNull())
        return Stored.isNull() && Wanted.isNull();
    if (Stored.typeId() == QMetaType::QString)
        return dbengine::SameText(Stored.toString(), Wanted.toString(), Options & loCaseInsensitive,
                                  Options & loPartialKey);
    if (Stored.typeId() == QMetaType::Bool)
        return Stored.toBool() == Wanted.toBool();
    return dbengine::CompareStored(Stored, Wanted, false) == 0;
}

}  // namespace

TDataSet::TDataSet() = default;

TDataSet::~TDataSet()
{
    // Subclasses close in their own destructors; here only the data sources
    // are told that the data set goes.
    for (TDataSource* Source : std::vector<TDataSource*>(FDataSources)) {
        try {
            Source->DataSetDestroyed();
        } catch (...) {
            // a detail that cannot let go of its pending row keeps it
        }
    }
}

// ---------------------------------------------------------------- opening

void TDataSet::Open()
{
    if (Active())
        return;
    Fire(BeforeOpen, *this);
    FOpening = true;
    try {
        InternalOpen();
        FBuffer.assign(FFields.size(), QVariant());
        FChanged.assign(FFields.size(), false);
        FModified = false;
        FPos = InternalRecordCount() > 0 ? 0 : -1;
        FBof = true;
        FEof = FPos < 0;
        LoadCurrent();
    } catch (...) {
        FOpening = false;
        ReleaseCursor();
        if (!FPersistent)
            FFields.clear();
        FDataFields.clear();
        FState = dsInactive;
        throw;
    }
    FOpening = false;
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    Fire(AfterOpen, *this);
    if (FPos >= 0)
        Fire(AfterScroll, *this);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    Fire(BeforeClose, *this);
    // A record being edited is dropped, never posted.
    FState = dsBrowse;
    FModified = false;
    ReleaseCursor();
    FBuffer.clear();
    FOldBuffer.clear();
    FPos = -1;
    FBof = FEof = true;
    SetState(dsInactive);
    FDataFields.clear();
    if (!FPersistent)
        FFields.clear();
    Fire(AfterClose, *this);
}

// Closing goes on whatever the cursor's own close says: the data set ends
// closed and no longer counted by its database.
void TDataSet::ReleaseCursor() noexcept
{
    try {
        InternalClose();
    } catch (...) { }
    if (FBoundDatabase)
        FBoundDatabase->DataSetClosed(this);
    FBoundDatabase = nullptr;
}

void TDataSet::BindDatabase(TDatabase* Database)
{
    FBoundDatabase = Database;
    if (Database)
        Database->DataSetOpened(this);
}

void TDataSet::CheckActive() const
{
    if (!Active())
        DatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::SetState(TDataSetState Value)
{
    if (FState == Value)
        return;
    FState = Value;
    DataEvent(deUpdateState);
}

// ---------------------------------------------------------------- fields

TField& TDataSet::AddField(std::unique_ptr<TField> Field)
{
    if (Active())
        DatabaseError("Cannot perform this operation on an open dataset");
    if (!FPersistent)
        FFields.clear();
    FPersistent = true;
    if (FindField(Field->FieldName()))
        DatabaseError("Duplicate field name '" + Field->FieldName() + "'");
    FFields.push_back(std::move(Field));
    TField& F = *FFields.back();
    F.Bind(this, static_cast<int>(FFields.size()) - 1, 0);
    return F;
}

TField& TDataSet::AddField(const QString& Name, TFieldType Type, int Size)
{
    return AddField(CreateField(Name, Type, Size));
}

TField& TDataSet::AddCalcField(const QString& Name, TFieldType Type, int Size)
{
    TField& F = AddField(CreateField(Name, Type, Size));
    F.SetFieldKind(fkCalculated);
    return F;
}

TField& TDataSet::AddLookupField(const QString& Name, TFieldType Type, int Size, TDataSet* LookupDataSet,
                                 const QString& KeyFields, const QString& LookupKeyFields,
                                 const QString& LookupResultField)
{
    TField& F = AddField(CreateField(Name, Type, Size));
    F.SetFieldKind(fkLookup);
    F.LookupDataSet = LookupDataSet;
    F.KeyFields = KeyFields;
    F.LookupKeyFields = LookupKeyFields;
    F.LookupResultField = LookupResultField;
    return F;
}

TField* TDataSet::FindField(const QString& Name) const
{
    // Names are unique without regard to case, and callers mostly spell
    // them as declared: an exact match is looked for first.
    for (const auto& F : FFields)
        if (F->FieldName() == Name)
            return F.get();
    for (const auto& F : FFields)
        if (F->FieldName().compare(Name, Qt::CaseInsensitive) == 0)
            return F.get();
    return nullptr;
}

TField& TDataSet::FieldByName(const QString& Name) const
{
    TField* F = FindField(Name);
    if (!F)
        throw EDatabaseError("Field '" + Name + "' not found");
    return *F;
}

void TDataSet::GetFieldNames(QStringList& List) const
{
    List.clear();
    for (const auto& F : FFields)
        List << F->FieldName();
}

void TDataSet::CreateFieldsFromDefs()
{
    FDataFields.clear();
    if (FPersistent) {
        for (int I = 0; I < static_cast<int>(FFields.size()); ++I) {
            TField& F = *FFields[static_cast<size_t>(I)];
            int FieldNo = 0;
            if (F.FieldKind() == fkData) {
                const int D = FFieldDefs.IndexOf(F.FieldName());
                if (D < 0)
                    throw EDatabaseError("Field '" + F.FieldName() + "' not found");
                const TFieldDef& Def = FFieldDefs.Items(D);
                if (F.IsTypeUnresolved())
                    F.ResolveType(Def.DataType, Def.Size);
                if (F.DataType() == ftString && Def.Size > 0)
                    F.SetSize(Def.Size);
                if (Def.Required)
                    F.SetRequired(true);
                FieldNo = Def.FieldNo;
                FDataFields.push_back(&F);
            }
            F.Bind(this, I, FieldNo);
        }
    } else {
        FFields.clear();
        for (const TFieldDef& Def : FFieldDefs) {
            auto F = CreateField(Def.Name, Def.DataType, Def.Size);
            F->SetRequired(Def.Required);
            F->Bind(this, static_cast<int>(FFields.size()), Def.FieldNo);
            FDataFields.push_back(F.get());
            FFields.push_back(std::move(F));
        }
    }
    FDataFieldCount = static_cast<int>(FDataFields.size());
}

QVariant TDataSet::GetFieldData(const TField& Field) const
{
    const size_t I = static_cast<size_t>(Field.BufferIndex());
    if (FCalcBuffer && I < FCalcBuffer->size())
        return (*FCalcBuffer)[I];
    if (I >= FBuffer.size())
        return QVariant();
    return FBuffer[I];
}

QVariant TDataSet::GetOldFieldData(const TField& Field) const
{
    const size_t I = static_cast<size_t>(Field.BufferIndex());
    // The edit's old values belong to the current record, not to one read aside.
    if (FReadingOther)
        return GetFieldData(Field);
    if (FState == dsEdit && I < FOldBuffer.size())
        return FOldBuffer[I];
    if (FState == dsInsert)
        return QVariant();
    return GetFieldData(Field);
}

void TDataSet::SetFieldData(TField& Field, const QVariant& Stored)
{
    const size_t I = static_cast<size_t>(Field.BufferIndex());
    if (FReadingOther && FState != dsCalcFields)
        DatabaseError("Field '" + Field.DisplayLabel() + "' cannot be modified while another record is read");
    if (FState == dsCalcFields && FCalcBuffer) {
        if (Field.FieldKind() == fkData)
            DatabaseError("Field '" + Field.DisplayLabel() + "' cannot be modified");
        (*FCalcBuffer)[I] = Stored;
        return;
    }
    if (FState != dsEdit && FState != dsInsert)
        DatabaseError("Dataset not in edit or insert mode");
    if (Field.ReadOnly() || Field.FieldKind() == fkCalculated)
        DatabaseError("Field '" + Field.DisplayLabel() + "' cannot be modified");
    if (Field.OnValidate) {
        const QVariant Old = FBuffer[I];
        FBuffer[I] = Stored;
        try {
            Field.OnValidate(Field);
        } catch (...) {
            FBuffer[I] = Old;
            throw;
        }
    } else {
        FBuffer[I] = Stored;
    }
    FChanged[I] = true;
    FModified = true;
    DoCalcFields(FBuffer);
    DataEvent(deFieldChange, &Field);
    // The controls of calculated and look-up fields show what the change
    // made of them before the row is posted.
    if (FDataFieldCount != static_cast<int>(FFields.size()))
        for (const auto& F : FFields)
            if (F->FieldKind() != fkData)
                DataEvent(deFieldChange, F.get());
    if (Field.OnChange)
        Field.OnChange(Field);
}

void TDataSet::DoCalcFields(TRecord& Buffer)
{
    if (FDataFieldCount == static_cast<int>(FFields.size()) && !OnCalcFields)
        return;
    for (const auto& F : FFields)
        if (F->FieldKind() != fkData)
            Buffer[static_cast<size_t>(F->BufferIndex())] = QVariant();
    const TRestore<TDataSetState> KeepState(FState, dsCalcFields);
    const TRestore<TRecord*> KeepBuffer(FCalcBuffer, &Buffer);
    for (const auto& F : FFields) {
        if (F->FieldKind() != fkLookup || !F->LookupDataSet || !F->LookupDataSet->Active())
            continue;
        QVariantList Keys;
        for (const QString& K : SplitFieldNames(F->KeyFields))
            Keys << FieldByName(K).Value();
        const QVariant V = F->LookupDataSet->Lookup(F->LookupKeyFields, Keys, F->LookupResultField);
        Buffer[static_cast<size_t>(F->BufferIndex())] = F->ToStored(V);
    }
    if (OnCalcFields)
        OnCalcFields(*this);
}

// ---------------------------------------------------------------- records

void TDataSet::LoadCurrent()
{
    std::fill(FBuffer.begin(), FBuffer.end(), QVariant());
    const int Count = InternalRecordCount();
    FPos = Count > 0 ? std::clamp(FPos, 0, Count - 1) : -1;
    if (FPos >= 0)
        InternalLoad(FPos, FBuffer);
    if (FPos >= 0 && FBuffer.size() == FFields.size())
        DoCalcFields(FBuffer);
}

void TDataSet::Resync()
{
    LoadCurrent();
    DataEvent(deDataSetChange);
}

bool TDataSet::RecordAccepted(TRecord& Buffer)
{
    if (!HasFilterHandler())
        return true;
    const TDataSetState Saved = FState;
    TRecord* SavedBuffer = FCalcBuffer;
    FCalcBuffer = &Buffer;
    FState = dsBrowse;
    bool Accept = true;
    try {
        DoCalcFields(Buffer);
        FCalcBuffer = &Buffer;
        OnFilterRecord(*this, Accept);
    } catch (...) {
        FCalcBuffer = SavedBuffer;
        FState = Saved;
        throw;
    }
    FCalcBuffer = SavedBuffer;
    FState = Saved;
    return Accept;
}

void TDataSet::ClearPositionAfterChange()
{
    FBof = FEof = InternalRecordCount() == 0;
}

void TDataSet::Scrolled()
{
    DataEvent(deDataSetScroll);
}

// ---------------------------------------------------------------- navigation

void TDataSet::MoveTo(int Pos)
{
    FPos = Pos;
    LoadCurrent();
}

// Only a browsing cursor takes in others' changes: an edit keeps its record.
void TDataSet::Sync(bool Thorough) const
{
    if (FState == dsBrowse)
        const_cast<TDataSet*>(this)->InternalSync(Thorough);
}

void TDataSet::First()
{
    CheckBrowseMode();
    Sync(true);
    Fire(BeforeScroll, *this);
    MoveTo(InternalRecordCount() > 0 ? 0 : -1);
    FBof = true;
    FEof = FPos < 0;
    DataEvent(deDataSetChange);
    Fire(AfterScroll, *this);
}

void TDataSet::Last()
{
    CheckBrowseMode();
    Sync(true);
    Fire(BeforeScroll, *this);
    MoveTo(InternalRecordCount() - 1);
    FEof = true;
    FBof = FPos < 0;
    DataEvent(deDataSetChange);
    Fire(AfterScroll, *this);
}

int TDataSet::MoveBy(int Distance)
{
    CheckBrowseMode();
    // When the current record went, the one in its place is the next (when
    // it went last, there is none).
    const int WasAt = FPos;
    if (Distance != 0 && FState == dsBrowse && InternalSync(false)) {
        Fire(BeforeScroll, *this);
        FBof = FEof = InternalRecordCount() == 0;
        if (Distance > 0 && FPos >= 0 && FPos == WasAt)
            --Distance;
        if (Distance == 0 || FPos < 0) {
            DataEvent(deDataSetChange);
            Fire(AfterScroll, *this);
            return 0;
        }
        DataEvent(deDataSetChange);
    }
    const int Count = InternalRecordCount();
    if (Distance == 0 || (Distance > 0 && FEof) || (Distance < 0 && FBof) || Count == 0) {
        if (Count == 0)
            FBof = FEof = true;
        return 0;
    }
    Fire(BeforeScroll, *this);
    FBof = FEof = false;
    const long long Wanted = static_cast<long long>(FPos) + Distance;
    int Target = static_cast<int>(std::clamp<long long>(Wanted, 0, Count - 1));
    if (Wanted > Count - 1)
        FEof = true;
    if (Wanted < 0)
        FBof = true;
    const int Moved = Target - FPos;
    if (Moved != 0) {
        MoveTo(Target);
        DataEvent(deDataSetScroll);
    }
    Fire(AfterScroll, *this);
    return Moved;
}

void TDataSet::Next()
{
    MoveBy(1);
}

void TDataSet::Prior()
{
    MoveBy(-1);
}

int TDataSet::RecordCount() const
{
    CheckActive();
    Sync(true);
    return InternalRecordCount();
}

int TDataSet::RecNo() const
{
    if (!Active() || FState == dsInsert)
        return 0;
    return FPos + 1;
}

bool TDataSet::IsEmpty() const
{
    if (!Active())
        return true;
    Sync(false);
    return FState != dsInsert && InternalRecordCount() == 0;
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    Fire(BeforeRefresh, *this);
    const TBookmark Current = FPos >= 0 ? InternalBookmark(FPos) : TBookmark{};
    const int OldPos = FPos;
    InternalRefresh();
    int Pos = BookmarkPos(Current);
    if (Pos < 0)
        Pos = InternalRecordCount() > 0 ? std::clamp(OldPos, 0, InternalRecordCount() - 1) : -1;
    MoveTo(Pos);
    ClearPositionAfterChange();
    DataEvent(deDataSetChange);
    Fire(AfterRefresh, *this);
}

TBookmark TDataSet::GetBookmark() const
{
    if (!Active() || FPos < 0 || FState == dsInsert)
        return {};
    return InternalBookmark(FPos);
}

TBookmark TDataSet::BookmarkAt(int RecNo) const
{
    if (!Active() || RecNo < 1 || RecNo > InternalRecordCount())
        return {};
    return InternalBookmark(RecNo - 1);
}

// Where a bookmark's record stands; -1 when it is gone, also when another
// record took over its key.
int TDataSet::BookmarkPos(const TBookmark& Bookmark) const
{
    if (!Active() || !Bookmark.IsValid())
        return -1;
    const int Pos = InternalFindKey(Bookmark.Key);
    return Pos >= 0 && InternalBookmarkHolds(Bookmark, Pos) ? Pos : -1;
}

int TDataSet::RecNoOf(const TBookmark& Bookmark) const
{
    return BookmarkPos(Bookmark) + 1;
}

bool TDataSet::BookmarkValid(const TBookmark& Bookmark) const
{
    if (!Active())
        return false;
    Sync(true);
    return BookmarkPos(Bookmark) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& Bookmark)
{
    CheckBrowseMode();
    Sync(true);
    const int Pos = BookmarkPos(Bookmark);
    if (Pos < 0)
        DatabaseError("Record not found");
    Fire(BeforeScroll, *this);
    MoveTo(Pos);
    FBof = FEof = false;
    DataEvent(deDataSetChange);
    Fire(AfterScroll, *this);
}

int TDataSet::InternalLocate(const QStringList& Fields, const QVariantList& Values, TLocateOptions Options)
{
    std::vector<TField*> Fs;
    QVariantList Wanted;
    for (int I = 0; I < Fields.size(); ++I) {
        TField& F = FieldByName(Fields[I]);
        Fs.push_back(&F);
        const QVariant V = Values.value(I);
        // A blank text is a blank field, as in every other comparison.
        const bool Text = F.DataType() == ftString || F.DataType() == ftMemo;
        Wanted << (Text ? (V.toString().isEmpty() ? QVariant() : V) : F.ToStored(V));
    }
    TRecord Tmp(FFields.size());
    for (int Pos = 0; Pos < InternalRecordCount(); ++Pos) {
        std::fill(Tmp.begin(), Tmp.end(), QVariant());
        InternalLoad(Pos, Tmp);
        bool Match = true;
        for (size_t I = 0; I < Fs.size() && Match; ++I)
            Match = SameValue(Tmp[static_cast<size_t>(Fs[I]->BufferIndex())], Wanted[static_cast<int>(I)],
                              Options);
        if (Match)
            return Pos;
    }
    return -1;
}

bool TDataSet::Locate(const QString& KeyFields, const QVariantList& KeyValues, TLocateOptions Options)
{
    CheckBrowseMode();
    const int Pos = InternalLocate(SplitFieldNames(KeyFields), KeyValues, Options);
    if (Pos < 0)
        return false;
    Fire(BeforeScroll, *this);
    MoveTo(Pos);
    FBof = FEof = false;
    DataEvent(deDataSetChange);
    Fire(AfterScroll, *this);
    return true;
}

QVariant TDataSet::Lookup(const QString& KeyFields, const QVariantList& KeyValues,
                          const QString& ResultFields)
{
    CheckActive();
    const int Pos = InternalLocate(SplitFieldNames(KeyFields), KeyValues, 0);
    if (Pos < 0)
        return QVariant();
    TRecord Tmp(FFields.size());
    InternalLoad(Pos, Tmp);
    const QStringList Names = SplitFieldNames(ResultFields);
    QVariantList Result;
    for (const QString& N : Names) {
        TField& F = FieldByName(N);
        Result << F.FromStored(Tmp[static_cast<size_t>(F.BufferIndex())]);
    }
    return Result.size() == 1 ? Result.front() : QVariant(Result);
}

void TDataSet::ReadRecord(int RecNo, const std::function<void()>& Read)
{
    CheckActive();
    if (RecNo < 1 || RecNo > InternalRecordCount())
        DatabaseError("Record " + QString::number(RecNo) + " not found");
    TRecord Tmp(FFields.size());
    InternalLoad(RecNo - 1, Tmp);
    DoCalcFields(Tmp);
    const TRestore<TRecord*> KeepBuffer(FCalcBuffer, &Tmp);
    const TRestore<bool> KeepReading(FReadingOther, true);
    Read();
}

int TDataSet::FindRecord(int RecNo, const TField& Field, const std::function<bool()>& Match)
{
    CheckActive();
    const int Count = InternalRecordCount();
    const int From = std::max(RecNo, 1) - 1;
    if (From >= Count)
        return 0;
    TRecord Tmp(FFields.size());
    std::vector<QVariant> Column;
    if (Field.FieldKind() == fkData && Field.DataSet() == this && InternalReadColumn(From, Field, Column)) {
        const size_t Slot = static_cast<size_t>(Field.BufferIndex());
        const TRestore<TRecord*> KeepBuffer(FCalcBuffer, &Tmp);
        const TRestore<bool> KeepReading(FReadingOther, true);
        for (size_t I = 0; I < Column.size(); ++I) {
            Tmp[Slot] = std::move(Column[I]);
            if (Match())
                return From + static_cast<int>(I) + 1;
        }
        return 0;
    }
    for (int Pos = From; Pos < Count; ++Pos) {
        std::fill(Tmp.begin(), Tmp.end(), QVariant());
        InternalLoad(Pos, Tmp);
        DoCalcFields(Tmp);
        const TRestore<TRecord*> KeepBuffer(FCalcBuffer, &Tmp);
        const TRestore<bool> KeepReading(FReadingOther, true);
        if (Match())
            return Pos + 1;
    }
    return 0;
}

// ---------------------------------------------------------------- controls

void TDataSet::DisableControls()
{
    if (FDisableCount++ == 0)
        FStateChangedWhileDisabled = false;
}

void TDataSet::EnableControls()
{
    if (FDisableCount == 0)
        return;
    if (--FDisableCount == 0) {
        if (FStateChangedWhileDisabled)
            DataEvent(deUpdateState);
        FStateChangedWhileDisabled = false;
        DataEvent(deDataSetChange);
    }
}

void TDataSet::DataEvent(TDataEvent Event, TField* Field)
{
    if (FDisableCount > 0) {
        if (Event == deUpdateState)
            FStateChangedWhileDisabled = true;
        if (Event != deUpdateRecord && Event != deCheckBrowseMode)
            return;
    }
    for (TDataSource* Source : std::vector<TDataSource*>(FDataSources))
        if (std::find(FDataSources.begin(), FDataSources.end(), Source) != FDataSources.end())
            Source->DataEvent(Event, Field);
}

void TDataSet::AddDataSource(TDataSource* Source)
{
    if (std::find(FDataSources.begin(), FDataSources.end(), Source) == FDataSources.end())
        FDataSources.push_back(Source);
}

void TDataSet::RemoveDataSource(TDataSource* Source)
{
    std::erase(FDataSources, Source);
}

// ---------------------------------------------------------------- editing

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        DatabaseError("Cannot modify a read-only dataset");
}

void TDataSet::Edit()
{
    if (FState == dsEdit || FState == dsInsert)
        return;
    CheckActive();
    if (InternalRecordCount() == 0) {
        Insert();
        return;
    }
    CheckCanModify();
    Fire(BeforeEdit, *this);
    // The row as stored now, so that the edit starts from another cursor's posts too.
    InternalEdit();
    LoadCurrent();
    FOldBuffer = FBuffer;
    std::fill(FChanged.begin(), FChanged.end(), false);
    FModified = false;
    SetState(dsEdit);
    DataEvent(deRecordChange);
    Fire(AfterEdit, *this);
}

void TDataSet::BeginInsertAppend(bool Append)
{
    CheckActive();
    CheckCanModify();
    CheckBrowseMode();
    Fire(BeforeInsert, *this);
    Fire(BeforeScroll, *this);
    FSavedPos = FPos;
    FOldBuffer.clear();
    std::fill(FBuffer.begin(), FBuffer.end(), QVariant());
    std::fill(FChanged.begin(), FChanged.end(), false);
    (void)Append;
    InternalInitNewRecord(FBuffer);
    SetState(dsInsert);
    try {
        DoCalcFields(FBuffer);
        Fire(OnNewRecord, *this);
    } catch (...) {
        FState = dsBrowse;
        FModified = false;
        FPos = FSavedPos;
        LoadCurrent();
        DataEvent(deUpdateState);
        DataEvent(deDataSetChange);
        throw;
    }
    FModified = false;
    DataEvent(deDataSetChange);
    Fire(AfterInsert, *this);
    Fire(AfterScroll, *this);
}

void TDataSet::Insert()
{
    BeginInsertAppend(false);
}

void TDataSet::Append()
{
    BeginInsertAppend(true);
}

void TDataSet::InternalInitNewRecord(TRecord&)
{ }

void TDataSet::UpdateRecord()
{
    if (FState != dsEdit && FState != dsInsert)
        DatabaseError("Dataset not in edit or insert mode");
    DataEvent(deUpdateRecord);
}

void TDataSet::CheckRequiredFields()
{
    for (TField* F : FDataFields) {
        if (F->Required() && !F->ReadOnly() && FBuffer[static_cast<size_t>(F->BufferIndex())].isNull()) {
            F->FocusControl();
            DatabaseError("Field '" + F->DisplayLabel() + "' must have a value");
        }
    }
}

void TDataSet::Post()
{
    CheckActive();
    if (FState != dsEdit && FState != dsInsert)
        return;
    DataEvent(deCheckBrowseMode);
    UpdateRecord();
    Fire(BeforePost, *this);
    CheckRequiredFields();
    const bool Inserting = FState == dsInsert;
    const qint64 Key = InternalPost(Inserting, FBuffer, FChanged);
    FPos = InternalAfterPost(Key, Inserting);
    FState = dsBrowse;
    FModified = false;
    std::fill(FChanged.begin(), FChanged.end(), false);
    if (FPos >= 0 && InternalKey(FPos) == Key) {
        // The buffer holds the row as written; only the calculated values are new.
        DoCalcFields(FBuffer);
        FBof = FEof = false;
    } else {
        // The row left the range or the filter: the cursor shows its neighbour.
        LoadCurrent();
        ClearPositionAfterChange();
    }
    DataEvent(deUpdateState);
    DataEvent(deDataSetChange);
    Fire(AfterPost, *this);
}

qint64 TDataSet::InternalPost(bool, const TRecord&, const std::vector<bool>&)
{
    DatabaseError("Cannot modify a read-only dataset");
}

void TDataSet::InternalDelete(int)
{
    DatabaseError("Cannot modify a read-only dataset");
}

void TDataSet::FreeEditBuffers()
{
    FOldBuffer.clear();
    std::fill(FChanged.begin(), FChanged.end(), false);
    FModified = false;
}

void TDataSet::Cancel()
{
    if (FState != dsEdit && FState != dsInsert)
        return;
    Fire(BeforeCancel, *this);
    const bool WasInsert = FState == dsInsert;
    FreeEditBuffers();
    FState = dsBrowse;
    if (WasInsert)
        FPos = FSavedPos;
    LoadCurrent();
    DataEvent(deUpdateState);
    DataEvent(deDataSetChange);
    Fire(AfterCancel, *this);
}

void TDataSet::Delete()
{
    CheckActive();
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (InternalRecordCount() == 0)
        DatabaseError("Cannot perform this operation on an empty dataset");
    CheckCanModify();
    DataEvent(deCheckBrowseMode);
    Fire(BeforeDelete, *this);
    Fire(BeforeScroll, *this);
    InternalDelete(FPos);
    FreeEditBuffers();
    FState = dsBrowse;
    const int Count = InternalRecordCount();
    FPos = Count == 0 ? -1 : std::min(FPos, Count - 1);
    LoadCurrent();
    FBof = FEof = Count == 0;
    DataEvent(deUpdateState);
    DataEvent(deDataSetChange);
    Fire(AfterDelete, *this);
    Fire(AfterScroll, *this);
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    DataEvent(deCheckBrowseMode);
    if (FState == dsEdit || FState == dsInsert) {
        UpdateRecord();
        if (FModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::ClearFields()
{
    if (FState != dsEdit && FState != dsInsert)
        DatabaseError("Dataset not in edit or insert mode");
    for (TField* F : FDataFields)
        if (!F->ReadOnly())
            F->Clear();
}

void TDataSet::AppendRecord(const QVariantList& Values)
{
    Append();
    for (int I = 0; I < Values.size() && I < static_cast<int>(FDataFields.size()); ++I)
        FDataFields[static_cast<size_t>(I)]->SetValue(Values[I]);
    Post();
}

void TDataSet::InsertRecord(const QVariantList& Values)
{
    Insert();
    for (int I = 0; I < Values.size() && I < static_cast<int>(FDataFields.size()); ++I)
        FDataFields[static_cast<size_t>(I)]->SetValue(Values[I]);
    Post();
}

// ---------------------------------------------------------------- filters

void TDataSet::SetFilter(const QString& Value)
{
    std::unique_ptr<TFilterExpr> Expr = TFilterExpr::Parse(Value);
    FFilterText = Value;
    FFilterExprPtr = std::move(Expr);
    if (Active() && FFiltered) {
        CheckBrowseMode();
        InternalFilterChanged();
        First();
    }
}

void TDataSet::SetFiltered(bool Value)
{
    if (FFiltered == Value)
        return;
    if (Active())
        CheckBrowseMode();
    FFiltered = Value;
    if (Active()) {
        InternalFilterChanged();
        First();
    }
}
