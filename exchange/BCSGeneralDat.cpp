#include "exchange/BCSInterface.h"

#include "platform/db/DBDataSet.h"
#include "platform/db/DBField.h"
#include "platform/db/DBFormat.h"
#include "platform/sys/AnsiCodePage.h"
#include "platform/sys/Exception.h"

#include <QFile>
#include <QSaveFile>

namespace {

constexpr int RecordSize = 483;

// Only a to z change; every other character stays as it is.
QString UpperAZ(const QString& Text)
{
    QString Result = Text;
    for (QChar& C : Result)
        if (C >= QLatin1Char('a') && C <= QLatin1Char('z'))
            C = QChar(C.unicode() - 'a' + 'A');
    return Result;
}

class TRecord {
public:
    TRecord() : FBytes(RecordSize, '\0') { }

    // A length byte, then room for Size single-byte characters, zero-filled.
    // Cut after the conversion: a character outside the basic plane is two
    // code units but one byte.
    void Text(int Offset, int Size, const QString& Value)
    {
        const QByteArray Bytes = StringToAnsi(Value);
        const int Count = int(std::min<qsizetype>(Bytes.size(), Size));
        FBytes[Offset] = char(Count);
        for (int I = 0; I < Count; ++I)
            FBytes[Offset + 1 + I] = Bytes[I];
    }

    const QByteArray& Bytes() const { return FBytes; }

private:
    QByteArray FBytes;
};

QString Str(TDataSet& Table, const char* Name)
{
    return Table.FieldByName(QLatin1String(Name)).AsString();
}

QString DateText(TDataSet& Table, const char* Name)
{
    const TField& Field = Table.FieldByName(QLatin1String(Name));
    if (Field.IsNull())
        return {};
    return DateTimeToQDate(Field.AsDateTime()).toString(QStringLiteral("MMddyyyy"));
}

}  // namespace

QByteArray GeneralDatRecord(TDataSet& ClaimTable)
{
    TRecord R;
    R.Text(0, 15, UpperAZ(Str(ClaimTable, "FileNumber")));
    R.Text(16, 15, UpperAZ(Str(ClaimTable, "ClaimNumber")));
    R.Text(32, 15, {});
    R.Text(48, 15, {});
    QString Name = UpperAZ(Str(ClaimTable, "FirstName"));
    if (!Name.isEmpty())
        Name += QLatin1Char(' ');
    R.Text(64, 56, Name + UpperAZ(Str(ClaimTable, "LastName")));
    R.Text(121, 40, UpperAZ(Str(ClaimTable, "LossAddress1")));
    R.Text(162, 25, UpperAZ(Str(ClaimTable, "LossCity")));
    R.Text(188, 2, UpperAZ(Str(ClaimTable, "LossState")));
    R.Text(191, 5, Str(ClaimTable, "LossPostalCode"));
    R.Text(197, 8, DateText(ClaimTable, "DateTimeLoss"));
    R.Text(206, 30, UpperAZ(Str(ClaimTable, "Adjuster")));
    R.Text(237, 30, UpperAZ(Str(ClaimTable, "Carrier")));
    R.Text(268, 40, UpperAZ(Str(ClaimTable, "Agent")));
    R.Text(309, 56, {});
    R.Text(366, 56, UpperAZ(Str(ClaimTable, "Mortgagee")));
    R.Text(423, 25, UpperAZ(Str(ClaimTable, "LossType")));
    // 449 to 456: numbers, all zero.
    R.Text(457, 1, QStringLiteral("Y"));
    R.Text(459, 8, DateText(ClaimTable, "DateTimeAssigned"));
    R.Text(468, 8, DateText(ClaimTable, "DateClosed"));
    // 477 to 482: numbers, all zero.
    return R.Bytes();
}

void WriteGeneralDat(TDataSet& ClaimTable, const QString& Dir)
{
    const QByteArray Record = GeneralDatRecord(ClaimTable);
    const QString FileName = Dir + QStringLiteral("GENERAL.DAT");
    QSaveFile File(FileName);
    // Flushed first: a commit alone reports a short write (a full disk) as success.
    if (!File.open(QIODevice::WriteOnly) || File.write(Record) != Record.size() || !File.flush()
        || !File.commit())
        throw Exception(QStringLiteral("Cannot write file %1: %2").arg(FileName, File.errorString()));
}
