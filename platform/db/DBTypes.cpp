#include "platform/db/DBTypes.h"

bool IsBlobType(TFieldType Type)
{
    return Type == ftBlob || Type == ftMemo || Type == ftGraphic;
}

QString FieldTypeName(TFieldType Type)
{
    switch (Type) {
    case ftString: return "String";
    case ftSmallint: return "Smallint";
    case ftInteger: return "Integer";
    case ftWord: return "Word";
    case ftBoolean: return "Boolean";
    case ftFloat: return "Float";
    case ftCurrency: return "Currency";
    case ftBCD: return "BCD";
    case ftDate: return "Date";
    case ftTime: return "Time";
    case ftDateTime: return "DateTime";
    case ftBytes: return "Bytes";
    case ftVarBytes: return "VarBytes";
    case ftAutoInc: return "AutoInc";
    case ftBlob: return "Blob";
    case ftMemo: return "Memo";
    case ftGraphic: return "Graphic";
    default: return "Unknown";
    }
}

bool IsNumericFieldType(TFieldType Type)
{
    switch (Type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc: return true;
    default: return false;
    }
}

QStringList SplitFieldNames(const QString& Names)
{
    QStringList Result;
    for (const QString& Part : Names.split(';')) {
        const QString Name = Part.trimmed();
        if (!Name.isEmpty())
            Result << Name;
    }
    return Result;
}
