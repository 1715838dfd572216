#pragma once

#include "lib/QVClass.h"
#include "lib/QVIEStream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

// The import/export file: named tables of named, typed fields, each
// followed by its records. Claim files are such files.

class EQVIEFile : public Exception {
public:
    using Exception::Exception;
};

// One field of a dataset, as the file reads and writes it. The database
// layer hands its fields to the file through this, so the file format does
// not depend on the database. DataType is the field type code.
class TQVIEDataField {
public:
    virtual ~TQVIEDataField() = default;
    virtual QString FieldName() const = 0;
    virtual int DataType() const = 0;
    virtual bool IsNull() const = 0;
    virtual QString AsString() const = 0;
    virtual qint32 AsInteger() const = 0;
    virtual bool AsBoolean() const = 0;
    virtual double AsFloat() const = 0;
    // The content of a blob or graphic field.
    virtual QByteArray AsBlob() const = 0;
    virtual void Clear() = 0;
    virtual void SetAsString(const QString& Value) = 0;
    virtual void SetAsInteger(qint32 Value) = 0;
    virtual void SetAsBoolean(bool Value) = 0;
    virtual void SetAsFloat(double Value) = 0;
    // Replaces the content of a blob or graphic field.
    virtual void LoadFromBlob(const QByteArray& Value) = 0;
    virtual void SetValue(const QVariant& Value) = 0;
};

// An open query or table, as the file walks or appends its rows.
class TQVIEDataSet {
public:
    virtual ~TQVIEDataSet() = default;
    virtual int FieldCount() const = 0;
    virtual TQVIEDataField& Fields(int Index) = 0;
    // Raises the database layer's error when there is no such field.
    virtual TQVIEDataField& FieldByName(const QString& Name) = 0;
    virtual void First() = 0;
    virtual bool Eof() const = 0;
    virtual void Next() = 0;
    virtual void Append() = 0;
    virtual void Post() = 0;
};

class TQVIEFieldDef : public TObject {
public:
    TQVIEFieldDef(quint8 AIndex, const QString& AName, quint8 ADataType)
        : Index(AIndex), Name(AName), DataType(ADataType)
    { }

    quint8 Index;
    QString Name;
    quint8 DataType;
    // Writing: 0 not yet written in this record, 1 written. Reading: 0 no
    // value in this record, else the offset of the value.
    qint32 Position = 0;
};

// Reads or writes one file. Writing goes to a temporary file beside
// FileName; Close completes it and puts it in place of FileName, and raises
// when that fails. An object destroyed without Close (after a failed write,
// or because an exception passes) leaves nothing behind: an earlier file of
// that name stays as it was.
class TQVIEFile : public TObject {
public:
    TQVIEFile();
    ~TQVIEFile() override;
    TQVIEFile(const TQVIEFile&) = delete;
    TQVIEFile& operator=(const TQVIEFile&) = delete;

    QString FileName;

    void Close();

    // Writing.
    void CreateIEFile();
    void BeginTable(const QString& Name);
    void AddField(const QString& Name, int DataType);
    void BeginRecord();
    void WriteFieldValueFromField(const QString& Name, const TQVIEDataField& Field);
    void WriteFieldValue(const QString& Name, const QVariant& Value);
    void EndRecord();
    void EndTable();
    void WriteTableFromQuery(const QString& TableName, TQVIEDataSet& Query);

    // Reading.
    void OpenIEFile();
    void SeekTable(qint32 Number);
    void SeekTableByName(const QString& Name);
    bool IsEndOfTable() const;
    void ReadRecord();
    TQVIEFieldDef* FindFieldDef(const QString& Name) const;
    QVariant ReadFieldValue(const QString& Name);
    // Def must be a field definition of the current table.
    void ReadFieldValueByDefToField(const TQVIEFieldDef* Def, TQVIEDataField& Field);
    void ReadTableToTable(const QString& TableName, TQVIEDataSet& Table, const QStringList& FieldNames,
                          const QVariantList& Values);

    qint32 Version() const { return FVersion; }
    QString Magic() const { return FMagic; }
    qint32 TableCount() const { return FTableCount; }
    qint32 FieldCount() const { return FFieldCount; }
    TQVIEFieldDef* FieldDef(int Index) const;
    QString CurrentTableName() const { return FCurrentTableName; }
    qint32 TableEndPos() const { return FTableEndPos; }
    qint32 RecordPos() const { return FRecordPos; }

    // For tests: every write passes through the device Filter makes.
    void SetWriteFilter(TQVIEWriteFilter Filter) { FWriteFilter = std::move(Filter); }

private:
    qint32 ReadInt();
    quint8 ReadByte();
    double ReadDouble();
    QString ReadString();
    QByteArray ReadBytes(qint32 Count);
    void ReadRaw(char* Data, qint64 Count);
    void ReadMagic();
    void ReadVersion();
    void ReadTableCount();
    void ReadFieldDef();
    void WriteInt(qint32 Value);
    void WriteByte(quint8 Value);
    void WriteDouble(double Value);
    void WriteString(const QString& Value);
    void WriteMagic();
    void WriteVersion();
    void WriteTableCount();

    void Need(qint64 Count);
    void ReadTableHead(qint32 Number);
    void SkipValue(const TQVIEFieldDef& Def);
    TQVIEFieldDef& DefToWrite(const QString& Name);
    void WriteValue(const TQVIEFieldDef& Def, const QByteArray& Value);
    TQVIEReadStream& Reader(const char* Method) const;
    TQVIEWriteStream& Writer(const char* Method) const;

    qint32 FVersion = 0;
    QString FMagic;
    qint32 FTableCountPos = 0;
    qint32 FTableEndSlotPos = 0;
    qint32 FFieldCountSlotPos = 0;
    qint32 FTableCount = 0;
    qint32 FFieldCount = 0;
    TObjectList FFieldDefs;
    QString FCurrentTableName;
    qint32 FFirstTablePos = 0;
    qint32 FTableEndPos = 0;
    qint32 FRecordPos = 0;
    std::unique_ptr<TQVIEWriteStream> FWriteStream;
    std::unique_ptr<TQVIEReadStream> FReadStream;

    // Reads inside a table stop at its end offset; crossing it raises
    // FLimitError, crossing the end of the file "EOF".
    qint64 FLimit = 0;
    const char* FLimitError = nullptr;
    bool FInTable = false;
    bool FInRecord = false;
    bool FRecordsBegun = false;  // in the current table
    int FUncaughtAtCreate = 0;
    TQVIEWriteFilter FWriteFilter;
};
