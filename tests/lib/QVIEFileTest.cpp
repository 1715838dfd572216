#include "QVIETestSupport.h"

#include "lib/QVIEFile.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

class QVIEFileTest : public ::testing::Test {
protected:
    QString Path(const QString& Name = QStringLiteral("test.qve")) const { return Dir.filePath(Name); }
    QStringList Entries() const
    {
        return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    QString WriteBytes(const QByteArray& Bytes, const QString& Name = QStringLiteral("in.qve")) const
    {
        EXPECT_TRUE(WriteWholeFile(Path(Name), Bytes));
        return Path(Name);
    }
    // Writes the test's file as one table "T" of the one field Name, of type
    // Code, with one record that holds Value.
    void WriteOneValue(const QString& Name, int Code, const QVariant& Value) const
    {
        TQVIEFile Writer;
        Writer.FileName = Path();
        Writer.CreateIEFile();
        Writer.BeginTable(QStringLiteral("T"));
        Writer.AddField(Name, Code);
        Writer.BeginRecord();
        Writer.WriteFieldValue(Name, Value);
        Writer.EndRecord();
        Writer.EndTable();
        Writer.Close();
    }
    // Opens File (the test's file unless named) for reading.
    void Open(TQVIEFile& Reader, const QString& File = QString()) const
    {
        Reader.FileName = File.isEmpty() ? Path() : File;
        Reader.OpenIEFile();
    }
    // Opens File as Open does and reads the first record of its first table.
    void OpenFirstRecord(TQVIEFile& Reader, const QString& File = QString()) const
    {
        Open(Reader, File);
        Reader.SeekTable(0);
        Reader.ReadRecord();
    }
    QTemporaryDir Dir;
};

template <class E = EQVIEFile> void ExpectError(const std::function<void()>& Action, const QString& Text)
{
    try {
        Action();
        ADD_FAILURE() << "no error; expected: " << Text.toStdString();
    } catch (const E& Error) {
        EXPECT_EQ(Error.Message(), Text);
    }
}

QByteArray WorkedExampleBytes()
{
    const unsigned char Bytes[40] = {
        'Q', 'V', 'I', 'E',  // 0: magic
        1,   0,   0,   0,  // 4: format version
        1,   0,   0,   0,  // 8: number of tables
        1,   0,   0,   0,  // 12: length of the table name
        'T',  // 16
        40,  0,   0,   0,  // 17: end offset
        1,   0,   0,   0,  // 21: field count
        1,   0,   0,   0,  // 25: length of the field name
        'A',  // 29
        3,   0,   0,   0,  // 30: type code
        0,  // 34: tag of A
        5,   0,   0,   0,  // 35: the value
        255,  // 39: end of the record
    };
    return QByteArray(reinterpret_cast<const char*>(Bytes), sizeof Bytes);
}

QString FixtureDir()
{
    return QStringLiteral(STORMLEDGER_FIXTURES_DIR "/qvie");
}

}  // namespace

TEST_F(QVIEFileTest, WorkedExampleIsWrittenByteForByteAndReadsBack)
{
    WriteOneValue(QStringLiteral("A"), 3, 5);
    EXPECT_EQ(ReadWholeFile(Path()), WorkedExampleBytes());
    EXPECT_EQ(ReadWholeFile(FixtureDir() + QStringLiteral("/worked-example.qve")), WorkedExampleBytes());

    TQVIEFile Reader;
    Open(Reader);
    EXPECT_EQ(Reader.Magic(), QStringLiteral("QVIE"));
    EXPECT_EQ(Reader.Version(), 1);
    ASSERT_EQ(Reader.TableCount(), 1);
    Reader.SeekTable(0);
    EXPECT_EQ(Reader.CurrentTableName(), QStringLiteral("T"));
    ASSERT_EQ(Reader.FieldCount(), 1);
    EXPECT_EQ(Reader.FieldDef(0)->DataType, 3);
    ASSERT_FALSE(Reader.IsEndOfTable());
    Reader.ReadRecord();
    EXPECT_EQ(Reader.ReadFieldValue(QStringLiteral("a")), QVariant(5));
    EXPECT_TRUE(Reader.IsEndOfTable());
}

namespace {

// One field of every type code that has a value layout, with a value and
// its bytes in the file.
struct TTypeCase {
    const char* Name;
    int Code;
    QVariant Value;
    QByteArray Bytes;
};

std::vector<TTypeCase> EveryType()
{
    QByteArray AllBytes;
    for (int I = 0; I < 256; ++I)
        AllBytes += static_cast<char>(I);
    auto Int = [](qint32 V) { return TQVIEBytes().Int(V).Bytes(); };
    auto Dbl = [](double V) { return TQVIEBytes().Double(V).Bytes(); };
    auto Str = [](const QByteArray& V) { return TQVIEBytes().Str(V).Bytes(); };
    return {
        {"S", 1, QStringLiteral("Caf\u00e9 \u20ac"), Str("Caf\xe9 \x80")},
        {"Small", 2, -2, Int(-2)},
        {"Int", 3, 123456, Int(123456)},
        {"Word", 4, 65535, Int(65535)},
        {"Bool", 5, true, Int(1)},
        {"Float", 6, 3.25, Dbl(3.25)},
        {"Money", 7, 1234.5, Dbl(1234.5)},
        {"Date", 9, 45000.0, Dbl(45000.0)},
        {"Time", 10, 0.75, Dbl(0.75)},
        {"Stamp", 11, 45000.5, Dbl(45000.5)},
        {"Blob", 15, AllBytes, Str(AllBytes)},
        {"Memo", 16, QStringLiteral("memo \u201cx\u201d"), Str("memo \x93x\x94")},
        {"Pict", 17, QByteArray("\xff\xd8\xff"), Str("\xff\xd8\xff")},
    };
}

std::vector<TQVIETestTable::TColumn> ColumnsOf(const std::vector<TTypeCase>& Cases)
{
    std::vector<TQVIETestTable::TColumn> Columns;
    for (const TTypeCase& Case : Cases)
        Columns.push_back({QString::fromLatin1(Case.Name), Case.Code});
    return Columns;
}

}  // namespace

TEST_F(QVIEFileTest, EveryTypeCodeHasItsLayoutAndRoundTrips)
{
    const std::vector<TTypeCase> Cases = EveryType();
    TQVIETestTable Source(ColumnsOf(Cases));
    Source.Rows.emplace_back();
    for (const TTypeCase& Case : Cases)
        Source.Rows[0].push_back(Case.Value);
    {
        TQVIEFile Writer;
        Writer.FileName = Path();
        Writer.CreateIEFile();
        Writer.WriteTableFromQuery(QStringLiteral("Types"), Source);
        Writer.Close();
    }
    TQVIEBytes Expected;
    Expected.Header(1).Table("Types").Int(static_cast<qint32>(Cases.size()));
    for (const TTypeCase& Case : Cases)
        Expected.Str(Case.Name).Int(Case.Code);
    for (size_t Tag = 0; Tag < Cases.size(); ++Tag)
        Expected.Byte(static_cast<quint8>(Tag)).Raw(Cases[Tag].Bytes);
    Expected.Byte(255).EndTable();
    EXPECT_EQ(ReadWholeFile(Path()), Expected.Bytes());

    TQVIEFile Reader;
    Open(Reader);
    Reader.SeekTableByName(QStringLiteral("types"));
    Reader.ReadRecord();
    for (const TTypeCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        if (Case.Code >= 15) {
            ExpectError([&] { Reader.ReadFieldValue(QString::fromLatin1(Case.Name)); },
                        QStringLiteral("TQVIEFile.ReadFieldValue: Not supported"));
        } else {
            EXPECT_EQ(Reader.ReadFieldValue(QString::fromLatin1(Case.Name)), Case.Value);
        }
    }
    TQVIETestTable Target(ColumnsOf(Cases));
    Reader.ReadTableToTable(QStringLiteral("Types"), Target, {}, {});
    ASSERT_EQ(Target.Rows.size(), 1u);
    for (const TTypeCase& Case : Cases)
        EXPECT_EQ(Target.Value(0, QString::fromLatin1(Case.Name)), Case.Value) << Case.Name;
}

TEST_F(QVIEFileTest, CodesWithoutLayoutMayBeDeclaredButHoldNoValue)
{
    TQVIETestTable Source({{"X", 3}});
    Source.Rows.push_back({7});
    for (const int Code : {0, 8, 12, 13, 14, 18, 40, 255}) {
        SCOPED_TRACE(Code);
        TQVIEFile Writer;
        Writer.FileName = Path();
        Writer.CreateIEFile();
        Writer.BeginTable(QStringLiteral("T"));
        Writer.AddField(QStringLiteral("X"), Code);
        Writer.BeginRecord();
        ExpectError([&] { Writer.WriteFieldValue(QStringLiteral("X"), 1); },
                    QStringLiteral("TQVIEFile.WriteFieldValueFromField: Unknown field type"));
        Writer.BeginRecord();
        Source.First();
        ExpectError([&] { Writer.WriteFieldValueFromField(QStringLiteral("X"), Source.Fields(0)); },
                    QStringLiteral("TQVIEFile.WriteFieldValueFromField: Unknown field type"));
        Writer.EndRecord();  // the failed value left no tag behind
        Writer.EndTable();
        Writer.Close();

        TQVIEFile Reader;
        OpenFirstRecord(Reader);
        EXPECT_TRUE(Reader.IsEndOfTable());
        EXPECT_FALSE(Reader.ReadFieldValue(QStringLiteral("X")).isValid());
    }
    // A record that does hold a value of such a field cannot be read.
    TQVIEBytes Bytes;
    Bytes.Header(1).Table("T").Int(1).Str("X").Int(8).Byte(0).Int(1).Byte(255).EndTable();
    TQVIEFile Reader;
    Open(Reader, WriteBytes(Bytes.Bytes()));
    Reader.SeekTable(0);
    ExpectError([&] { Reader.ReadRecord(); }, QStringLiteral("TQVIEFile.ReadRecord: Unknown field type"));
    // The failed record noted where the value lies; reading it is refused too.
    ExpectError([&] { Reader.ReadFieldValue(QStringLiteral("X")); },
                QStringLiteral("TQVIEFile.ReadFieldValue: Unknown field type"));
    TQVIETestTable Sink({{"X", 3}});
    Sink.Append();
    ExpectError(
        [&] { Reader.ReadFieldValueByDefToField(Reader.FindFieldDef(QStringLiteral("x")), Sink.Fields(0)); },
        QStringLiteral("TQVIEFile.ReadFieldValueToField: Unknown field type"));
}

TEST_F(QVIEFileTest, TypeCodeIsWrittenInFullAndReadByItsLowByte)
{
    WriteOneValue(QStringLiteral("A"), 0x103, 9);
    const QByteArray Bytes = ReadWholeFile(Path());
    EXPECT_EQ(Bytes.mid(30, 4), TQVIEBytes().Int(0x103).Bytes());
    TQVIEFile Reader;
    Open(Reader);
    Reader.SeekTable(0);
    EXPECT_EQ(Reader.FieldDef(0)->DataType, 3);
    Reader.ReadRecord();
    EXPECT_EQ(Reader.ReadFieldValue(QStringLiteral("A")), QVariant(9));
}

TEST_F(QVIEFileTest, NullFieldsAreLeftOutOfTheRecord)
{
    TQVIETestTable Source({{"A", 3}, {"S", 1}, {"B", 15}});
    Source.Rows.push_back({QVariant(), QVariant(), QVariant()});
    Source.Rows.push_back({QVariant(), QString(""), QVariant()});
    {
        TQVIEFile Writer;
        Writer.FileName = Path();
        Writer.CreateIEFile();
        Writer.WriteTableFromQuery(QStringLiteral("T"), Source);
        // a Null field writes nothing, yet counts as written
        Writer.BeginTable(QStringLiteral("U"));
        Writer.AddField(QStringLiteral("A"), 3);
        Writer.BeginRecord();
        Source.First();
        Writer.WriteFieldValueFromField(QStringLiteral("A"), Source.Fields(0));
        ExpectError([&] { Writer.WriteFieldValue(QStringLiteral("A"), 1); },
                    QStringLiteral("TQVIEFile.WriteFieldValueFromField: Field already written"));
        ExpectError([&] { Writer.WriteFieldValue(QStringLiteral("Nope"), 1); },
                    QStringLiteral("TQVIEFile.WriteFieldValueFromField: Field not found"));
        Writer.EndRecord();
        Writer.EndTable();
        Writer.Close();
    }
    TQVIEFile Reader;
    Open(Reader);
    Reader.SeekTableByName(QStringLiteral("T"));
    const qint32 First = Reader.RecordPos();
    Reader.ReadRecord();
    EXPECT_EQ(Reader.RecordPos(), First + 1);  // the single byte 255
    for (const char* Name : {"A", "S"})
        EXPECT_FALSE(Reader.ReadFieldValue(QString::fromLatin1(Name)).isValid()) << Name;
    TQVIETestTable Blob({{"B", 15, QByteArray("initial")}});
    Blob.Append();
    Reader.ReadFieldValueByDefToField(Reader.FindFieldDef(QStringLiteral("B")), Blob.Fields(0));
    EXPECT_TRUE(Blob.Fields(0).IsNull());
    Reader.ReadRecord();
    const QVariant Empty = Reader.ReadFieldValue(QStringLiteral("S"));
    EXPECT_TRUE(Empty.isValid());
    EXPECT_EQ(Empty.toString(), QString());
    EXPECT_TRUE(Reader.IsEndOfTable());
    Reader.SeekTableByName(QStringLiteral("U"));
    Reader.ReadRecord();
    EXPECT_FALSE(Reader.ReadFieldValue(QStringLiteral("A")).isValid());
}

TEST_F(QVIEFileTest, VariantsConvertAsTheClassLibraryDoes)
{
    struct TCase {
        int Code;
        QVariant Value;
        QByteArray Bytes;
        QVariant ReadsBack;
    };
    const QDateTime SixAm(QDate(2000, 1, 1), QTime(6, 0));
    const std::vector<TCase> Cases = {
        {5, true, TQVIEBytes().Int(-1).Bytes(), true},
        {5, false, TQVIEBytes().Int(0).Bytes(), false},
        {3, QStringLiteral(" 12 "), TQVIEBytes().Int(12).Bytes(), 12},
        {3, 2.5, TQVIEBytes().Int(2).Bytes(), 2},
        {3, 3.5, TQVIEBytes().Int(4).Bytes(), 4},
        {3, qlonglong(-7), TQVIEBytes().Int(-7).Bytes(), -7},
        {6, true, TQVIEBytes().Double(-1).Bytes(), -1.0},
        {6, QStringLiteral("1.5"), TQVIEBytes().Double(1.5).Bytes(), 1.5},
        {9, QDate(1899, 12, 31), TQVIEBytes().Double(1).Bytes(), 1.0},
        {11, SixAm, TQVIEBytes().Double(36526.25).Bytes(), 36526.25},
        {10, QTime(18, 0), TQVIEBytes().Double(0.75).Bytes(), 0.75},
        {1, 42, TQVIEBytes().Str("42").Bytes(), QStringLiteral("42")},
        {16, QStringLiteral("\u00e9t\u00e9"), TQVIEBytes().Str("\xe9t\xe9").Bytes(), QVariant()},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Value.toString().toStdString());
        WriteOneValue(QStringLiteral("V"), Case.Code, Case.Value);
        const QByteArray Bytes = ReadWholeFile(Path());
        EXPECT_EQ(Bytes.mid(34, Bytes.size() - 35), QByteArray(1, '\0') + Case.Bytes);
        if (Case.ReadsBack.isValid()) {
            TQVIEFile Reader;
            OpenFirstRecord(Reader);
            EXPECT_EQ(Reader.ReadFieldValue(QStringLiteral("V")), Case.ReadsBack);
        }
    }
}

TEST_F(QVIEFileTest, ValuesThatCannotBeWrittenLeaveTheRecordWhole)
{
    {
        TQVIEFile Writer;
        Writer.FileName = Path();
        Writer.CreateIEFile();
        Writer.BeginTable(QStringLiteral("T"));
        Writer.AddField(QStringLiteral("I"), 3);
        Writer.AddField(QStringLiteral("B"), 15);
        Writer.AddField(QStringLiteral("G"), 17);
        Writer.AddField(QStringLiteral("F"), 6);
        Writer.BeginRecord();
        ExpectError<Exception>(
            [&] { Writer.WriteFieldValue(QStringLiteral("I"), QStringLiteral("abc")); },
            QStringLiteral("Could not convert variant of type (String) into type (Integer)"));
        ExpectError<Exception>([&] { Writer.WriteFieldValue(QStringLiteral("F"), QVariant()); },
                               QStringLiteral("Could not convert variant of type (Null) into type (Double)"));
        ExpectError([&] { Writer.WriteFieldValue(QStringLiteral("B"), QByteArray("x")); },
                    QStringLiteral("TQVIEFile.WriteFieldValueFromField: Not supported"));
        ExpectError([&] { Writer.WriteFieldValue(QStringLiteral("G"), QByteArray("x")); },
                    QStringLiteral("TQVIEFile.WriteFieldValueFromField: Not supported"));
        // the field counts as written once it was tried
        ExpectError([&] { Writer.WriteFieldValue(QStringLiteral("I"), 1); },
                    QStringLiteral("TQVIEFile.WriteFieldValueFromField: Field already written"));
        Writer.BeginRecord();
        ExpectError<Exception>(
            [&] { Writer.WriteFieldValue(QStringLiteral("I"), 3.0e12); },
            QStringLiteral("Could not convert variant of type (Double) into type (Integer)"));
        Writer.BeginRecord();
        // an unsigned number too big for Int32 does not wrap round to -1
        ExpectError<Exception>(
            [&] { Writer.WriteFieldValue(QStringLiteral("I"), ~0ULL); },
            QStringLiteral("Could not convert variant of type (Int64) into type (Integer)"));
        Writer.EndRecord();
        Writer.EndTable();
        Writer.Close();
    }
    TQVIEFile Reader;
    OpenFirstRecord(Reader);
    EXPECT_TRUE(Reader.IsEndOfTable());
    EXPECT_FALSE(Reader.ReadFieldValue(QStringLiteral("I")).isValid());
}

TEST_F(QVIEFileTest, TablesAreMatchedFieldByFieldByName)
{
    // The file has A, B and Extra; the reader's table has a, b, Missing and Id.
    TQVIETestTable Source({{"A", 3}, {"B", 1}, {"Extra", 3}, {"Id", 3}});
    Source.Rows.push_back({1, QStringLiteral("one"), 100, 5});
    Source.Rows.push_back({2, QVariant(), 200, 5});
    {
        TQVIEFile Writer;
        Writer.FileName = Path();
        Writer.CreateIEFile();
        Writer.WriteTableFromQuery(QStringLiteral("Claim"), Source);
        Writer.Close();
    }
    TQVIEFile Reader;
    Open(Reader);
    TQVIETestTable Target({{"a", 3}, {"b", 1, QStringLiteral("initial")}, {"Missing", 3, 77}, {"Id", 3}});
    Reader.ReadTableToTable(QStringLiteral("CLAIM"), Target, {QStringLiteral("Id")}, {QVariant(42)});
    ASSERT_EQ(Target.Rows.size(), 2u);
    EXPECT_EQ(Target.Value(0, QStringLiteral("a")), QVariant(1));
    EXPECT_EQ(Target.Value(0, QStringLiteral("b")), QVariant(QStringLiteral("one")));
    EXPECT_FALSE(Target.Value(1, QStringLiteral("b")).isValid());  // Null in the file clears it
    EXPECT_EQ(Target.Value(1, QStringLiteral("Missing")), QVariant(77));
    EXPECT_EQ(Target.Value(0, QStringLiteral("Id")), QVariant(42));
    EXPECT_EQ(Target.Value(1, QStringLiteral("Id")), QVariant(42));

    TQVIETestTable Narrow({{"B", 1}});
    Reader.ReadTableToTable(QStringLiteral("Claim"), Narrow, {}, {});
    ASSERT_EQ(Narrow.Rows.size(), 2u);
    EXPECT_EQ(Narrow.Value(0, QStringLiteral("B")), QVariant(QStringLiteral("one")));

    ExpectError<Exception>(
        [&] { Reader.ReadTableToTable(QStringLiteral("Claim"), Narrow, {QStringLiteral("Zz")}, {1}); },
        QStringLiteral("Field 'Zz' not found"));
    ExpectError([&] { Reader.ReadTableToTable(QStringLiteral("Claim"), Narrow, {QStringLiteral("B")}, {}); },
                QStringLiteral("TQVIEFile.ReadTableToTable: FieldNames and Values differ in length"));
    ExpectError([&] { Reader.ReadTableToTable(QStringLiteral("Photo"), Narrow, {}, {}); },
                QStringLiteral("TQVIEFile.SeekTableByName: Invalid table name"));
}

TEST_F(QVIEFileTest, TablesAreFoundByNameFirstOneFirst)
{
    {
        TQVIEFile Writer;
        Writer.FileName = Path();
        Writer.CreateIEFile();
        for (const char* Name : {"Claim", "claim", "Empty", "Last"}) {
            Writer.BeginTable(QString::fromLatin1(Name));
            Writer.AddField(QStringLiteral("Which"), 1);
            if (QByteArray(Name) != "Empty") {
                Writer.BeginRecord();
                Writer.WriteFieldValue(QStringLiteral("Which"), QString::fromLatin1(Name));
                Writer.EndRecord();
            }
            Writer.EndTable();
        }
        Writer.Close();
    }
    TQVIEFile Reader;
    Open(Reader);
    EXPECT_EQ(Reader.TableCount(), 4);
    Reader.SeekTableByName(QStringLiteral("CLAIM"));
    Reader.ReadRecord();
    EXPECT_EQ(Reader.ReadFieldValue(QStringLiteral("WHICH")), QVariant(QStringLiteral("Claim")));
    // a table without records ends where its field definitions end
    Reader.SeekTableByName(QStringLiteral("empty"));
    EXPECT_TRUE(Reader.IsEndOfTable());
    EXPECT_EQ(Reader.RecordPos(), Reader.TableEndPos());
    // a name that matches no table leaves the file on the last table
    ExpectError([&] { Reader.SeekTableByName(QStringLiteral("Photo")); },
                QStringLiteral("TQVIEFile.SeekTableByName: Invalid table name"));
    EXPECT_EQ(Reader.CurrentTableName(), QStringLiteral("Last"));
    Reader.ReadRecord();
    EXPECT_EQ(Reader.ReadFieldValue(QStringLiteral("Which")), QVariant(QStringLiteral("Last")));
    // only ASCII letters match without regard to case
    ExpectError([&] { Reader.SeekTableByName(QStringLiteral("CL\u00c1IM")); },
                QStringLiteral("TQVIEFile.SeekTableByName: Invalid table name"));
    for (const qint32 Number : {-1, 4, 1000})
        ExpectError([&] { Reader.SeekTable(Number); },
                    QStringLiteral("TQVIEFile.SeekTable: Invalid table number"));
    Reader.SeekTable(3);
    EXPECT_EQ(Reader.CurrentTableName(), QStringLiteral("Last"));
}

TEST_F(QVIEFileTest, FileWithoutTablesIsTheBareHeader)
{
    {
        TQVIEFile Writer;
        Writer.FileName = Path();
        Writer.CreateIEFile();
        Writer.Close();
    }
    EXPECT_EQ(ReadWholeFile(Path()), TQVIEBytes().Header(0).Bytes());
    TQVIEFile Reader;
    Open(Reader);
    EXPECT_EQ(Reader.TableCount(), 0);
    ExpectError([&] { Reader.SeekTableByName(QStringLiteral("QVE")); },
                QStringLiteral("TQVIEFile.SeekTableByName: Invalid table name"));
}

TEST_F(QVIEFileTest, HeadersThatAreRefused)
{
    const QString NotValid = QStringLiteral(
        "This is not a valid import/export file.\r\nYou must upgrade this program to open this file");
    const QString Newer = QStringLiteral("This file was created by a newer version of this program.\r\n"
                                         "You must upgrade this program to open this file");
    struct TCase {
        const char* What;
        QByteArray Bytes;
        QString Text;
        bool IsEQVIEFile;
    };
    const std::vector<TCase> Cases = {
        {"empty file", QByteArray(), NotValid, false},
        {"shorter than the magic", QByteArray("QVI"), NotValid, false},
        {"magic in lower case", TQVIEBytes().Raw("qvie").Int(1).Int(0).Bytes(), NotValid, false},
        {"other magic", TQVIEBytes().Raw("QVIF").Int(1).Int(0).Bytes(), NotValid, false},
        {"format version 2", TQVIEBytes().Raw("QVIE").Int(2).Int(0).Bytes(), Newer, false},
        {"magic only", QByteArray("QVIE"), QStringLiteral("EOF"), true},
        {"no table count", TQVIEBytes().Raw("QVIE").Int(1).Bytes(), QStringLiteral("EOF"), true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TQVIEFile Reader;
        Reader.FileName = WriteBytes(Case.Bytes);
        try {
            Reader.OpenIEFile();
            ADD_FAILURE() << "opened";
        } catch (const Exception& Error) {
            EXPECT_EQ(Error.Message(), Case.Text);
            EXPECT_EQ(dynamic_cast<const EQVIEFile*>(&Error) != nullptr, Case.IsEQVIEFile);
        }
        // a refused file stays open until Close
        ExpectError([&] { Reader.OpenIEFile(); }, QStringLiteral("TQVIEFile.OpenIEFile: File already open"));
        Reader.Close();
        Reader.FileName = Path(QStringLiteral("none.qve"));
        ExpectError<Exception>([&] { Reader.OpenIEFile(); },
                               QStringLiteral("Cannot open file ") + Reader.FileName);
    }
}

namespace {

// A well-formed file of two tables; the malformed cases below change it.
struct TSample {
    TQVIEBytes Bytes;
    qint32 NameCount = 0, EndSlot = 0, FieldCountSlot = 0, FieldNameCount = 0, FirstRecord = 0, Tag = 0,
           StringCount = 0, BlobCount = 0, SecondEndSlot = 0;
};

TSample Sample()
{
    TSample S;
    S.Bytes.Header(2);
    S.NameCount = S.Bytes.Size();
    S.Bytes.Str("T");
    S.EndSlot = S.Bytes.Size();
    S.Bytes.Int(0);
    S.FieldCountSlot = S.Bytes.Size();
    S.Bytes.Int(3);
    S.FieldNameCount = S.Bytes.Size();
    S.Bytes.Str("A").Int(3).Str("S").Int(1).Str("B").Int(15);
    S.FirstRecord = S.Bytes.Size();
    S.Tag = S.Bytes.Size();
    S.Bytes.Byte(0).Int(7).Byte(1);
    S.StringCount = S.Bytes.Size();
    S.Bytes.Str("text").Byte(2);
    S.BlobCount = S.Bytes.Size();
    S.Bytes.Str("blob").Byte(255);
    S.Bytes.PatchInt(S.EndSlot, S.Bytes.Size());
    S.Bytes.Str("U");
    S.SecondEndSlot = S.Bytes.Size();
    S.Bytes.Int(0).Int(1).Str("X").Int(3).Byte(0).Int(1).Byte(255);
    S.Bytes.PatchInt(S.SecondEndSlot, S.Bytes.Size());
    return S;
}

void ReadEverything(TQVIEFile& File)
{
    for (qint32 Number = 0; Number < File.TableCount(); ++Number) {
        File.SeekTable(Number);
        while (!File.IsEndOfTable()) {
            File.ReadRecord();
            for (int I = 0; I < File.FieldCount(); ++I) {
                TQVIEFieldDef* Def = File.FieldDef(I);
                TQVIETestTable Sink({{"V", 15}});
                Sink.Append();
                File.ReadFieldValueByDefToField(Def, Sink.Fields(0));
            }
        }
    }
}

}  // namespace

TEST_F(QVIEFileTest, SampleForMalformedCasesReads)
{
    TQVIEFile Reader;
    Open(Reader, WriteBytes(Sample().Bytes.Bytes()));
    ReadEverything(Reader);
    Reader.SeekTableByName(QStringLiteral("T"));
    Reader.ReadRecord();
    EXPECT_EQ(Reader.ReadFieldValue(QStringLiteral("S")), QVariant(QStringLiteral("text")));
}

TEST_F(QVIEFileTest, MalformedFilesRaiseInsteadOfReadingOutOfBounds)
{
    const QString Past = QStringLiteral("TQVIEFile.ReadRecord: Record runs past the end of the table");
    const QString EndOffset = QStringLiteral("TQVIEFile.SeekTable: Invalid table end offset");
    const QString FieldCount = QStringLiteral("TQVIEFile.SeekTable: Invalid field count");
    struct TCase {
        const char* What;
        std::function<void(TSample&)> Break;
        QString Text;
    };
    const std::vector<TCase> Cases = {
        {"table count above the tables held", [](TSample& S) { S.Bytes.PatchInt(8, 3); },
         QStringLiteral("EOF")},
        {"table count near 2^31", [](TSample& S) { S.Bytes.PatchInt(8, 0x7fffffff); }, QStringLiteral("EOF")},
        {"table name longer than the file", [](TSample& S) { S.Bytes.PatchInt(S.NameCount, 0x7fffffff); },
         QStringLiteral("EOF")},
        {"negative table name length", [](TSample& S) { S.Bytes.PatchInt(S.NameCount, -1); },
         QStringLiteral("TQVIEFile.ReadString: Invalid string length")},
        {"end offset zero", [](TSample& S) { S.Bytes.PatchInt(S.EndSlot, 0); }, EndOffset},
        {"end offset negative", [](TSample& S) { S.Bytes.PatchInt(S.EndSlot, -40); }, EndOffset},
        {"end offset inside the head", [](TSample& S) { S.Bytes.PatchInt(S.EndSlot, S.EndSlot + 6); },
         EndOffset},
        {"end offset pointing back to the first table", [](TSample& S) { S.Bytes.PatchInt(S.EndSlot, 12); },
         EndOffset},
        {"end offset beyond the file",
         [](TSample& S) { S.Bytes.PatchInt(S.SecondEndSlot, S.Bytes.Size() + 1); }, EndOffset},
        {"field count near 2^31", [](TSample& S) { S.Bytes.PatchInt(S.FieldCountSlot, 0x7fffffff); },
         FieldCount},
        {"negative field count", [](TSample& S) { S.Bytes.PatchInt(S.FieldCountSlot, -3); }, FieldCount},
        {"field name past the end of the table", [](TSample& S) { S.Bytes.PatchInt(S.FieldNameCount, 60); },
         QStringLiteral("TQVIEFile.SeekTable: Field definitions run past the end of the table")},
        {"tag without field", [](TSample& S) { S.Bytes.PatchInt(S.Tag, 7); },
         QStringLiteral("List index out of bounds (7)")},
        {"string past the end of the table", [](TSample& S) { S.Bytes.PatchInt(S.StringCount, 100); }, Past},
        {"string count near 2^31", [](TSample& S) { S.Bytes.PatchInt(S.StringCount, 0x7fffffff); }, Past},
        {"negative string count", [](TSample& S) { S.Bytes.PatchInt(S.StringCount, -5); }, Past},
        {"blob count near 2^31", [](TSample& S) { S.Bytes.PatchInt(S.BlobCount, 0x7fffffff); }, Past},
        {"negative blob count", [](TSample& S) { S.Bytes.PatchInt(S.BlobCount, -1); }, Past},
        {"record without end byte", [](TSample& S) { S.Bytes.PatchInt(S.EndSlot, S.BlobCount + 8); }, Past},
        {"last table cut short", [](TSample& S) { S.Bytes.PatchInt(S.SecondEndSlot, S.Bytes.Size() + 4); },
         EndOffset},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TSample S = Sample();
        Case.Break(S);
        TQVIEFile Reader;
        Reader.FileName = WriteBytes(S.Bytes.Bytes());
        ExpectError(
            [&] {
                Reader.OpenIEFile();
                ReadEverything(Reader);
                Reader.SeekTableByName(QStringLiteral("Nothing"));
            },
            Case.Text);
    }
}

TEST_F(QVIEFileTest, RecordsStayInsideTheirTable)
{
    // The first table ends one byte before its record's end byte.
    TSample S = Sample();
    S.Bytes.PatchInt(S.EndSlot, S.BlobCount + 8);
    TQVIEFile Reader;
    Open(Reader, WriteBytes(S.Bytes.Bytes()));
    Reader.SeekTable(0);
    ExpectError([&] { Reader.ReadRecord(); },
                QStringLiteral("TQVIEFile.ReadRecord: Record runs past the end of the table"));

    // Reading on after the last record of a table does not run into the next.
    TQVIEFile Good;
    Good.FileName = WriteBytes(Sample().Bytes.Bytes(), QStringLiteral("good.qve"));
    Good.OpenIEFile();
    Good.SeekTable(0);
    Good.ReadRecord();
    ASSERT_TRUE(Good.IsEndOfTable());
    ExpectError([&] { Good.ReadRecord(); },
                QStringLiteral("TQVIEFile.ReadRecord: Record runs past the end of the table"));
    Good.SeekTable(1);
    Good.ReadRecord();
    ExpectError([&] { Good.ReadRecord(); }, QStringLiteral("EOF"));
}

TEST_F(QVIEFileTest, TextIsWindows1252)
{
    QByteArray AllBytes;
    for (int I = 1; I < 256; ++I)
        AllBytes += static_cast<char>(I);
    TQVIEBytes In;
    In.Header(1).Table("T").Int(1).Str("S").Int(1).Byte(0).Str(AllBytes).Byte(255).EndTable();
    TQVIEFile Reader;
    OpenFirstRecord(Reader, WriteBytes(In.Bytes()));
    const QString Text = Reader.ReadFieldValue(QStringLiteral("S")).toString();
    EXPECT_EQ(Text[0x80 - 1], QChar(0x20AC));
    EXPECT_EQ(Text[0x99 - 1], QChar(0x2122));
    EXPECT_EQ(Text[0xE9 - 1], QChar(0xE9));
    EXPECT_EQ(Text[0x81 - 1], QChar(0x81));

    struct TCase {
        QString Text;
        QByteArray Bytes;
    };
    const std::vector<TCase> Cases = {
        {Text, AllBytes},  // every byte comes back as it was
        {QStringLiteral("\u65e5\u672c"), "??"},
        {QStringLiteral("a\U0001F600b"), "a?b"},
        {QStringLiteral("\u0080\u009f"), "??"},
    };
    for (const TCase& Case : Cases) {
        WriteOneValue(QStringLiteral("S"), 1, Case.Text);
        const QByteArray Bytes = ReadWholeFile(Path());
        EXPECT_EQ(Bytes.mid(35, Bytes.size() - 36), TQVIEBytes().Str(Case.Bytes).Bytes());
    }
}

TEST_F(QVIEFileTest, LargeBlobsAndManyTablesRoundTrip)
{
    // Blobs bigger than the write buffer make the end offsets be patched in
    // bytes already on disk.
    QByteArray Big(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype I = 0; I < Big.size(); ++I)
        Big[I] = static_cast<char>((I * 7919) >> 3);
    TQVIETestTable Photos({{"PhotoId", 3}, {"Picture", 15}, {"Caption", 16}});
    for (int I = 0; I < 3; ++I)
        Photos.Rows.push_back({I, Big.left(Big.size() - I), QStringLiteral("photo %1").arg(I)});
    TQVIETestTable Rows({{"N", 3}});
    for (int I = 0; I < 5000; ++I)
        Rows.Rows.push_back({I});
    {
        TQVIEFile Writer;
        Writer.FileName = Path();
        Writer.CreateIEFile();
        Writer.WriteTableFromQuery(QStringLiteral("Photo"), Photos);
        Writer.WriteTableFromQuery(QStringLiteral("Rows"), Rows);
        Writer.WriteTableFromQuery(QStringLiteral("Photo2"), Photos);
        Writer.Close();
    }
    TQVIEFile Reader;
    Open(Reader);
    EXPECT_EQ(Reader.TableCount(), 3);
    for (const char* Name : {"Photo2", "Photo"}) {
        TQVIETestTable Back({{"PhotoId", 3}, {"Picture", 15}, {"Caption", 16}});
        Reader.ReadTableToTable(QString::fromLatin1(Name), Back, {}, {});
        ASSERT_EQ(Back.Rows.size(), 3u);
        for (int I = 0; I < 3; ++I) {
            EXPECT_TRUE(Back.Rows[I] == Photos.Rows[I]) << Name << " row " << I;
        }
    }
    TQVIETestTable Back({{"N", 3}});
    Reader.ReadTableToTable(QStringLiteral("Rows"), Back, {}, {});
    ASSERT_EQ(Back.Rows.size(), 5000u);
    EXPECT_EQ(Back.Value(4999, QStringLiteral("N")), QVariant(4999));
}

TEST_F(QVIEFileTest, TableHoldsAtMost255Fields)
{
    TQVIEFile Writer;
    Writer.FileName = Path();
    Writer.CreateIEFile();
    Writer.BeginTable(QStringLiteral("Wide"));
    for (int I = 0; I < 255; ++I)
        Writer.AddField(QStringLiteral("F%1").arg(I), 3);
    ExpectError([&] { Writer.AddField(QStringLiteral("F255"), 3); },
                QStringLiteral("TQVIEFile.AddField: Too many fields"));
    Writer.BeginRecord();
    Writer.WriteFieldValue(QStringLiteral("F254"), 254);
    Writer.EndRecord();
    Writer.EndTable();
    Writer.Close();

    TQVIEFile Reader;
    Open(Reader);
    Reader.SeekTable(0);
    EXPECT_EQ(Reader.FieldCount(), 255);
    Reader.ReadRecord();
    EXPECT_EQ(Reader.ReadFieldValue(QStringLiteral("f254")), QVariant(254));
}

TEST_F(QVIEFileTest, CallsOutOfOrderRaise)
{
    TQVIEFile File;
    File.FileName = Path();
    ExpectError([&] { File.BeginTable(QStringLiteral("T")); },
                QStringLiteral("TQVIEFile.BeginTable: File not open for writing"));
    ExpectError([&] { File.SeekTable(0); }, QStringLiteral("TQVIEFile.SeekTable: File not open for reading"));
    ExpectError([&] { File.ReadRecord(); },
                QStringLiteral("TQVIEFile.ReadRecord: File not open for reading"));
    TQVIETestTable Sink({{"V", 3}});
    Sink.Append();
    ExpectError([&] { File.ReadFieldValueByDefToField(nullptr, Sink.Fields(0)); },
                QStringLiteral("TQVIEFile.ReadFieldValueByDefToField: Field not found"));
    File.Close();  // nothing open: nothing to do
    File.CreateIEFile();
    ExpectError([&] { File.CreateIEFile(); }, QStringLiteral("TQVIEFile.CreateIEFile: File already open"));
    ExpectError([&] { File.OpenIEFile(); }, QStringLiteral("TQVIEFile.OpenIEFile: File already open"));
    File.BeginTable(QStringLiteral("T"));
    ExpectError([&] { File.BeginTable(QStringLiteral("U")); },
                QStringLiteral("TQVIEFile.BeginTable: Table not ended"));
    File.EndTable();
    File.Close();
    File.OpenIEFile();
    ExpectError([&] { File.ReadFieldValue(QStringLiteral("A")); },
                QStringLiteral("TQVIEFile.ReadFieldValue: Field not found"));
    ExpectError([&] { File.EndRecord(); }, QStringLiteral("TQVIEFile.WriteByte: File not open for writing"));
}

TEST_F(QVIEFileTest, WriteCallsOutsideTheirTableOrRecordRaiseAndWriteNothing)
{
    // Each case writes the worked example with one call out of place; the
    // call must raise and leave no byte behind, or the file is corrupt.
    enum TStep { Created, FieldAdded, RecordWritten, RecordEnded, TableEnded };
    struct TCase {
        const char* What;
        TStep After;
        std::function<void(TQVIEFile&)> Call;
        QString Text;
    };
    const std::vector<TCase> Cases = {
        {"end of a table never begun", Created, [](TQVIEFile& F) { F.EndTable(); },
         QStringLiteral("TQVIEFile.EndTable: No table begun")},
        {"field before any table", Created, [](TQVIEFile& F) { F.AddField(QStringLiteral("B"), 3); },
         QStringLiteral("TQVIEFile.AddField: No table begun")},
        {"field after a record", RecordEnded, [](TQVIEFile& F) { F.AddField(QStringLiteral("B"), 3); },
         QStringLiteral("TQVIEFile.AddField: Records already written")},
        {"value before any record", FieldAdded,
         [](TQVIEFile& F) { F.WriteFieldValue(QStringLiteral("A"), 5); },
         QStringLiteral("TQVIEFile.WriteFieldValueFromField: No record begun")},
        {"record after the table ended", TableEnded, [](TQVIEFile& F) { F.BeginRecord(); },
         QStringLiteral("TQVIEFile.BeginRecord: No table begun")},
        {"end of a record never begun", TableEnded, [](TQVIEFile& F) { F.EndRecord(); },
         QStringLiteral("TQVIEFile.EndRecord: No record begun")},
        {"end of the table inside a record", RecordWritten, [](TQVIEFile& F) { F.EndTable(); },
         QStringLiteral("TQVIEFile.EndTable: Record not ended")},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TQVIEFile Writer;
        Writer.FileName = Path();
        const auto Step = [&](TStep Done) {
            if (Case.After == Done)
                ExpectError([&] { Case.Call(Writer); }, Case.Text);
        };
        Writer.CreateIEFile();
        Step(Created);
        Writer.BeginTable(QStringLiteral("T"));
        Writer.AddField(QStringLiteral("A"), 3);
        Step(FieldAdded);
        Writer.BeginRecord();
        Writer.WriteFieldValue(QStringLiteral("A"), 5);
        Step(RecordWritten);
        Writer.EndRecord();
        Step(RecordEnded);
        Writer.EndTable();
        Step(TableEnded);
        Writer.Close();
        EXPECT_EQ(ReadWholeFile(Path()), WorkedExampleBytes());
    }
}

// Writing goes to a temporary file that only a completed write puts in
// place.

namespace {

const QByteArray EarlierFile = TQVIEBytes().Header(0).Bytes();

// Writes a file of about 1.2 MB: a small table, a blob table, another.
void WriteClaim(TQVIEFile& File)
{
    File.CreateIEFile();
    File.BeginTable(QStringLiteral("QVE"));
    File.AddField(QStringLiteral("Version"), 3);
    File.BeginRecord();
    File.WriteFieldValue(QStringLiteral("Version"), 7);
    File.EndRecord();
    File.EndTable();
    TQVIETestTable Photos({{"Picture", 15}});
    Photos.Rows.push_back({QByteArray(600000, 'x')});
    Photos.Rows.push_back({QByteArray(600000, 'y')});
    File.WriteTableFromQuery(QStringLiteral("Photo"), Photos);
    File.BeginTable(QStringLiteral("Activity"));
    File.AddField(QStringLiteral("Text"), 16);
    File.BeginRecord();
    File.WriteFieldValue(QStringLiteral("Text"), QStringLiteral("done"));
    File.EndRecord();
    File.EndTable();
}

}  // namespace

TEST_F(QVIEFileTest, WriteFailingPartWayKeepsTheEarlierFile)
{
    TQVIEFile Complete;
    Complete.FileName = Path(QStringLiteral("complete.qve"));
    WriteClaim(Complete);
    Complete.Close();
    const qint64 FullSize = QFileInfo(Complete.FileName).size();
    ASSERT_GT(FullSize, 1200000);
    QFile::remove(Complete.FileName);

    for (const qint64 Budget :
         {qint64(0), qint64(11), qint64(300), qint64(700000), FullSize - 30, FullSize - 1}) {
        SCOPED_TRACE(Budget);
        ASSERT_TRUE(WriteWholeFile(Path(QStringLiteral("claim.qve")), EarlierFile));
        try {
            TQVIEFile Writer;
            Writer.FileName = Path(QStringLiteral("claim.qve"));
            Writer.SetWriteFilter(
                [Budget](QIODevice& File) { return std::make_unique<TQVIEFullDisk>(File, Budget); });
            WriteClaim(Writer);
            Writer.Close();
            ADD_FAILURE() << "the write succeeded";
        } catch (const EQVIEFile& Error) {
            EXPECT_EQ(Error.Message(),
                      QStringLiteral("Cannot write file %1: No space left on device")
                          .arg(Path(QStringLiteral("claim.qve"))));
        }
        EXPECT_EQ(ReadWholeFile(Path(QStringLiteral("claim.qve"))), EarlierFile);
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("claim.qve")});
    }
    // With room for every byte the same write succeeds.
    TQVIEFile Writer;
    Writer.FileName = Path(QStringLiteral("claim.qve"));
    Writer.SetWriteFilter(
        [FullSize](QIODevice& File) { return std::make_unique<TQVIEFullDisk>(File, FullSize); });
    WriteClaim(Writer);
    Writer.Close();
    EXPECT_EQ(QFileInfo(Writer.FileName).size(), FullSize);
}

TEST_F(QVIEFileTest, FailedNewFileLeavesNothing)
{
    try {
        TQVIEFile Writer;
        Writer.FileName = Path(QStringLiteral("new.qve"));
        Writer.SetWriteFilter([](QIODevice& File) { return std::make_unique<TQVIEFullDisk>(File, 1000); });
        WriteClaim(Writer);
        ADD_FAILURE() << "the write succeeded";
    } catch (const EQVIEFile&) { }
    EXPECT_TRUE(Entries().isEmpty());
    ExpectError<Exception>(
        [&] {
            TQVIEFile Writer;
            Writer.FileName = Path(QStringLiteral("no/such/folder/x.qve"));
            Writer.CreateIEFile();
        },
        QStringLiteral("Cannot create file ") + Path(QStringLiteral("no/such/folder/x.qve")));
}

TEST_F(QVIEFileTest, CallerErrorWhileWritingKeepsTheEarlierFile)
{
    ASSERT_TRUE(WriteWholeFile(Path(), EarlierFile));
    try {
        TQVIEFile Writer;
        Writer.FileName = Path();
        WriteClaim(Writer);
        Writer.BeginTable(QStringLiteral("Contact"));
        throw std::runtime_error("engine error");
    } catch (const std::runtime_error&) { }
    EXPECT_EQ(ReadWholeFile(Path()), EarlierFile);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("test.qve")});

    // Closing with a table still open writes nothing either.
    {
        TQVIEFile Writer;
        Writer.FileName = Path();
        WriteClaim(Writer);
        Writer.BeginTable(QStringLiteral("Contact"));
        ExpectError([&] { Writer.Close(); },
                    QStringLiteral("TQVIEFile.Close: Table not ended, file %1 not written").arg(Path()));
    }
    EXPECT_EQ(ReadWholeFile(Path()), EarlierFile);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("test.qve")});

    // Released without Close, the object writes nothing: only Close can
    // report a failure to complete the file.
    {
        TQVIEFile Writer;
        Writer.FileName = Path();
        WriteClaim(Writer);
    }
    EXPECT_EQ(ReadWholeFile(Path()), EarlierFile);
    {
        TQVIEFile Writer;
        Writer.FileName = Path();
        WriteClaim(Writer);
        Writer.Close();
        Writer.Close();  // closing again does nothing
    }
    TQVIEFile Reader;
    Open(Reader);
    EXPECT_EQ(Reader.TableCount(), 3);
    Reader.SeekTableByName(QStringLiteral("Activity"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("test.qve")});
}

TEST_F(QVIEFileTest, ReaderKeepsTheFileItOpenedWhenItIsReplaced)
{
    ASSERT_TRUE(WriteWholeFile(Path(), WorkedExampleBytes()));
    TQVIEFile Reader;
    Open(Reader);
    {
        TQVIEFile Writer;
        Writer.FileName = Path();
        WriteClaim(Writer);
        Writer.Close();
    }
    Reader.SeekTable(0);
    Reader.ReadRecord();
    EXPECT_EQ(Reader.ReadFieldValue(QStringLiteral("A")), QVariant(5));
}

TEST(QVClassTest, ObjectListOwnsAndFreesItsItems)
{
    static int Alive = 0;
    struct TCounted : TObject {
        TCounted() { ++Alive; }
        ~TCounted() override { --Alive; }
    };
    {
        TObjectList List;
        EXPECT_TRUE(List.OwnsObjects);
        auto First = std::make_unique<TCounted>();
        EXPECT_EQ(List.Add(First.get()), 0);
        TObject* Kept = First.release();
        auto Second = std::make_unique<TCounted>();
        EXPECT_EQ(List.Add(Second.get()), 1);
        Second.release();
        EXPECT_EQ(List.Get(0), Kept);
        EXPECT_EQ(Alive, 2);
        ExpectError<Exception>([&] { List.Get(2); }, QStringLiteral("List index out of bounds (2)"));
        ExpectError<Exception>([&] { List.Get(-1); }, QStringLiteral("List index out of bounds (-1)"));
        List.Clear();
        EXPECT_EQ(Alive, 0);
        EXPECT_EQ(List.Count(), 0);
        List.Add(new TCounted);
    }
    EXPECT_EQ(Alive, 0);
    TCounted Outside;
    {
        TObjectList List;
        List.OwnsObjects = false;
        List.Add(&Outside);
    }
    EXPECT_EQ(Alive, 1);
}

// The fuzzer's seeds are kept as files; they must stay well-formed.
TEST_F(QVIEFileTest, SeedFilesReadCleanly)
{
    const QStringList Names = QDir(FixtureDir()).entryList({QStringLiteral("*.qve")}, QDir::Files);
    EXPECT_GE(Names.size(), 3);
    for (const QString& Name : Names) {
        SCOPED_TRACE(Name.toStdString());
        TQVIEFile Reader;
        Reader.FileName = FixtureDir() + QLatin1Char('/') + Name;
        Reader.OpenIEFile();
        ReadEverything(Reader);
    }
    TQVIEFile Claim;
    Claim.FileName = FixtureDir() + QStringLiteral("/claim.qve");
    Claim.OpenIEFile();
    Claim.SeekTableByName(QStringLiteral("QVE"));
    Claim.ReadRecord();
    EXPECT_EQ(Claim.ReadFieldValue(QStringLiteral("Version")), QVariant(7));
    Claim.SeekTableByName(QStringLiteral("Claim"));
    Claim.ReadRecord();
    EXPECT_EQ(Claim.ReadFieldValue(QStringLiteral("FileNumber")), QVariant(QStringLiteral("F-2024-\u00e9")));
}
