#pragma once

#include "platform/db/DBTypes.h"

#include <functional>
#include <vector>

class TDataSet;
class TDataLink;
class TField;

// Joins a data set to the controls (data links) that show it.
class TDataSource {
public:
    explicit TDataSource(TDataSet* DataSet = nullptr);
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    QString Name;
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    bool AutoEdit = true;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // The data set's state; Inactive without a data set or while disabled.
    TDataSetState State() const;
    // Puts the data set into Edit when AutoEdit is on and it browses.
    void Edit();

    // Every state change of the data set (not the passing calculation state).
    std::function<void(TDataSource&)> OnStateChange;
    // Scroll, refresh, open, a record entering edit, a field change (with the field).
    std::function<void(TDataSource&, TField*)> OnDataChange;
    // The record is about to be written: controls hand their values over.
    std::function<void(TDataSource&)> OnUpdateData;

    // --- not for callers
    void AddLink(TDataLink* Link);
    void RemoveLink(TDataLink* Link);
    void DataEvent(TDataEvent Event, TField* Field);
    void DataSetDestroyed();

private:
    TDataSet* FDataSet = nullptr;
    bool FEnabled = true;
    TDataSetState FState = dsInactive;
    std::vector<TDataLink*> FLinks;
};

// A control's binding to a data source; controls derive from it or use
// TFieldDataLink and its events.
class TDataLink {
public:
    TDataLink();
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* Value);
    TDataSet* DataSet() const;
    bool Active() const { return FActive; }
    bool Editing() const { return FEditing; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // Puts the data set into Edit through the data source; true when it edits.
    bool Edit();
    // Collects the control's value into the record.
    void UpdateRecord();

    // --- called by the data source
    void DataEvent(TDataEvent Event, TField* Field);

protected:
    virtual void ActiveChanged() { }
    virtual void CheckBrowseMode() { }
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int /*Distance*/) { DataSetChanged(); }
    virtual void EditingChanged() { }
    virtual void FocusControl(TField* /*Field*/) { }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField* /*Field*/) { }
    virtual void UpdateData() { }

private:
    void UpdateState();

    TDataSource* FDataSource = nullptr;
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
    bool FUpdating = false;
};

// The link of a control that shows one field.
class TFieldDataLink : public TDataLink {
public:
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value);
    TField* Field() const { return FField; }
    void* Control = nullptr;
    // Edit() refuses when the link or the field is read-only or cannot be modified.
    bool Edit();
    bool CanModify() const;
    bool Modified() const { return FModified; }
    void SetModified() { FModified = true; }
    // Drops the control's pending change and shows the record's value again.
    void Reset();

    std::function<void()> OnDataChange;
    std::function<void()> OnEditingChange;
    std::function<void()> OnUpdateData;
    std::function<void()> OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void FocusControl(TField* Field) override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;
    void UpdateData() override;

private:
    void UpdateField();

    QString FFieldName;
    TField* FField = nullptr;
    bool FModified = false;
};
