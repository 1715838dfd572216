#pragma once

#include "platform/db/DBTypes.h"

#include <QByteArray>
#include <functional>
#include <memory>

class TDataSet;

// One field of a data set: a column of its rows (fkData), a value computed by
// OnCalcFields (fkCalculated) or one looked up in another data set (fkLookup).
// The value lives in the data set's record buffer; a field without a data set
// holds nothing. Fields are owned by their data set.
class TField {
public:
    TField(const QString& FieldName, TFieldType DataType, int Size = 0);
    virtual ~TField();
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    TDataSet* DataSet() const { return FDataSet; }
    QString FieldName() const { return FFieldName; }
    TFieldType DataType() const { return FDataType; }
    TFieldKind FieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind Kind) { FFieldKind = Kind; }
    bool Calculated() const { return FFieldKind == fkCalculated; }
    bool Lookup() const { return FFieldKind == fkLookup; }
    // 1-based number of the column among the table's columns; 0 for calculated fields.
    int FieldNo() const { return FFieldNo; }
    // 0-based position among the data set's fields.
    int Index() const;

    int Size() const { return FSize; }
    void SetSize(int Value) { FSize = Value; }
    bool Required() const { return FRequired; }
    void SetRequired(bool Value) { FRequired = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString& Value) { FDisplayLabel = Value; }
    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value) { FDisplayFormat = Value; }
    QString EditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString& Value) { FEditFormat = Value; }
    int DisplayWidth() const;
    // True when a value may be stored now: the data set can be modified and the
    // field is not read-only (calculated fields only while calculating).
    bool CanModify() const;
    bool IsBlob() const { return IsBlobType(FDataType); }

    // Look-up fields: KeyFields of this data set are matched with
    // LookupKeyFields of LookupDataSet; the field shows LookupResultField.
    TDataSet* LookupDataSet = nullptr;
    QString KeyFields;
    QString LookupKeyFields;
    QString LookupResultField;

    // The value: a null QVariant for Null; otherwise QString (String, Memo),
    // int (Smallint, Integer, Word), bool, double (Float, Currency), QDate,
    // QTime, QDateTime, QByteArray (Blob, Graphic).
    QVariant Value() const;
    void SetValue(const QVariant& Value);
    // Raises what assigning Value would raise (its type, its range), storing nothing.
    void CheckValue(const QVariant& Value) const;
    bool IsNull() const;
    void Clear();
    // The value before the current edit (the stored row's value).
    QVariant OldValue() const;

    QString AsString() const;
    void SetAsString(const QString& Value);
    int AsInteger() const;
    void SetAsInteger(int Value);
    double AsFloat() const;
    void SetAsFloat(double Value);
    double AsCurrency() const { return AsFloat(); }
    void SetAsCurrency(double Value) { SetAsFloat(Value); }
    bool AsBoolean() const;
    void SetAsBoolean(bool Value);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime Value);
    QVariant AsVariant() const { return Value(); }
    void SetAsVariant(const QVariant& V) { SetValue(V); }

    // Text shown by controls (DisplayFormat applied) and the editing text.
    QString DisplayText() const;
    QString Text() const;
    void SetText(const QString& Value);

    // Blob, Memo and Graphic fields: bytes to and from memory and files.
    QByteArray AsBytes() const;
    void SetAsBytes(const QByteArray& Value);
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName) const;
    qint64 BlobSize() const;

    // Event handlers, set by the owning window.
    std::function<void(TField&)> OnChange;  // after every stored assignment
    std::function<void(TField&)> OnValidate;  // before; throwing keeps the old value

    void FocusControl();

    // The data set's side of the field (not for callers).
    void Bind(TDataSet* DataSet, int BufferIndex, int FieldNo);
    int BufferIndex() const { return FBufferIndex; }
    bool IsTypeUnresolved() const { return FDataType == ftUnknown; }
    void ResolveType(TFieldType Type, int Size);
    // Converts an assigned QVariant into the stored form of this field's type.
    QVariant ToStored(const QVariant& Value) const;
    QVariant FromStored(const QVariant& Stored) const;

protected:
    double CheckedFloat(double Value) const;
    QVariant StoredValue() const;
    void SetStoredValue(const QVariant& Stored);
    [[noreturn]] void AccessError(const QString& TypeName) const;

private:
    TDataSet* FDataSet = nullptr;
    QString FFieldName;
    TFieldType FDataType;
    TFieldKind FFieldKind = fkData;
    int FSize = 0;
    int FFieldNo = 0;
    int FBufferIndex = -1;
    bool FRequired = false;
    bool FReadOnly = false;
    bool FVisible = true;
    QString FDisplayLabel;
    QString FDisplayFormat;
    QString FEditFormat;
};

// The typed kinds. Their behaviour follows DataType; the classes name the
// kind as the class library does, so that callers can say what they hold.
class TStringField : public TField {
public:
    explicit TStringField(const QString& Name, int Size = 20) : TField(Name, ftString, Size) { }
};
class TSmallintField : public TField {
public:
    explicit TSmallintField(const QString& Name) : TField(Name, ftSmallint) { }
};
class TIntegerField : public TField {
public:
    explicit TIntegerField(const QString& Name) : TField(Name, ftInteger) { }
};
class TWordField : public TField {
public:
    explicit TWordField(const QString& Name) : TField(Name, ftWord) { }
};
class TBooleanField : public TField {
public:
    explicit TBooleanField(const QString& Name) : TField(Name, ftBoolean) { }
};
class TFloatField : public TField {
public:
    explicit TFloatField(const QString& Name) : TField(Name, ftFloat) { }
};
class TCurrencyField : public TField {
public:
    explicit TCurrencyField(const QString& Name) : TField(Name, ftCurrency) { }
};
class TDateField : public TField {
public:
    explicit TDateField(const QString& Name) : TField(Name, ftDate) { }
};
class TTimeField : public TField {
public:
    explicit TTimeField(const QString& Name) : TField(Name, ftTime) { }
};
class TDateTimeField : public TField {
public:
    explicit TDateTimeField(const QString& Name) : TField(Name, ftDateTime) { }
};
class TBlobField : public TField {
public:
    explicit TBlobField(const QString& Name, TFieldType Type = ftBlob, int Size = 0)
        : TField(Name, Type, Size)
    { }
};
class TMemoField : public TBlobField {
public:
    explicit TMemoField(const QString& Name, int Size = 0) : TBlobField(Name, ftMemo, Size) { }
};
class TGraphicField : public TBlobField {
public:
    explicit TGraphicField(const QString& Name, int Size = 0) : TBlobField(Name, ftGraphic, Size) { }
};

// A new field object of the kind that fits the type.
std::unique_ptr<TField> CreateField(const QString& Name, TFieldType Type, int Size = 0);
