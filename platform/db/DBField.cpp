#include "platform/db/DBField.h"

#include "platform/db/DBDataSet.h"
#include "platform/db/DBEngine.h"
#include "platform/db/DBError.h"
#include "platform/db/DBFormat.h"

#include <QFile>
#include <cmath>
#include <limits>

namespace {

bool IsIntType(TFieldType T)
{
    return T == ftSmallint || T == ftInteger || T == ftWord || T == ftAutoInc;
}

bool IsFloatType(TFieldType T)
{
    return T == ftFloat || T == ftCurrency || T == ftBCD;
}

bool IsDateType(TFieldType T)
{
    return T == ftDate || T == ftTime || T == ftDateTime;
}

}  // namespace

TField::TField(const QString& FieldName, TFieldType DataType, int Size)
    : FFieldName(FieldName), FDataType(DataType), FSize(Size)
{
    if (DataType == ftString && Size <= 0)
        FSize = 20;
}

TField::~TField() = default;

int TField::Index() const
{
    if (!FDataSet)
        return -1;
    for (int I = 0; I < FDataSet->FieldCount(); ++I)
        if (&FDataSet->Fields(I) == this)
            return I;
    return -1;
}

int TField::DisplayWidth() const
{
    if (FDataType == ftString)
        return FSize;
    return 10;
}

bool TField::CanModify() const
{
    if (FReadOnly || !FDataSet)
        return false;
    if (FFieldKind != fkData)
        return FDataSet->State() == dsCalcFields;
    return FDataSet->CanModify();
}

void TField::Bind(TDataSet* DataSet, int BufferIndex, int FieldNo)
{
    FDataSet = DataSet;
    FBufferIndex = BufferIndex;
    FFieldNo = FieldNo;
}

void TField::ResolveType(TFieldType Type, int Size)
{
    FDataType = Type;
    if (Type == ftString || IsBlobType(Type))
        FSize = Size;
}

QVariant TField::StoredValue() const
{
    if (!FDataSet || FBufferIndex < 0)
        return QVariant();
    return FDataSet->GetFieldData(*this);
}

void TField::SetStoredValue(const QVariant& Stored)
{
    if (!FDataSet || FBufferIndex < 0)
        DatabaseError("Field '" + FFieldName + "' has no dataset");
    FDataSet->SetFieldData(*this, Stored);
}

void TField::AccessError(const QString& TypeName) const
{
    throw EDatabaseError("Cannot access field '" + DisplayLabel() + "' as type " + TypeName);
}

QVariant TField::FromStored(const QVariant& S) const
{
    if (S.isNull())
        return QVariant();
    switch (FDataType) {
    case ftDate: return QVariant(DateTimeToQDate(S.toDouble()));
    case ftTime: return QVariant(DateTimeToQTime(S.toDouble()));
    case ftDateTime: return QVariant(DateTimeToQDateTime(S.toDouble()));
    default: return S;
    }
}

double TField::CheckedFloat(double Value) const
{
    // An infinite or undefined number would be printed as such and stored.
    if (!std::isfinite(Value)) {
        const double Max = std::numeric_limits<double>::max();
        throw EDatabaseError(FloatToStr(Value) + " is not a valid value for field '" + DisplayLabel()
                             + "'. The allowed range is " + FloatToStr(-Max) + " to " + FloatToStr(Max));
    }
    return Value;
}

void TField::CheckValue(const QVariant& Value) const
{
    (void)ToStored(Value);
}

QVariant TField::ToStored(const QVariant& V) const
{
    if (V.isNull() || !V.isValid())
        return QVariant();
    const int Id = V.typeId();
    const bool IsString = Id == QMetaType::QString;
    switch (FDataType) {
    case ftString:
    case ftMemo:
    case ftBlob:
    case ftGraphic:
    case ftBytes:
    case ftVarBytes:
        if (FDataType == ftString || FDataType == ftMemo) {
            if (Id == QMetaType::Double)
                return dbengine::ToStored(FDataType, FSize, FloatToStr(V.toDouble()));
            if (Id == QMetaType::Bool)
                return dbengine::ToStored(FDataType, FSize, V.toBool() ? QString("True") : QString("False"));
        }
        return dbengine::ToStored(FDataType, FSize, V);
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: {
        double D = 0;
        if (IsString) {
            if (V.toString().trimmed().isEmpty())
                return QVariant();
            D = StrToInt(V.toString());
        } else if (Id == QMetaType::Double || Id == QMetaType::Float) {
            D = std::round(V.toDouble());
        } else if (Id == QMetaType::Bool || Id == QMetaType::QDate || Id == QMetaType::QDateTime
                   || Id == QMetaType::QByteArray) {
            AccessError("Integer");
        } else if (Id == QMetaType::Int && FDataType == ftInteger) {
            return V;
        } else {
            D = static_cast<double>(V.toLongLong());
        }
        double Lo = std::numeric_limits<int>::min(), Hi = std::numeric_limits<int>::max();
        if (FDataType == ftSmallint) {
            Lo = -32768;
            Hi = 32767;
        } else if (FDataType == ftWord) {
            Lo = 0;
            Hi = 65535;
        }
        if (!(D >= Lo && D <= Hi))  // NaN included
            throw EDatabaseError(FloatToStr(D) + " is not a valid value for field '" + DisplayLabel()
                                 + "'. The allowed range is " + FloatToStr(Lo) + " to " + FloatToStr(Hi));
        return QVariant(static_cast<int>(D));
    }
    case ftBoolean:
        if (IsString) {
            const QString T = V.toString().trimmed();
            if (T.isEmpty())
                return QVariant();
            if (QString("True").startsWith(T, Qt::CaseInsensitive))
                return QVariant(true);
            if (QString("False").startsWith(T, Qt::CaseInsensitive))
                return QVariant(false);
            throw EDatabaseError("'" + V.toString() + "' is not a valid boolean value for field '"
                                 + DisplayLabel() + "'");
        }
        if (Id == QMetaType::Double)
            return QVariant(V.toDouble() != 0);
        if (Id == QMetaType::QDate || Id == QMetaType::QDateTime || Id == QMetaType::QByteArray)
            AccessError("Boolean");
        return QVariant(V.toLongLong() != 0);
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        if (IsString) {
            if (V.toString().trimmed().isEmpty())
                return QVariant();
            return QVariant(CheckedFloat(StrToFloat(V.toString())));
        }
        if (Id == QMetaType::Bool || Id == QMetaType::QByteArray)
            AccessError("Float");
        if (Id == QMetaType::QDate)
            return QVariant(QDateToDateTime(V.toDate()));
        if (Id == QMetaType::QDateTime)
            return QVariant(QDateTimeToDateTime(V.toDateTime()));
        return QVariant(CheckedFloat(V.toDouble()));
    case ftDate:
    case ftTime:
    case ftDateTime: {
        double D = 0;
        if (IsString) {
            const QString T = V.toString().trimmed();
            if (T.isEmpty())
                return QVariant();
            D = FDataType == ftDate ? StrToDate(T) : FDataType == ftTime ? StrToTime(T) : StrToDateTime(T);
        } else if (Id == QMetaType::QDate) {
            D = QDateToDateTime(V.toDate());
        } else if (Id == QMetaType::QTime) {
            D = QTimeToDateTime(V.toTime());
        } else if (Id == QMetaType::QDateTime) {
            D = QDateTimeToDateTime(V.toDateTime());
        } else if (Id == QMetaType::Bool || Id == QMetaType::QByteArray) {
            AccessError("DateTime");
        } else {
            D = V.toDouble();
        }
        if (FDataType == ftDate)
            D = std::trunc(D);
        else if (FDataType == ftTime)
            D = std::fabs(D - std::trunc(D));
        return QVariant(D);
    }
    default: return V;
    }
}

QVariant TField::Value() const
{
    return FromStored(StoredValue());
}

void TField::SetValue(const QVariant& Value)
{
    SetStoredValue(ToStored(Value));
}

bool TField::IsNull() const
{
    return StoredValue().isNull();
}

void TField::Clear()
{
    SetStoredValue(QVariant());
}

QVariant TField::OldValue() const
{
    if (!FDataSet || FBufferIndex < 0)
        return QVariant();
    return FromStored(FDataSet->GetOldFieldData(*this));
}

QString TField::AsString() const
{
    const QVariant S = StoredValue();
    if (S.isNull())
        return QString();
    switch (FDataType) {
    case ftString:
    case ftMemo: return S.toString();
    case ftBoolean: return S.toBool() ? "True" : "False";
    case ftFloat:
    case ftCurrency:
    case ftBCD: return FloatToStr(S.toDouble());
    case ftDate: return DateToStr(S.toDouble());
    case ftTime: return TimeToStr(S.toDouble());
    case ftDateTime: return DateTimeToStr(S.toDouble());
    case ftBlob:
    case ftGraphic:
    case ftBytes:
    case ftVarBytes: return QString::fromUtf8(S.toByteArray());
    default: return S.toString();
    }
}

void TField::SetAsString(const QString& Value)
{
    SetValue(QVariant(Value));
}

int TField::AsInteger() const
{
    const QVariant S = StoredValue();
    if (IsIntType(FDataType))
        return S.isNull() ? 0 : S.toInt();
    if (IsFloatType(FDataType))
        return S.isNull() ? 0 : static_cast<int>(std::llround(S.toDouble()));
    if (FDataType == ftString)
        return S.isNull() ? 0 : StrToInt(S.toString());
    AccessError("Integer");
}

void TField::SetAsInteger(int Value)
{
    if (!IsIntType(FDataType) && !IsFloatType(FDataType) && FDataType != ftString)
        AccessError("Integer");
    SetValue(FDataType == ftString ? QVariant(QString::number(Value)) : QVariant(Value));
}

double TField::AsFloat() const
{
    const QVariant S = StoredValue();
    if (IsIntType(FDataType) || IsFloatType(FDataType) || IsDateType(FDataType))
        return S.isNull() ? 0.0 : S.toDouble();
    if (FDataType == ftString)
        return S.isNull() ? 0.0 : StrToFloat(S.toString());
    AccessError("Float");
}

void TField::SetAsFloat(double Value)
{
    if (FDataType == ftString) {
        SetValue(QVariant(FloatToStr(Value)));
        return;
    }
    if (!IsIntType(FDataType) && !IsFloatType(FDataType) && !IsDateType(FDataType))
        AccessError("Float");
    SetValue(QVariant(Value));
}

bool TField::AsBoolean() const
{
    const QVariant S = StoredValue();
    if (FDataType == ftBoolean)
        return !S.isNull() && S.toBool();
    if (FDataType == ftString) {
        const QString T = S.toString();
        return !T.isEmpty() && QString("YyTt1").contains(T[0]);
    }
    AccessError("Boolean");
}

void TField::SetAsBoolean(bool Value)
{
    if (FDataType == ftString) {
        SetValue(QVariant(Value ? QString("True") : QString("False")));
        return;
    }
    if (FDataType != ftBoolean)
        AccessError("Boolean");
    SetValue(QVariant(Value));
}

TDateTime TField::AsDateTime() const
{
    const QVariant S = StoredValue();
    if (IsDateType(FDataType))
        return S.isNull() ? 0.0 : S.toDouble();
    if (FDataType == ftString)
        return S.isNull() ? 0.0 : StrToDateTime(S.toString());
    AccessError("DateTime");
}

void TField::SetAsDateTime(TDateTime Value)
{
    if (FDataType == ftString) {
        SetValue(QVariant(DateTimeToStr(Value)));
        return;
    }
    if (!IsDateType(FDataType))
        AccessError("DateTime");
    SetStoredValue(ToStored(QVariant(Value)));
}

QString TField::DisplayText() const
{
    const QVariant S = StoredValue();
    if (FDataType == ftBlob || FDataType == ftGraphic || FDataType == ftMemo) {
        const QString Name = FieldTypeName(FDataType);
        return "(" + (S.isNull() ? Name : Name.toUpper()) + ")";
    }
    if (S.isNull())
        return QString();
    if (IsFloatType(FDataType) || IsIntType(FDataType)) {
        if (!FDisplayFormat.isEmpty())
            return FormatFloat(FDisplayFormat, S.toDouble());
        if (FDataType == ftCurrency)
            return CurrToStr(S.toDouble());
        return AsString();
    }
    if (IsDateType(FDataType) && !FDisplayFormat.isEmpty())
        return FormatDateTime(FDisplayFormat, S.toDouble());
    if (FDataType == ftBoolean && !FDisplayFormat.isEmpty()) {
        const QStringList Parts = FDisplayFormat.split(';');
        return S.toBool() ? Parts.value(0) : Parts.value(1);
    }
    return AsString();
}

QString TField::Text() const
{
    if (FDataType == ftMemo)
        return AsString();
    if (FDataType == ftBlob || FDataType == ftGraphic)
        return DisplayText();
    const QVariant S = StoredValue();
    if (!S.isNull() && IsFloatType(FDataType) && !FEditFormat.isEmpty())
        return FormatFloat(FEditFormat, S.toDouble());
    return AsString();
}

void TField::SetText(const QString& Value)
{
    SetAsString(Value);
}

QByteArray TField::AsBytes() const
{
    const QVariant S = StoredValue();
    if (S.isNull())
        return QByteArray();
    if (S.typeId() == QMetaType::QByteArray)
        return S.toByteArray();
    return AsString().toUtf8();
}

void TField::SetAsBytes(const QByteArray& Value)
{
    if (FDataType == ftMemo || FDataType == ftString)
        SetValue(QVariant(QString::fromUtf8(Value)));
    else if (IsBlobType(FDataType) || FDataType == ftBytes || FDataType == ftVarBytes)
        SetValue(QVariant(Value));
    else
        AccessError("Blob");
}

void TField::LoadFromFile(const QString& FileName)
{
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly))
        throw EDatabaseError("Cannot open file \"" + FileName + "\". " + F.errorString());
    const QByteArray Bytes = F.readAll();
    if (F.error() != QFileDevice::NoError)
        throw EDatabaseError("Error reading file \"" + FileName + "\". " + F.errorString());
    SetAsBytes(Bytes);
}

void TField::SaveToFile(const QString& FileName) const
{
    QFile F(FileName);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EDatabaseError("Cannot create file \"" + FileName + "\". " + F.errorString());
    const QByteArray Bytes = AsBytes();
    if (F.write(Bytes) != Bytes.size() || !F.flush())
        throw EDatabaseError("Error writing file \"" + FileName + "\". " + F.errorString());
}

qint64 TField::BlobSize() const
{
    return AsBytes().size();
}

void TField::FocusControl()
{
    if (FDataSet)
        FDataSet->DataEvent(deFocusControl, this);
}

std::unique_ptr<TField> CreateField(const QString& Name, TFieldType Type, int Size)
{
    switch (Type) {
    case ftString: return std::make_unique<TStringField>(Name, Size);
    case ftSmallint: return std::make_unique<TSmallintField>(Name);
    case ftInteger: return std::make_unique<TIntegerField>(Name);
    case ftWord: return std::make_unique<TWordField>(Name);
    case ftBoolean: return std::make_unique<TBooleanField>(Name);
    case ftFloat: return std::make_unique<TFloatField>(Name);
    case ftCurrency: return std::make_unique<TCurrencyField>(Name);
    case ftDate: return std::make_unique<TDateField>(Name);
    case ftTime: return std::make_unique<TTimeField>(Name);
    case ftDateTime: return std::make_unique<TDateTimeField>(Name);
    case ftBlob: return std::make_unique<TBlobField>(Name, ftBlob, Size);
    case ftMemo: return std::make_unique<TMemoField>(Name, Size);
    case ftGraphic: return std::make_unique<TGraphicField>(Name, Size);
    default: return std::make_unique<TField>(Name, Type, Size);
    }
}
