#include "platform/db/DBDataSource.h"

#include "platform/db/DBDataSet.h"

#include <algorithm>

TDataSource::TDataSource(TDataSet* DataSet)
{
    SetDataSet(DataSet);
}

TDataSource::~TDataSource()
{
    if (FDataSet)
        FDataSet->RemoveDataSource(this);
    FDataSet = nullptr;
    // A link may fail to let go (a detail row that cannot be posted); the
    // source goes all the same.
    for (TDataLink* Link : std::vector<TDataLink*>(FLinks)) {
        try {
            Link->SetDataSource(nullptr);
        } catch (...) { }
    }
}

void TDataSource::SetDataSet(TDataSet* Value)
{
    if (FDataSet == Value)
        return;
    // As with a link's move: through inactive, so the links bind afresh.
    if (FDataSet) {
        FDataSet->RemoveDataSource(this);
        FDataSet = nullptr;
        DataEvent(deUpdateState, nullptr);
    }
    FDataSet = Value;
    if (FDataSet)
        FDataSet->AddDataSource(this);
    DataEvent(deUpdateState, nullptr);
    if (State() != dsInactive)
        DataEvent(deDataSetChange, nullptr);
}

void TDataSource::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    DataEvent(deUpdateState, nullptr);
}

TDataSetState TDataSource::State() const
{
    return FDataSet && FEnabled ? FDataSet->State() : dsInactive;
}

void TDataSource::Edit()
{
    if (AutoEdit && FDataSet && State() == dsBrowse)
        FDataSet->Edit();
}

void TDataSource::AddLink(TDataLink* Link)
{
    if (std::find(FLinks.begin(), FLinks.end(), Link) == FLinks.end())
        FLinks.push_back(Link);
}

void TDataSource::RemoveLink(TDataLink* Link)
{
    std::erase(FLinks, Link);
}

void TDataSource::DataSetDestroyed()
{
    FDataSet = nullptr;
    DataEvent(deUpdateState, nullptr);
}

void TDataSource::DataEvent(TDataEvent Event, TField* Field)
{
    auto Notify = [&](TDataEvent E, TField* F) {
        for (TDataLink* Link : std::vector<TDataLink*>(FLinks))
            if (std::find(FLinks.begin(), FLinks.end(), Link) != FLinks.end())
                Link->DataEvent(E, F);
    };
    if (Event == deUpdateState) {
        // The passing calculation state is no state change of the data set.
        TDataSetState Now = State();
        if (Now == dsCalcFields)
            return;
        if (Now != FState) {
            FState = Now;
            Notify(deUpdateState, nullptr);
            if (OnStateChange)
                OnStateChange(*this);
        }
        return;
    }
    if (FState == dsInactive)
        return;
    Notify(Event, Field);
    switch (Event) {
    case deFieldChange:
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        if (OnDataChange)
            OnDataChange(*this, Event == deFieldChange ? Field : nullptr);
        break;
    case deUpdateRecord:
        if (OnUpdateData)
            OnUpdateData(*this);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- links

TDataLink::TDataLink() = default;

TDataLink::~TDataLink()
{
    if (FDataSource)
        FDataSource->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* Value)
{
    if (FDataSource == Value)
        return;
    // Leaving the old source goes through inactive, so that a move straight
    // to another open source still tells the link to bind afresh.
    if (FDataSource) {
        FDataSource->RemoveLink(this);
        FDataSource = nullptr;
        UpdateState();
    }
    FDataSource = Value;
    if (FDataSource)
        FDataSource->AddLink(this);
    UpdateState();
}

TDataSet* TDataLink::DataSet() const
{
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

void TDataLink::SetReadOnly(bool Value)
{
    if (FReadOnly == Value)
        return;
    FReadOnly = Value;
    UpdateState();
}

void TDataLink::UpdateState()
{
    const bool NowActive = FDataSource && FDataSource->State() != dsInactive;
    if (NowActive != FActive) {
        FActive = NowActive;
        ActiveChanged();
    }
    const TDataSetState S = FDataSource ? FDataSource->State() : dsInactive;
    const bool NowEditing = FActive && !FReadOnly && (S == dsEdit || S == dsInsert);
    if (NowEditing != FEditing) {
        FEditing = NowEditing;
        EditingChanged();
    }
}

bool TDataLink::Edit()
{
    if (FDataSource && !FReadOnly)
        FDataSource->Edit();
    return FEditing;
}

void TDataLink::UpdateRecord()
{
    FUpdating = true;
    try {
        UpdateData();
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

void TDataLink::DataEvent(TDataEvent Event, TField* Field)
{
    if (Event == deUpdateState) {
        UpdateState();
        return;
    }
    if (!FActive)
        return;
    switch (Event) {
    case deFieldChange:
    case deRecordChange:
        if (!FUpdating)
            RecordChanged(Field);
        break;
    case deDataSetChange: DataSetChanged(); break;
    case deDataSetScroll: DataSetScrolled(0); break;
    case deLayoutChange: LayoutChanged(); break;
    case deUpdateRecord: UpdateRecord(); break;
    case deCheckBrowseMode: CheckBrowseMode(); break;
    case deFocusControl: FocusControl(Field); break;
    default: break;
    }
}

// ---------------------------------------------------------------- field links

void TFieldDataLink::SetFieldName(const QString& Value)
{
    if (FFieldName == Value)
        return;
    FFieldName = Value;
    UpdateField();
}

void TFieldDataLink::UpdateField()
{
    TField* F = nullptr;
    if (Active() && !FFieldName.isEmpty())
        F = DataSet()->FindField(FFieldName);
    if (F != FField) {
        FField = F;
        if (OnEditingChange)
            OnEditingChange();
    }
    RecordChanged(nullptr);
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && FField && FField->CanModify();
}

bool TFieldDataLink::Edit()
{
    if (CanModify())
        TDataLink::Edit();
    return Editing() && CanModify();
}

void TFieldDataLink::Reset()
{
    RecordChanged(nullptr);
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    if (OnActiveChange)
        OnActiveChange();
}

void TFieldDataLink::EditingChanged()
{
    // A pending change belongs to the edit that just began or ended.
    FModified = false;
    if (OnEditingChange)
        OnEditingChange();
}

void TFieldDataLink::FocusControl(TField*)
{ }

void TFieldDataLink::LayoutChanged()
{
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField* Field)
{
    if (Field == nullptr || Field == FField) {
        FModified = false;
        if (OnDataChange)
            OnDataChange();
    }
}

void TFieldDataLink::UpdateData()
{
    if (FModified) {
        if (OnUpdateData)
            OnUpdateData();
        FModified = false;
    }
}
