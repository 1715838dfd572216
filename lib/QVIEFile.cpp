#include "lib/QVIEFile.h"

#include "platform/sys/AnsiCodePage.h"

#include "lib/QVIEVariant.h"

#include <QtEndian>

#include <bit>
#include <exception>
#include <limits>

namespace {

constexpr char MagicBytes[4] = {'Q', 'V', 'I', 'E'};
constexpr qint32 FormatVersion = 1;
constexpr quint8 EndOfRecord = 255;
constexpr int MaxFields = 255;  // tags 0 to 254; 255 ends a record

const char* const DefsRunPast = "TQVIEFile.SeekTable: Field definitions run past the end of the table";
const char* const RecordRunsPast = "TQVIEFile.ReadRecord: Record runs past the end of the table";

// The value layout that a field type code implies.
enum class TLayout { None, Counted, Int32, Double };

TLayout LayoutOf(int Code)
{
    switch (Code) {
    case 1:
    case 15:
    case 16:
    case 17: return TLayout::Counted;
    case 2:
    case 3:
    case 4:
    case 5: return TLayout::Int32;
    case 6:
    case 7:
    case 9:
    case 10:
    case 11: return TLayout::Double;
    default: return TLayout::None;
    }
}

constexpr int ftBoolean = 5;
constexpr int ftBlob = 15;
constexpr int ftGraphic = 17;

// Blob and graphic fields hold bytes; every other field holds text.
bool HoldsBytes(const TQVIEDataField& Field)
{
    return Field.DataType() == ftBlob || Field.DataType() == ftGraphic;
}


bool SameName(const QString& A, const QString& B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype I = 0; I < A.size(); ++I) {
        char16_t X = A[I].unicode();
        char16_t Y = B[I].unicode();
        if (X >= 'A' && X <= 'Z')
            X += 'a' - 'A';
        if (Y >= 'A' && Y <= 'Z')
            Y += 'a' - 'A';
        if (X != Y)
            return false;
    }
    return true;
}

QString NotValidText()
{
    return QStringLiteral(
        "This is not a valid import/export file.\r\nYou must upgrade this program to open this file");
}

QString NewerText()
{
    return QStringLiteral("This file was created by a newer version of this program.\r\n"
                          "You must upgrade this program to open this file");
}

}  // namespace

TQVIEFile::TQVIEFile() : FUncaughtAtCreate(std::uncaught_exceptions())
{ }

TQVIEFile::~TQVIEFile()
{
    FFieldDefs.Clear();
    if (FWriteStream && !FWriteStream->Failed() && std::uncaught_exceptions() <= FUncaughtAtCreate)
        qWarning("TQVIEFile: %s was not closed and is not written", qPrintable(FileName));
    FWriteStream.reset();  // not completed: the temporary file goes
    FReadStream.reset();
}

void TQVIEFile::Close()
{
    if (FWriteStream) {
        struct TReset {
            TQVIEFile& File;
            ~TReset()
            {
                File.FWriteStream.reset();
                File.FInTable = File.FInRecord = false;
            }
        } Reset{*this};
        if (FInTable || FInRecord)
            throw EQVIEFile(
                QStringLiteral("TQVIEFile.Close: Table not ended, file %1 not written").arg(FileName));
        WriteTableCount();
        FWriteStream->Commit();
    }
    FReadStream.reset();
}

TQVIEWriteStream& TQVIEFile::Writer(const char* Method) const
{
    if (!FWriteStream)
        throw EQVIEFile(QStringLiteral("TQVIEFile.%1: File not open for writing").arg(QLatin1String(Method)));
    return *FWriteStream;
}

TQVIEReadStream& TQVIEFile::Reader(const char* Method) const
{
    if (!FReadStream)
        throw EQVIEFile(QStringLiteral("TQVIEFile.%1: File not open for reading").arg(QLatin1String(Method)));
    return *FReadStream;
}

TQVIEFieldDef* TQVIEFile::FieldDef(int Index) const
{
    return static_cast<TQVIEFieldDef*>(FFieldDefs.Get(Index));
}

TQVIEFieldDef* TQVIEFile::FindFieldDef(const QString& Name) const
{
    for (int I = 0; I < FFieldDefs.Count(); ++I) {
        TQVIEFieldDef* Def = FieldDef(I);
        if (SameName(Def->Name, Name))
            return Def;
    }
    return nullptr;
}

// Writing ------------------------------------------------------------------

void TQVIEFile::WriteInt(qint32 Value)
{
    char Bytes[4];
    qToLittleEndian(Value, Bytes);
    Writer("WriteInt").Write(Bytes, 4);
}

void TQVIEFile::WriteByte(quint8 Value)
{
    const char Byte = static_cast<char>(Value);
    Writer("WriteByte").Write(&Byte, 1);
}

void TQVIEFile::WriteDouble(double Value)
{
    char Bytes[8];
    qToLittleEndian(std::bit_cast<quint64>(Value), Bytes);
    Writer("WriteDouble").Write(Bytes, 8);
}

void TQVIEFile::WriteString(const QString& Value)
{
    const QByteArray Bytes = StringToAnsi(Value);
    WriteInt(static_cast<qint32>(Bytes.size()));
    Writer("WriteString").Write(Bytes);
}

void TQVIEFile::WriteMagic()
{
    Writer("WriteMagic").Write(MagicBytes, 4);
}

void TQVIEFile::WriteVersion()
{
    WriteInt(FormatVersion);
}

void TQVIEFile::WriteTableCount()
{
    Writer("WriteTableCount").PatchInt32(FTableCountPos, FTableCount);
}

void TQVIEFile::CreateIEFile()
{
    if (FWriteStream || FReadStream)
        throw EQVIEFile(QStringLiteral("TQVIEFile.CreateIEFile: File already open"));
    FWriteStream = std::make_unique<TQVIEWriteStream>(FileName, FWriteFilter);
    FInTable = FInRecord = FRecordsBegun = false;
    FFieldCount = 0;
    FFieldDefs.Clear();
    WriteMagic();
    WriteVersion();
    FTableCountPos = static_cast<qint32>(FWriteStream->Position());
    WriteInt(0);
    FTableCount = 0;
}

void TQVIEFile::BeginTable(const QString& Name)
{
    TQVIEWriteStream& Stream = Writer("BeginTable");
    if (FInTable)
        throw EQVIEFile(QStringLiteral("TQVIEFile.BeginTable: Table not ended"));
    ++FTableCount;
    FFieldCount = 0;
    FFieldDefs.Clear();
    FInTable = true;
    FRecordsBegun = false;
    WriteString(Name);
    FTableEndSlotPos = static_cast<qint32>(Stream.Position());
    WriteInt(0);
    FFieldCountSlotPos = static_cast<qint32>(Stream.Position());
    WriteInt(0);
}

void TQVIEFile::AddField(const QString& Name, int DataType)
{
    Writer("AddField");
    // A field definition anywhere but between the table's head and its
    // first record would be read as part of a record or of the next table.
    if (!FInTable)
        throw EQVIEFile(QStringLiteral("TQVIEFile.AddField: No table begun"));
    if (FRecordsBegun)
        throw EQVIEFile(QStringLiteral("TQVIEFile.AddField: Records already written"));
    if (FFieldCount >= MaxFields)
        throw EQVIEFile(QStringLiteral("TQVIEFile.AddField: Too many fields"));
    auto Def = std::make_unique<TQVIEFieldDef>(static_cast<quint8>(FFieldCount), Name,
                                               static_cast<quint8>(DataType & 0xFF));
    FFieldDefs.Add(Def.get());
    Def.release();
    ++FFieldCount;
    WriteString(Name);
    WriteInt(DataType);
}

void TQVIEFile::BeginRecord()
{
    Writer("BeginRecord");
    if (!FInTable)
        throw EQVIEFile(QStringLiteral("TQVIEFile.BeginRecord: No table begun"));
    for (int I = 0; I < FFieldDefs.Count(); ++I)
        FieldDef(I)->Position = 0;
    FInRecord = FRecordsBegun = true;
}

TQVIEFieldDef& TQVIEFile::DefToWrite(const QString& Name)
{
    Writer("WriteFieldValueFromField");
    if (!FInRecord)
        throw EQVIEFile(QStringLiteral("TQVIEFile.WriteFieldValueFromField: No record begun"));
    TQVIEFieldDef* Def = FindFieldDef(Name);
    if (!Def)
        throw EQVIEFile(QStringLiteral("TQVIEFile.WriteFieldValueFromField: Field not found"));
    if (Def->Position != 0)
        throw EQVIEFile(QStringLiteral("TQVIEFile.WriteFieldValueFromField: Field already written"));
    Def->Position = 1;
    return *Def;
}

// The value is converted before its tag is written, so a value that cannot
// be converted leaves the record as it was.
void TQVIEFile::WriteFieldValueFromField(const QString& Name, const TQVIEDataField& Field)
{
    const TQVIEFieldDef& Def = DefToWrite(Name);
    if (Field.IsNull())
        return;
    switch (LayoutOf(Def.DataType)) {
    case TLayout::Counted: {
        const QByteArray Bytes
            = Def.DataType != 1 && HoldsBytes(Field) ? Field.AsBlob() : StringToAnsi(Field.AsString());
        WriteByte(Def.Index);
        WriteInt(static_cast<qint32>(Bytes.size()));
        Writer("WriteFieldValueFromField").Write(Bytes);
        return;
    }
    case TLayout::Int32: {
        const qint32 Value = Def.DataType == ftBoolean ? (Field.AsBoolean() ? 1 : 0) : Field.AsInteger();
        WriteByte(Def.Index);
        WriteInt(Value);
        return;
    }
    case TLayout::Double: {
        const double Value = Field.AsFloat();
        WriteByte(Def.Index);
        WriteDouble(Value);
        return;
    }
    case TLayout::None: break;
    }
    throw EQVIEFile(QStringLiteral("TQVIEFile.WriteFieldValueFromField: Unknown field type"));
}

void TQVIEFile::WriteFieldValue(const QString& Name, const QVariant& Value)
{
    const TQVIEFieldDef& Def = DefToWrite(Name);
    switch (LayoutOf(Def.DataType)) {
    case TLayout::Counted: {
        if (Def.DataType == ftBlob || Def.DataType == ftGraphic)
            throw EQVIEFile(QStringLiteral("TQVIEFile.WriteFieldValueFromField: Not supported"));
        const QByteArray Bytes = StringToAnsi(VariantToText(Value));
        WriteByte(Def.Index);
        WriteInt(static_cast<qint32>(Bytes.size()));
        Writer("WriteFieldValue").Write(Bytes);
        return;
    }
    case TLayout::Int32: {
        const qint32 Number = VariantToInt32(Value);
        WriteByte(Def.Index);
        WriteInt(Number);
        return;
    }
    case TLayout::Double: {
        const double Number = VariantToDouble(Value);
        WriteByte(Def.Index);
        WriteDouble(Number);
        return;
    }
    case TLayout::None: break;
    }
    throw EQVIEFile(QStringLiteral("TQVIEFile.WriteFieldValueFromField: Unknown field type"));
}

void TQVIEFile::EndRecord()
{
    if (FWriteStream && !FInRecord)
        throw EQVIEFile(QStringLiteral("TQVIEFile.EndRecord: No record begun"));
    WriteByte(EndOfRecord);
    FInRecord = false;
}

void TQVIEFile::EndTable()
{
    TQVIEWriteStream& Stream = Writer("EndTable");
    // Without a table the noted offsets are stale or 0, the header's.
    if (!FInTable)
        throw EQVIEFile(QStringLiteral("TQVIEFile.EndTable: No table begun"));
    if (FInRecord)
        throw EQVIEFile(QStringLiteral("TQVIEFile.EndTable: Record not ended"));
    Stream.PatchInt32(FTableEndSlotPos, static_cast<qint32>(Stream.Position()));
    Stream.PatchInt32(FFieldCountSlotPos, FFieldCount);
    FInTable = false;
}

void TQVIEFile::WriteTableFromQuery(const QString& TableName, TQVIEDataSet& Query)
{
    BeginTable(TableName);
    for (int I = 0; I < Query.FieldCount(); ++I)
        AddField(Query.Fields(I).FieldName(), Query.Fields(I).DataType());
    for (Query.First(); !Query.Eof(); Query.Next()) {
        BeginRecord();
        for (int I = 0; I < Query.FieldCount(); ++I) {
            const TQVIEDataField& Field = Query.Fields(I);
            WriteFieldValueFromField(Field.FieldName(), Field);
        }
        EndRecord();
    }
    EndTable();
}

// Reading ------------------------------------------------------------------

void TQVIEFile::Need(qint64 Count)
{
    const TQVIEReadStream& Stream = *FReadStream;
    if (Count < 0)
        throw EQVIEFile(QString::fromLatin1(FLimitError ? FLimitError : "EOF"));
    if (Count <= FLimit - Stream.Position())
        return;
    if (FLimitError && FLimit < Stream.Size())
        throw EQVIEFile(QString::fromLatin1(FLimitError));
    throw EQVIEFile(QStringLiteral("EOF"));
}

void TQVIEFile::ReadRaw(char* Data, qint64 Count)
{
    TQVIEReadStream& Stream = Reader("Read");
    Need(Count);
    if (!Stream.Read(Data, Count))
        throw EQVIEFile(QStringLiteral("EOF"));
}

QByteArray TQVIEFile::ReadBytes(qint32 Count)
{
    Reader("ReadBytes");
    Need(Count);
    QByteArray Bytes(Count, Qt::Uninitialized);
    ReadRaw(Bytes.data(), Count);
    return Bytes;
}

qint32 TQVIEFile::ReadInt()
{
    char Bytes[4];
    ReadRaw(Bytes, 4);
    return qFromLittleEndian<qint32>(Bytes);
}

quint8 TQVIEFile::ReadByte()
{
    char Byte = 0;
    ReadRaw(&Byte, 1);
    return static_cast<quint8>(Byte);
}

double TQVIEFile::ReadDouble()
{
    char Bytes[8];
    ReadRaw(Bytes, 8);
    return std::bit_cast<double>(qFromLittleEndian<quint64>(Bytes));
}

QString TQVIEFile::ReadString()
{
    const qint32 Count = ReadInt();
    if (Count < 0)
        throw EQVIEFile(QStringLiteral("TQVIEFile.ReadString: Invalid string length"));
    return AnsiToString(ReadBytes(Count));
}

void TQVIEFile::ReadMagic()
{
    char Bytes[4];
    const qint64 Count = Reader("ReadMagic").ReadUpTo(Bytes, 4);
    FMagic = QString::fromLatin1(Bytes, Count);
}

void TQVIEFile::ReadVersion()
{
    FVersion = ReadInt();
}

void TQVIEFile::ReadTableCount()
{
    FTableCount = ReadInt();
}

void TQVIEFile::ReadFieldDef()
{
    const QString Name = ReadString();
    const qint32 Code = ReadInt();
    auto Def = std::make_unique<TQVIEFieldDef>(static_cast<quint8>(FFieldCount), Name,
                                               static_cast<quint8>(Code & 0xFF));
    FFieldDefs.Add(Def.get());
    Def.release();
    ++FFieldCount;
}

void TQVIEFile::OpenIEFile()
{
    if (FWriteStream || FReadStream)
        throw EQVIEFile(QStringLiteral("TQVIEFile.OpenIEFile: File already open"));
    FReadStream = std::make_unique<TQVIEReadStream>(FileName);
    FLimit = FReadStream->Size();
    FLimitError = nullptr;
    FFieldCount = 0;
    FFieldDefs.Clear();
    FCurrentTableName.clear();
    FTableEndPos = FRecordPos = 0;
    FTableCount = 0;
    ReadMagic();
    if (FMagic != QLatin1String(MagicBytes, 4))
        throw Exception(NotValidText());
    ReadVersion();
    if (FVersion > FormatVersion)
        throw Exception(NewerText());
    ReadTableCount();
    FFirstTablePos = static_cast<qint32>(FReadStream->Position());
}

// Reads the head of the table at Pos (name, end offset, field definitions)
// and makes it the current table. A table at least holds its name, its end
// offset and its field count, so the end offsets of a file only increase.
void TQVIEFile::ReadTableHead(qint32 Pos)
{
    TQVIEReadStream& Stream = Reader("SeekTable");
    FFieldCount = 0;
    FFieldDefs.Clear();
    FTableEndPos = FRecordPos = 0;
    Stream.Seek(Pos);
    FLimit = Stream.Size();
    FLimitError = nullptr;
    FCurrentTableName = ReadString();
    const qint32 End = ReadInt();
    if (End < Stream.Position() + 4 || End > Stream.Size())
        throw EQVIEFile(QStringLiteral("TQVIEFile.SeekTable: Invalid table end offset"));
    FLimit = End;
    FLimitError = DefsRunPast;
    const qint32 Count = ReadInt();
    // a field definition takes at least 8 bytes
    if (Count < 0 || Count > (End - Stream.Position()) / 8)
        throw EQVIEFile(QStringLiteral("TQVIEFile.SeekTable: Invalid field count"));
    for (qint32 I = 0; I < Count; ++I)
        ReadFieldDef();
    FTableEndPos = End;
    FRecordPos = static_cast<qint32>(Stream.Position());
}

void TQVIEFile::SeekTable(qint32 Number)
{
    TQVIEReadStream& Stream = Reader("SeekTable");
    if (Number < 0 || Number >= FTableCount)
        throw EQVIEFile(QStringLiteral("TQVIEFile.SeekTable: Invalid table number"));
    qint32 Pos = FFirstTablePos;
    for (qint32 I = 0; I < Number; ++I) {
        // hop over a table by its end offset, without reading its fields
        Stream.Seek(Pos);
        FLimit = Stream.Size();
        FLimitError = nullptr;
        const qint32 NameLength = ReadInt();
        if (NameLength < 0)
            throw EQVIEFile(QStringLiteral("TQVIEFile.ReadString: Invalid string length"));
        Need(NameLength);
        Stream.Seek(Stream.Position() + NameLength);
        const qint32 End = ReadInt();
        if (End < Stream.Position() + 4 || End > Stream.Size())
            throw EQVIEFile(QStringLiteral("TQVIEFile.SeekTable: Invalid table end offset"));
        Pos = End;
    }
    ReadTableHead(Pos);
}

// Walks the tables once from the first; the same result as trying
// SeekTable for each number in turn.
void TQVIEFile::SeekTableByName(const QString& Name)
{
    Reader("SeekTableByName");
    qint32 Pos = FFirstTablePos;
    for (qint32 I = 0; I < FTableCount; ++I) {
        ReadTableHead(Pos);
        if (SameName(FCurrentTableName, Name))
            return;
        Pos = FTableEndPos;
    }
    throw EQVIEFile(QStringLiteral("TQVIEFile.SeekTableByName: Invalid table name"));
}

bool TQVIEFile::IsEndOfTable() const
{
    return FRecordPos >= FTableEndPos;
}

void TQVIEFile::SkipValue(const TQVIEFieldDef& Def)
{
    TQVIEReadStream& Stream = *FReadStream;
    qint64 Count = 0;
    switch (LayoutOf(Def.DataType)) {
    case TLayout::Counted:
        Count = ReadInt();
        if (Count < 0)
            throw EQVIEFile(QString::fromLatin1(RecordRunsPast));
        break;
    case TLayout::Int32: Count = 4; break;
    case TLayout::Double: Count = 8; break;
    case TLayout::None: throw EQVIEFile(QStringLiteral("TQVIEFile.ReadRecord: Unknown field type"));
    }
    Need(Count);
    Stream.Seek(Stream.Position() + Count);
}

void TQVIEFile::ReadRecord()
{
    TQVIEReadStream& Stream = Reader("ReadRecord");
    Stream.Seek(FRecordPos);
    FLimit = FTableEndPos;
    FLimitError = RecordRunsPast;
    for (int I = 0; I < FFieldDefs.Count(); ++I)
        FieldDef(I)->Position = 0;
    for (;;) {
        const quint8 Tag = ReadByte();
        if (Tag == EndOfRecord)
            break;
        if (Tag >= FFieldDefs.Count())
            throw EQVIEFile(QStringLiteral("List index out of bounds (%1)").arg(Tag));
        TQVIEFieldDef& Def = *FieldDef(Tag);
        Def.Position = static_cast<qint32>(Stream.Position());
        SkipValue(Def);
    }
    FRecordPos = static_cast<qint32>(Stream.Position());
}

QVariant TQVIEFile::ReadFieldValue(const QString& Name)
{
    TQVIEReadStream& Stream = Reader("ReadFieldValue");
    const TQVIEFieldDef* Def = FindFieldDef(Name);
    if (!Def)
        throw EQVIEFile(QStringLiteral("TQVIEFile.ReadFieldValue: Field not found"));
    if (Def->Position == 0)
        return QVariant();
    Stream.Seek(Def->Position);
    FLimit = FTableEndPos;
    FLimitError = RecordRunsPast;
    switch (LayoutOf(Def->DataType)) {
    case TLayout::Counted:
        if (Def->DataType != 1)
            throw EQVIEFile(QStringLiteral("TQVIEFile.ReadFieldValue: Not supported"));
        return ReadString();
    case TLayout::Int32: {
        const qint32 Value = ReadInt();
        return Def->DataType == ftBoolean ? QVariant(Value != 0) : QVariant(Value);
    }
    case TLayout::Double: return ReadDouble();
    case TLayout::None: break;
    }
    throw EQVIEFile(QStringLiteral("TQVIEFile.ReadFieldValue: Unknown field type"));
}

void TQVIEFile::ReadFieldValueByDefToField(const TQVIEFieldDef* Def, TQVIEDataField& Field)
{
    if (!Def)
        throw EQVIEFile(QStringLiteral("TQVIEFile.ReadFieldValueByDefToField: Field not found"));
    TQVIEReadStream& Stream = Reader("ReadFieldValueByDefToField");
    if (Def->Position == 0) {
        Field.Clear();
        return;
    }
    Stream.Seek(Def->Position);
    FLimit = FTableEndPos;
    FLimitError = RecordRunsPast;
    switch (LayoutOf(Def->DataType)) {
    case TLayout::Counted:
        if (Def->DataType == 1) {
            Field.SetAsString(ReadString());
        } else {
            const qint32 Count = ReadInt();
            if (Count < 0)
                throw EQVIEFile(QString::fromLatin1(RecordRunsPast));
            const QByteArray Bytes = ReadBytes(Count);
            if (HoldsBytes(Field))
                Field.LoadFromBlob(Bytes);
            else
                Field.SetAsString(AnsiToString(Bytes));
        }
        return;
    case TLayout::Int32: {
        const qint32 Value = ReadInt();
        if (Def->DataType == ftBoolean)
            Field.SetAsBoolean(Value != 0);
        else
            Field.SetAsInteger(Value);
        return;
    }
    case TLayout::Double: Field.SetAsFloat(ReadDouble()); return;
    case TLayout::None: break;
    }
    throw EQVIEFile(QStringLiteral("TQVIEFile.ReadFieldValueToField: Unknown field type"));
}

void TQVIEFile::ReadTableToTable(const QString& TableName, TQVIEDataSet& Table, const QStringList& FieldNames,
                                 const QVariantList& Values)
{
    if (FieldNames.size() != Values.size())
        throw EQVIEFile(QStringLiteral("TQVIEFile.ReadTableToTable: FieldNames and Values differ in length"));
    SeekTableByName(TableName);
    while (!IsEndOfTable()) {
        ReadRecord();
        Table.Append();
        for (int I = 0; I < Table.FieldCount(); ++I) {
            TQVIEDataField& Field = Table.Fields(I);
            if (const TQVIEFieldDef* Def = FindFieldDef(Field.FieldName()))
                ReadFieldValueByDefToField(Def, Field);
        }
        for (qsizetype I = 0; I < FieldNames.size(); ++I)
            Table.FieldByName(FieldNames[I]).SetValue(Values[I]);
        Table.Post();
    }
}
