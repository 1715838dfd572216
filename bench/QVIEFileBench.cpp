// Writes and reads back a claim-file-sized import/export file (6 tables,
// 5,000 rows, 200 blobs of 1 MB) and the same bytes with plain buffered file
// I/O, in the same run, and prints the throughput of the file as a ratio of
// the plain one.

#include "bench/BenchSupport.h"
#include "lib/QVIEFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Columns of one type and a value per row, made up on the fly.
class TBenchTable : public TQVIEDataSet {
public:
    struct TColumn {
        const char* Name;
        int DataType;
    };

    TBenchTable(std::vector<TColumn> Columns, int Rows) : FColumns(std::move(Columns)), FRows(Rows)
    {
        for (size_t I = 0; I < FColumns.size(); ++I)
            FFields.emplace_back(*this, static_cast<int>(I));
    }
    TBenchTable(const TBenchTable&) = delete;

    int FieldCount() const override { return static_cast<int>(FFields.size()); }
    TQVIEDataField& Fields(int Index) override { return FFields[static_cast<size_t>(Index)]; }
    TQVIEDataField& FieldByName(const QString&) override { return FFields[0]; }
    void First() override { FRow = 0; }
    bool Eof() const override { return FRow >= FRows; }
    void Next() override { ++FRow; }
    void Append() override { }
    void Post() override { ++FPosted; }
    int Posted() const { return FPosted; }

private:
    class TField : public TQVIEDataField {
    public:
        TField(TBenchTable& Table, int Column) : FTable(Table), FColumn(Column) { }
        QString FieldName() const override { return QString::fromLatin1(Col().Name); }
        int DataType() const override { return Col().DataType; }
        bool IsNull() const override { return FColumn == 3 && FTable.FRow % 3 == 0; }
        QString AsString() const override
        {
            return QStringLiteral("%1 %2 text of row %3")
                .arg(QLatin1String(Col().Name))
                .arg(FColumn)
                .arg(FTable.FRow);
        }
        qint32 AsInteger() const override { return FTable.FRow * 31 + FColumn; }
        bool AsBoolean() const override { return FTable.FRow % 2; }
        double AsFloat() const override { return 45000.25 + FTable.FRow; }
        QByteArray AsBlob() const override { return FTable.FBlob; }
        void Clear() override { }
        void SetAsString(const QString& V) override { FTable.FSink += V.size(); }
        void SetAsInteger(qint32 V) override { FTable.FSink += V; }
        void SetAsBoolean(bool V) override { FTable.FSink += V; }
        void SetAsFloat(double V) override { FTable.FSink += static_cast<qint64>(V); }
        void LoadFromBlob(const QByteArray& V) override { FTable.FSink += V.size(); }
        void SetValue(const QVariant&) override { }

    private:
        const TColumn& Col() const { return FTable.FColumns[static_cast<size_t>(FColumn)]; }
        TBenchTable& FTable;
        int FColumn;
    };

    std::vector<TColumn> FColumns;
    std::vector<TField> FFields;
    int FRows;
    int FRow = 0;
    int FPosted = 0;
    qint64 FSink = 0;

public:
    QByteArray FBlob;
};

struct TTableSpec {
    const char* Name;
    std::vector<TBenchTable::TColumn> Columns;
    int Rows;
};

std::vector<TTableSpec> ClaimTables()
{
    std::vector<TBenchTable::TColumn> ClaimColumns;
    static const char* Names[]
        = {"ClaimId",     "FileNumber", "FirstName",  "LastName",          "Address1",       "City",
           "State",       "PostalCode", "DateOfLoss", "DateTimeInspected", "InitialReserve", "Reserves",
           "SendUpdates", "Accessed",   "Notes",      "MileageRate"};
    static const int Types[] = {3, 1, 1, 1, 1, 1, 1, 1, 9, 11, 7, 1, 5, 5, 16, 7};
    for (int I = 0; I < 16; ++I)
        ClaimColumns.push_back({Names[I], Types[I]});
    return {
        {"QVE", {{"Version", 3}, {"Type", 3}}, 1},
        {"Claim", ClaimColumns, 10},
        {"Contact",
         {{"ClaimId", 3}, {"ContactId", 3}, {"Name", 1}, {"Phone", 1}, {"Type", 3}, {"Notes", 16}},
         500},
        {"CntctLoc",
         {{"ClaimId", 3}, {"ContactId", 3}, {"LocationId", 3}, {"Address", 1}, {"City", 1}},
         1000},
        {"Activity",
         {{"ClaimId", 3},
          {"ActivityId", 3},
          {"ActivityDateTime", 11},
          {"ActivityDescription", 16},
          {"DirtyActivity", 5}},
         3289},
        {"Photo", {{"ClaimId", 3}, {"PhotoId", 3}, {"PhotoOrder", 3}, {"Caption", 1}, {"Photo", 17}}, 200},
    };
}

using TClock = std::chrono::steady_clock;

double Seconds(const std::function<void()>& Work)
{
    const auto Start = TClock::now();
    Work();
    return std::chrono::duration<double>(TClock::now() - Start).count();
}

using Bench::MedianOf;

void WriteQVIE(const QString& Name, const QByteArray& Blob)
{
    TQVIEFile File;
    File.FileName = Name;
    File.CreateIEFile();
    for (const TTableSpec& Spec : ClaimTables()) {
        TBenchTable Table(Spec.Columns, Spec.Rows);
        Table.FBlob = Blob;
        File.WriteTableFromQuery(QString::fromLatin1(Spec.Name), Table);
    }
    File.Close();
}

int ReadQVIE(const QString& Name)
{
    TQVIEFile File;
    File.FileName = Name;
    File.OpenIEFile();
    int Rows = 0;
    for (const TTableSpec& Spec : ClaimTables()) {
        TBenchTable Table(Spec.Columns, 0);
        File.ReadTableToTable(QString::fromLatin1(Spec.Name), Table, {}, {});
        Rows += Table.Posted();
    }
    File.Close();
    return Rows;
}

constexpr size_t Chunk = 64 * 1024;

void WritePlain(const QByteArray& Name, const QByteArray& Bytes, bool Durable)
{
    // a new file each time, as the file's writer makes one
    unlink(Name.constData());
    FILE* Out = std::fopen(Name.constData(), "wb");
    if (!Out)
        std::abort();
    for (qsizetype At = 0; At < Bytes.size(); At += Chunk)
        std::fwrite(Bytes.constData() + At, 1,
                    std::min<size_t>(Chunk, static_cast<size_t>(Bytes.size() - At)), Out);
    std::fflush(Out);
    if (Durable)
        fsync(fileno(Out));
    std::fclose(Out);
}

qint64 ReadPlain(const QByteArray& Name)
{
    FILE* In = std::fopen(Name.constData(), "rb");
    if (!In)
        std::abort();
    std::vector<char> Buffer(Chunk);
    qint64 Total = 0;
    for (size_t Got; (Got = std::fread(Buffer.data(), 1, Chunk, In)) > 0;)
        Total += static_cast<qint64>(Got);
    std::fclose(In);
    return Total;
}

}  // namespace

int main()
{
    QTemporaryDir Dir(QStringLiteral("qviebench-XXXXXX"));
    const QString QvieName = Dir.filePath(QStringLiteral("claim.qve"));
    const QByteArray PlainName = Dir.filePath(QStringLiteral("plain.bin")).toLocal8Bit();
    QByteArray Blob(1024 * 1024, Qt::Uninitialized);
    for (qsizetype I = 0; I < Blob.size(); ++I)
        Blob[I] = static_cast<char>(I * 131 >> 2);

    WriteQVIE(QvieName, Blob);
    QFile Written(QvieName);
    Written.open(QIODevice::ReadOnly);
    const QByteArray Bytes = Written.readAll();
    Written.close();

    std::vector<double> QvieWrite, PlainWrite, DurableWrite, QvieRead, PlainRead;
    int Rows = 0;
    for (int Round = 0; Round < 5; ++Round) {
        PlainWrite.push_back(Seconds([&] { WritePlain(PlainName, Bytes, false); }));
        DurableWrite.push_back(Seconds([&] { WritePlain(PlainName, Bytes, true); }));
        QvieWrite.push_back(Seconds([&] { WriteQVIE(QvieName, Blob); }));
        PlainRead.push_back(Seconds([&] { ReadPlain(PlainName); }));
        QvieRead.push_back(Seconds([&] { Rows = ReadQVIE(QvieName); }));
    }
    const double Mb = Bytes.size() / 1e6;
    std::printf("file: %.1f MB, %d rows in 6 tables, 200 blobs of 1 MB; median of 5 rounds\n", Mb, Rows);
    std::printf("write: %.0f MB/s, plain buffered %.0f MB/s, plain buffered with fsync %.0f MB/s\n",
                Mb / MedianOf(QvieWrite), Mb / MedianOf(PlainWrite), Mb / MedianOf(DurableWrite));
    std::printf("read:  %.0f MB/s, plain buffered %.0f MB/s\n", Mb / MedianOf(QvieRead),
                Mb / MedianOf(PlainRead));
    std::printf("ratio write / plain buffered:            %.2f\n",
                MedianOf(PlainWrite) / MedianOf(QvieWrite));
    std::printf("ratio write / plain buffered with fsync: %.2f\n",
                MedianOf(DurableWrite) / MedianOf(QvieWrite));
    std::printf("ratio read / plain buffered:             %.2f\n", MedianOf(PlainRead) / MedianOf(QvieRead));
    return 0;
}
