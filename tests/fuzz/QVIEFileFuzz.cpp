// Opens bytes as an import/export file and reads every table, record and
// value through the public interface. Only the file's own errors may come
// out; anything else (a crash, a sanitizer report, another exception) is a
// finding.

#include "lib/QVIEFile.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class TSinkField : public TQVIEDataField {
public:
    explicit TSinkField(int Type) : FType(Type) { }
    QString FieldName() const override { return QStringLiteral("Sink"); }
    int DataType() const override { return FType; }
    bool IsNull() const override { return !FValue.isValid(); }
    QString AsString() const override { return FValue.toString(); }
    qint32 AsInteger() const override { return FValue.toInt(); }
    bool AsBoolean() const override { return FValue.toBool(); }
    double AsFloat() const override { return FValue.toDouble(); }
    QByteArray AsBlob() const override { return FValue.toByteArray(); }
    void Clear() override { FValue = QVariant(); }
    void SetAsString(const QString& V) override { FValue = V; }
    void SetAsInteger(qint32 V) override { FValue = V; }
    void SetAsBoolean(bool V) override { FValue = V; }
    void SetAsFloat(double V) override { FValue = V; }
    void LoadFromBlob(const QByteArray& V) override { FValue = V; }
    void SetValue(const QVariant& V) override { FValue = V; }

private:
    int FType;
    QVariant FValue;
};

QString InputPath()
{
    const QString Folder
        = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return QStringLiteral("%1/fuzz-qviefile-%2.qve").arg(Folder).arg(getpid());
}

void ReadAll(TQVIEFile& File)
{
    File.OpenIEFile();
    for (qint32 Number = 0; Number < File.TableCount(); ++Number) {
        File.SeekTable(Number);
        while (!File.IsEndOfTable()) {
            File.ReadRecord();
            for (int I = 0; I < File.FieldCount(); ++I) {
                const TQVIEFieldDef* Def = File.FieldDef(I);
                TSinkField Sink(I % 2 ? Def->DataType : 15);
                try {
                    File.ReadFieldValueByDefToField(Def, Sink);
                    if (Def->Position != 0)
                        File.ReadFieldValue(Def->Name);
                } catch (const EQVIEFile&) {
                    // not supported or unknown type: the record goes on
                }
            }
        }
    }
    File.SeekTableByName(QStringLiteral("Claim"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const QString Path = [] {
        const QString Name = InputPath();
        std::atexit([] { QFile::remove(InputPath()); });
        return Name;
    }();
    {
        QFile Input(Path);
        if (!Input.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        if (Input.write(reinterpret_cast<const char*>(Data), static_cast<qint64>(Size))
            != static_cast<qint64>(Size))
            std::abort();
    }
    TQVIEFile File;
    File.FileName = Path;
    try {
        ReadAll(File);
    } catch (const Exception&) {
        // a refused file is the expected outcome for most inputs
    }
    return 0;
}
