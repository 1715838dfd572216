#pragma once

// Helpers of the import/export file tests: a byte builder for expected
// files, a small in-memory table standing in for a database table, and a
// device that fails like a full disk.

#include "lib/QVIEFile.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QVariant>

#include <bit>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString& Text, std::ostream* Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& Bytes, std::ostream* Out)
{
    *Out << Bytes.size() << " bytes: " << Bytes.left(64).toHex(' ').toStdString();
}

inline void PrintTo(const QVariant& Value, std::ostream* Out)
{
    *Out << Value.typeName() << ' ' << Value.toString().toStdString();
}

// Builds file bytes the way the format lays them out.
class TQVIEBytes {
public:
    TQVIEBytes& Raw(const QByteArray& Bytes)
    {
        FBytes += Bytes;
        return *this;
    }
    TQVIEBytes& Byte(quint8 Value)
    {
        FBytes += static_cast<char>(Value);
        return *this;
    }
    TQVIEBytes& Int(qint32 Value)
    {
        const auto U = static_cast<quint32>(Value);
        for (int I = 0; I < 4; ++I)
            Byte(static_cast<quint8>(U >> (8 * I)));
        return *this;
    }
    TQVIEBytes& Double(double Value)
    {
        const auto U = std::bit_cast<quint64>(Value);
        for (int I = 0; I < 8; ++I)
            Byte(static_cast<quint8>(U >> (8 * I)));
        return *this;
    }
    // An ANSI string: count, then bytes.
    TQVIEBytes& Str(const QByteArray& Bytes)
    {
        Int(static_cast<qint32>(Bytes.size()));
        return Raw(Bytes);
    }
    TQVIEBytes& Header(qint32 Tables) { return Raw("QVIE").Int(1).Int(Tables); }
    // A table's name and its end offset, which EndTable fills in.
    TQVIEBytes& Table(const QByteArray& Name)
    {
        Str(Name);
        FEndSlot = Size();
        return Int(0);
    }
    TQVIEBytes& EndTable() { return PatchInt(FEndSlot, Size()); }
    qint32 Size() const { return static_cast<qint32>(FBytes.size()); }
    // Overwrites an Int32 written earlier (an end offset).
    TQVIEBytes& PatchInt(qint32 At, qint32 Value)
    {
        const auto U = static_cast<quint32>(Value);
        for (int I = 0; I < 4; ++I)
            FBytes[At + I] = static_cast<char>(U >> (8 * I));
        return *this;
    }
    const QByteArray& Bytes() const { return FBytes; }

private:
    QByteArray FBytes;
    qint32 FEndSlot = 0;
};

// A table held in memory. Each column has a type code and the value a new
// row starts with.
class TQVIETestTable : public TQVIEDataSet {
public:
    struct TColumn {
        QString Name;
        int DataType;
        QVariant Initial = QVariant();
    };

    explicit TQVIETestTable(std::vector<TColumn> Columns);
    TQVIETestTable(const TQVIETestTable&) = delete;
    TQVIETestTable& operator=(const TQVIETestTable&) = delete;

    std::vector<std::vector<QVariant>> Rows;

    QVariant Value(int Row, const QString& Name) const;

    int FieldCount() const override { return static_cast<int>(FFields.size()); }
    TQVIEDataField& Fields(int Index) override { return FFields.at(static_cast<size_t>(Index)); }
    TQVIEDataField& FieldByName(const QString& Name) override;
    void First() override
    {
        FRow = 0;
        FAppending = false;
    }
    bool Eof() const override { return !FAppending && FRow >= static_cast<int>(Rows.size()); }
    void Next() override { ++FRow; }
    void Append() override;
    void Post() override;

private:
    class TField : public TQVIEDataField {
    public:
        TField(TQVIETestTable& Table, int Column) : FTable(Table), FColumn(Column) { }
        QString FieldName() const override { return Col().Name; }
        int DataType() const override { return Col().DataType; }
        bool IsNull() const override { return !Get().isValid(); }
        QString AsString() const override { return Get().toString(); }
        qint32 AsInteger() const override { return Get().toInt(); }
        bool AsBoolean() const override { return Get().toBool(); }
        double AsFloat() const override { return Get().toDouble(); }
        QByteArray AsBlob() const override { return Get().toByteArray(); }
        void Clear() override { Set(QVariant()); }
        void SetAsString(const QString& V) override { Set(V); }
        void SetAsInteger(qint32 V) override { Set(V); }
        void SetAsBoolean(bool V) override { Set(V); }
        void SetAsFloat(double V) override { Set(V); }
        void LoadFromBlob(const QByteArray& V) override { Set(V); }
        void SetValue(const QVariant& V) override { Set(V); }

    private:
        const TColumn& Col() const { return FTable.FColumns[static_cast<size_t>(FColumn)]; }
        QVariant Get() const { return FTable.Current()[static_cast<size_t>(FColumn)]; }
        void Set(const QVariant& V) { FTable.Current()[static_cast<size_t>(FColumn)] = V; }
        TQVIETestTable& FTable;
        int FColumn;
    };

    std::vector<QVariant>& Current();
    const std::vector<QVariant>& Current() const;

    std::vector<TColumn> FColumns;
    std::vector<TField> FFields;
    std::vector<QVariant> FNew;
    int FRow = 0;
    bool FAppending = false;
};

// Passes writes on to File while the file stays within Budget bytes; a
// write that would go beyond writes what fits and fails, as a full disk does.
class TQVIEFullDisk : public QIODevice {
public:
    TQVIEFullDisk(QIODevice& File, qint64 Budget) : FFile(File), FBudget(Budget)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    bool seek(qint64 Pos) override { return QIODevice::seek(Pos) && FFile.seek(Pos); }
    qint64 size() const override { return FFile.size(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* Data, qint64 Count) override
    {
        // bytes written over earlier ones take no room
        const qint64 Room = std::max<qint64>(0, FBudget - pos());
        if (Count > Room) {
            FFile.write(Data, Room);
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        return FFile.write(Data, Count);
    }

private:
    QIODevice& FFile;
    qint64 FBudget;
};

inline QByteArray ReadWholeFile(const QString& Name)
{
    QFile File(Name);
    if (!File.open(QIODevice::ReadOnly))
        return QByteArray();
    return File.readAll();
}

inline bool WriteWholeFile(const QString& Name, const QByteArray& Bytes)
{
    QFile File(Name);
    return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size();
}
