#include "platform/registry/RegFile.h"

#include "platform/registry/RegistryError.h"

#include <QStringList>

namespace {

class TRegFileParser {
public:
    TRegFileParser(const QString& Text, const QString& RootName, const QString& FileName)
        : FText(Text), FRootName(RootName), FFileName(FileName)
    { }

    std::unique_ptr<TRegKeyNode> Parse()
    {
        auto Root = std::make_unique<TRegKeyNode>(FRootName);
        ParseHeader();
        TRegKeyNode* Section = nullptr;
        for (;;) {
            SkipBlank();
            if (AtEnd())
                break;
            const QChar C = FText[FPos];
            FItemStart = FPos;
            if (C == ';')
                SkipToLineEnd();
            else if (C == '[')
                Section = &Root->Create(ParseSection());
            else if (C == '@' || C == '"') {
                if (!Section)
                    Fail();
                Section->SetValue(ParseValue());
            } else
                Fail();
        }
        return Root;
    }

private:
    bool AtEnd() const { return FPos >= FText.size(); }

    [[noreturn]] void Fail() const
    {
        // Reported at the line where the section or value begins.
        const int Line = int(FText.left(FItemStart).count('\n')) + 1;
        throw ERegistryException(
            QStringLiteral("The registry file '%1' is damaged at line %2.").arg(FFileName).arg(Line));
    }

    QString ReadLine()
    {
        const qsizetype End = FText.indexOf('\n', FPos);
        const qsizetype Stop = End < 0 ? FText.size() : End;
        QString Line = FText.mid(FPos, Stop - FPos);
        FPos = End < 0 ? FText.size() : End + 1;
        if (Line.endsWith('\r'))
            Line.chop(1);
        return Line;
    }

    void SkipToLineEnd() { ReadLine(); }

    void SkipBlank()
    {
        while (!AtEnd() && FText[FPos].isSpace())
            ++FPos;
    }

    void SkipSpaces()
    {
        while (!AtEnd() && (FText[FPos] == ' ' || FText[FPos] == '\t'))
            ++FPos;
    }

    // The rest of the line must hold nothing but blanks.
    void ExpectLineEnd()
    {
        SkipSpaces();
        if (AtEnd())
            return;
        if (FText[FPos] == '\r')
            ++FPos;
        if (AtEnd())
            return;
        if (FText[FPos] != '\n')
            Fail();
        ++FPos;
    }

    void ParseHeader()
    {
        SkipBlank();
        const QString Header = ReadLine().trimmed();
        if (Header != QLatin1String("REGEDIT4")
            && Header != QLatin1String("Windows Registry Editor Version 5.00"))
            Fail();
    }

    QStringList ParseSection()
    {
        const QString Line = ReadLine().trimmed();
        if (!Line.endsWith(']') || Line.size() < 3 || Line[1] == '-') {
            Fail();
        }
        QStringList Parts = Line.mid(1, Line.size() - 2).split('\\', Qt::SkipEmptyParts);
        if (Parts.isEmpty() || !SameRegName(Parts.front(), FRootName)) {
            Fail();
        }
        Parts.removeFirst();
        return Parts;
    }

    QString ParseQuoted()
    {
        ++FPos;  // the opening quote
        QString Result;
        for (;;) {
            if (AtEnd())
                Fail();
            const QChar C = FText[FPos++];
            if (C == '"')
                return Result;
            if (C == '\\' && !AtEnd() && (FText[FPos] == '\\' || FText[FPos] == '"')) {
                Result += FText[FPos++];
                continue;
            }
            // Any other backslash is taken literally, as in a hand-written "C:\Data".
            Result += C;
        }
    }

    TRegValue ParseValue()
    {
        TRegValue Value;
        if (FText[FPos] == '@')
            ++FPos;
        else
            Value.Name = ParseQuoted();
        SkipSpaces();
        if (AtEnd() || FText[FPos] != '=')
            Fail();
        ++FPos;
        SkipSpaces();
        if (AtEnd())
            Fail();
        if (FText[FPos] == '"') {
            Value.Type = REG_SZ;
            Value.Text = ParseQuoted();
            ExpectLineEnd();
        } else if (FText.mid(FPos, 6).compare(QLatin1String("dword:"), Qt::CaseInsensitive) == 0) {
            FPos += 6;
            const QString Digits = ReadLine().trimmed();
            bool Ok = false;
            const uint Number = Digits.toUInt(&Ok, 16);
            if (!Ok || Digits.isEmpty() || Digits.size() > 8)
                Fail();
            Value.Type = REG_DWORD;
            Value.Number = Number;
        } else if (FText.mid(FPos, 3).compare(QLatin1String("hex"), Qt::CaseInsensitive) == 0) {
            ParseHex(Value);
        } else {
            Fail();
        }
        return Value;
    }

    void ParseHex(TRegValue& Value)
    {
        FPos += 3;
        Value.Type = REG_BINARY;
        if (!AtEnd() && FText[FPos] == '(') {
            const qsizetype Close = FText.indexOf(')', FPos);
            bool Ok = false;
            Value.Type = Close < 0 ? 0 : FText.mid(FPos + 1, Close - FPos - 1).toUInt(&Ok, 16);
            if (!Ok)
                Fail();
            FPos = Close + 1;
        }
        if (AtEnd() || FText[FPos] != ':')
            Fail();
        ++FPos;
        QString Digits;
        for (;;) {
            QString Line = ReadLine().trimmed();
            const bool More = Line.endsWith('\\');
            if (More)
                Line.chop(1);
            Digits += Line;
            if (!More)
                break;
        }
        for (const auto& Item : Digits.split(',', Qt::SkipEmptyParts)) {
            const QString Byte = Item.trimmed();
            bool Ok = false;
            const uint B = Byte.toUInt(&Ok, 16);
            if (!Ok || Byte.size() > 2) {
                Fail();
            }
            Value.Data.append(char(B));
        }
        if (Value.Type == REG_DWORD) {
            if (Value.Data.size() != 4)
                Fail();
            const auto* P = reinterpret_cast<const uchar*>(Value.Data.constData());
            Value.Number = quint32(P[0]) | quint32(P[1]) << 8 | quint32(P[2]) << 16 | quint32(P[3]) << 24;
            Value.Data.clear();
        }
        if (Value.Type == REG_SZ) {
            // Text given as bytes: kept as the text, so that a rewrite of the file keeps it.
            const qsizetype End = Value.Data.indexOf('\0');
            Value.Text = QString::fromUtf8(End < 0 ? Value.Data : Value.Data.left(End));
            Value.Data.clear();
        }
    }

    const QString& FText;
    const QString FRootName;
    const QString FFileName;
    qsizetype FPos = 0;
    qsizetype FItemStart = 0;
};

QString Quote(const QString& Text)
{
    QString Result;
    Result.reserve(Text.size() + 2);
    Result += '"';
    for (const QChar C : Text) {
        if (C == '\\' || C == '"')
            Result += '\\';
        Result += C;
    }
    Result += '"';
    return Result;
}

// Wrapped as regedit does, so that no line grows past 80 characters.
QString FormatHex(const QString& Prefix, const QByteArray& Data, qsizetype Column)
{
    QString Result = Prefix;
    qsizetype LineLength = Column + Result.size();
    for (qsizetype I = 0; I < Data.size(); ++I) {
        const QString Byte = QStringLiteral("%1").arg(uchar(Data[I]), 2, 16, QLatin1Char('0'));
        const bool Last = I + 1 == Data.size();
        if (LineLength + 3 > 77 && !Last) {
            Result += QLatin1String("\\\n  ");
            LineLength = 2;
        }
        Result += Byte;
        if (!Last)
            Result += ',';
        LineLength += 3;
    }
    return Result;
}

QString FormatValue(const TRegValue& Value)
{
    QString Line = Value.Name.isEmpty() ? QStringLiteral("@") : Quote(Value.Name);
    Line += '=';
    switch (Value.Type) {
    case REG_SZ: Line += Quote(Value.Text); break;
    case REG_DWORD: Line += QStringLiteral("dword:%1").arg(Value.Number, 8, 16, QLatin1Char('0')); break;
    case REG_BINARY: Line += FormatHex(QStringLiteral("hex:"), Value.Data, Line.size()); break;
    default:
        Line += FormatHex(QStringLiteral("hex(%1):").arg(Value.Type, 0, 16), Value.Data, Line.size());
        break;
    }
    return Line;
}

void FormatKey(const TRegKeyNode& Key, const QString& Path, QString& Out)
{
    Out += QStringLiteral("\n[%1]\n").arg(Path);
    for (const auto& Value : Key.Values())
        Out += FormatValue(Value) + '\n';
    for (const auto& Sub : Key.SubKeys())
        FormatKey(*Sub, Path + '\\' + Sub->Name(), Out);
}

}  // namespace

std::unique_ptr<TRegKeyNode> ParseRegFile(const QByteArray& Bytes, const QString& RootName,
                                          const QString& FileName)
{
    QByteArray Body = Bytes;
    if (Body.startsWith("\xEF\xBB\xBF"))
        Body.remove(0, 3);
    const QString Text = QString::fromUtf8(Body);
    return TRegFileParser(Text, RootName, FileName).Parse();
}

QByteArray FormatRegFile(const TRegKeyNode& Root, const QString& RootName)
{
    QString Out = QStringLiteral("REGEDIT4\n");
    if (!Root.Values().empty()) {
        Out += QStringLiteral("\n[%1]\n").arg(RootName);
        for (const auto& Value : Root.Values())
            Out += FormatValue(Value) + '\n';
    }
    for (const auto& Sub : Root.SubKeys())
        FormatKey(*Sub, RootName + '\\' + Sub->Name(), Out);
    return Out.toUtf8();
}
