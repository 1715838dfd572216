#include "platform/db/DBQuery.h"

#include "platform/db/DBDatabase.h"
#include "platform/db/DBEngine.h"
#include "platform/db/DBError.h"
#include "platform/db/DBFilter.h"
#include "platform/db/DBFormat.h"
#include "platform/db/DBSession.h"

#include <cmath>
#include <sqlite3.h>

// ---------------------------------------------------------------- parameters

void TParam::Assign(TFieldType Type, const QVariant& Value)
{
    DataType = Type;
    FValue = Value;
    FBound = true;
}

void TParam::SetValue(const QVariant& Value)
{
    FBound = true;
    if (Value.isNull() || !Value.isValid()) {
        FValue = QVariant();
        return;
    }
    switch (Value.typeId()) {
    case QMetaType::QString:
        DataType = ftString;
        FValue = Value;
        break;
    case QMetaType::Bool:
        DataType = ftBoolean;
        FValue = Value;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        DataType = ftInteger;
        FValue = QVariant(Value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        if (DataType != ftCurrency && DataType != ftDate && DataType != ftTime && DataType != ftDateTime)
            DataType = ftFloat;
        FValue = QVariant(Value.toDouble());
        break;
    case QMetaType::QDate:
        DataType = ftDate;
        FValue = QVariant(QDateToDateTime(Value.toDate()));
        break;
    case QMetaType::QTime:
        DataType = ftTime;
        FValue = QVariant(QTimeToDateTime(Value.toTime()));
        break;
    case QMetaType::QDateTime:
        DataType = ftDateTime;
        FValue = QVariant(QDateTimeToDateTime(Value.toDateTime()));
        break;
    case QMetaType::QByteArray:
        DataType = ftBlob;
        FValue = Value;
        break;
    default:
        DataType = ftString;
        FValue = QVariant(Value.toString());
        break;
    }
}

QString TParam::AsString() const
{
    if (FValue.isNull())
        return QString();
    switch (DataType) {
    case ftDate: return DateToStr(FValue.toDouble());
    case ftTime: return TimeToStr(FValue.toDouble());
    case ftDateTime: return DateTimeToStr(FValue.toDouble());
    case ftBoolean: return FValue.toBool() ? "True" : "False";
    case ftFloat:
    case ftCurrency: return FloatToStr(FValue.toDouble());
    default: return FValue.toString();
    }
}

void TParam::SetAsString(const QString& Value)
{
    Assign(ftString, QVariant(Value));
}

int TParam::AsInteger() const
{
    if (FValue.isNull())
        return 0;
    if (FValue.typeId() == QMetaType::QString)
        return StrToInt(FValue.toString());
    return static_cast<int>(std::llround(FValue.toDouble()));
}

void TParam::SetAsInteger(int Value)
{
    Assign(ftInteger, QVariant(static_cast<qlonglong>(Value)));
}

void TParam::SetAsSmallInt(int Value)
{
    SetAsInteger(Value);
    DataType = ftSmallint;
}

double TParam::AsFloat() const
{
    if (FValue.isNull())
        return 0;
    if (FValue.typeId() == QMetaType::QString)
        return StrToFloat(FValue.toString());
    return FValue.toDouble();
}

void TParam::SetAsFloat(double Value)
{
    Assign(ftFloat, QVariant(Value));
}

void TParam::SetAsCurrency(double Value)
{
    SetAsFloat(Value);
    DataType = ftCurrency;
}

bool TParam::AsBoolean() const
{
    if (FValue.isNull())
        return false;
    if (FValue.typeId() == QMetaType::QString)
        return FValue.toString().compare("True", Qt::CaseInsensitive) == 0;
    return FValue.toDouble() != 0;
}

void TParam::SetAsBoolean(bool Value)
{
    Assign(ftBoolean, QVariant(Value));
}

TDateTime TParam::AsDateTime() const
{
    if (FValue.isNull())
        return 0;
    if (FValue.typeId() == QMetaType::QString)
        return StrToDateTime(FValue.toString());
    return FValue.toDouble();
}

void TParam::SetAsDate(TDateTime Value)
{
    Assign(ftDate, QVariant(std::trunc(Value)));
}

void TParam::SetAsTime(TDateTime Value)
{
    Assign(ftTime, QVariant(std::fabs(Value - std::trunc(Value))));
}

void TParam::SetAsDateTime(TDateTime Value)
{
    Assign(ftDateTime, QVariant(Value));
}

void TParam::SetAsMemo(const QString& Value)
{
    Assign(ftMemo, QVariant(Value));
}

void TParam::SetAsBlob(const QByteArray& Value)
{
    Assign(ftBlob, QVariant(Value));
}

TParam* TParams::FindParam(const QString& Name)
{
    for (auto& P : FItems)
        if (P->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return P.get();
    return nullptr;
}

TParam& TParams::ParamByName(const QString& Name)
{
    TParam* P = FindParam(Name);
    if (!P)
        throw EDatabaseError("Parameter '" + Name + "' not found");
    return *P;
}

void TParams::Assign(const QStringList& Names)
{
    std::vector<std::unique_ptr<TParam>> Items;
    for (const QString& N : Names) {
        bool Kept = false;
        for (auto& P : FItems)
            if (P && P->Name().compare(N, Qt::CaseInsensitive) == 0) {
                Items.push_back(std::move(P));
                Kept = true;
                break;
            }
        if (!Kept)
            Items.push_back(std::make_unique<TParam>(N));
    }
    FItems = std::move(Items);
}

// ---------------------------------------------------------------- query

TQuery::TQuery() = default;

TQuery::~TQuery()
{
    try {
        Close();
    } catch (...) { }
}

void TQuery::SetDatabaseName(const QString& Value)
{
    if (Active())
        throw EDatabaseError("Cannot change DatabaseName of an open query");
    FDatabaseName = Value;
}

void TQuery::SetSQL(const QStringList& Lines)
{
    Close();
    FSQL = Lines;
    ParseParams();
}

void TQuery::AddSQL(const QString& Line)
{
    Close();
    FSQL << Line;
    ParseParams();
}

void TQuery::ClearSQL()
{
    SetSQL(QStringList());
}

void TQuery::ParseParams()
{
    // Parameters are the :Name tokens outside strings, quoted names and comments.
    FParams.Assign(dbengine::ParameterNames(Text()));
}

QString TQuery::TranslatedSQL() const
{
    return dbengine::Translate(Text(), FDatabaseName).SQL;
}

namespace {

TFieldType TypeOfValue(const QVariant& V)
{
    switch (V.typeId()) {
    case QMetaType::LongLong: return ftInteger;
    case QMetaType::Double: return ftFloat;
    case QMetaType::QByteArray: return ftBlob;
    default: return ftString;
    }
}

}  // namespace

void TQuery::Execute(bool WantRows)
{
    if (FSQL.join("").trimmed().isEmpty())
        throw EDatabaseError("No SQL statement available");
    TSession& S = ::Session;
    TDatabase* Db = nullptr;
    if (!FDatabaseName.isEmpty()) {
        Db = &S.DatabaseByName(FDatabaseName);
        Db->Open();
    }
    const dbengine::TTranslation T = dbengine::Translate(Text(), FDatabaseName);
    for (const QString& Name : T.Databases)
        S.OpenDatabase(Name);
    sqlite3* Conn = S.Connection();
    dbengine::TStatement Stmt(Conn, T.SQL);
    // Every place a parameter stands takes its value, whatever the case of
    // its name there; local SQL has no positional parameters.
    for (int Index = 1; Index <= Stmt.ParameterCount(); ++Index) {
        const QString Name = Stmt.ParameterName(Index);
        if (!Name.startsWith(':'))
            throw EDatabaseError("Parameters must be named (:Name), not "
                                 + (Name.isEmpty() ? QString("?") : Name));
        TParam* P = FParams.FindParam(Name.mid(1));
        if (!P)
            throw EDatabaseError("Parameter '" + Name.mid(1) + "' not found");
        if (!P->Bound())
            throw EDatabaseError("No value for parameter '" + P->Name() + "'");
        Stmt.Bind(Index, P->Value());
    }
    if (!WantRows) {
        while (Stmt.Step()) { }
        FRowsAffected = Stmt.ColumnCount() > 0 ? 0 : sqlite3_changes(Conn);
        return;
    }
    const int Cols = Stmt.ColumnCount();
    if (Cols == 0)
        throw EDatabaseError("Error creating cursor handle");
    // Result columns, a repeated name numbered. With persistent fields only
    // the columns that a data field shows are read: nothing reads the others.
    QStringList Names;
    FColumnSlot.assign(static_cast<size_t>(Cols), -1);
    int Slots = 0;
    for (int C = 0; C < Cols; ++C) {
        const QString Base = Stmt.ColumnName(C);
        QString Name = Base;
        for (int K = 1; Names.contains(Name, Qt::CaseInsensitive); ++K)
            Name = Base + "_" + QString::number(K);
        Names << Name;
        const TField* F = DefaultFields() ? nullptr : FindField(Name);
        if (DefaultFields() || (F && F->FieldKind() == fkData))
            FColumnSlot[static_cast<size_t>(C)] = Slots++;
    }
    FRows.clear();
    while (Stmt.Step()) {
        std::vector<QVariant> Row(static_cast<size_t>(Slots));
        for (int C = 0; C < Cols; ++C)
            if (const int Slot = FColumnSlot[static_cast<size_t>(C)]; Slot >= 0)
                Row[static_cast<size_t>(Slot)] = Stmt.Column(C);
        FRows.push_back(std::move(Row));
    }
    // Column types: the declared type of a source column, else the bound
    // parameter's type, a date cast, or the type of the first value.
    FieldDefs().Clear();
    for (int C = 0; C < Cols; ++C) {
        QString Name = Stmt.ColumnName(C);
        int Size = 0;
        bool Required = false;
        TFieldType Type = dbengine::TypeFromDeclared(Stmt.ColumnDeclType(C), &Size, &Required);
        if (Type == ftUnknown) {
            const auto H = T.Hints.find(Name.toLower());
            if (H != T.Hints.end() && H->second.Date) {
                Type = ftDate;
            } else if (H != T.Hints.end() && !H->second.Param.isEmpty()) {
                if (TParam* P = FParams.FindParam(H->second.Param))
                    Type = P->DataType;
            }
        }
        const int Slot = FColumnSlot[static_cast<size_t>(C)];
        if (Type == ftUnknown) {
            Type = ftString;
            if (Slot >= 0)
                for (const auto& Row : FRows)
                    if (!Row[static_cast<size_t>(Slot)].isNull()) {
                        Type = TypeOfValue(Row[static_cast<size_t>(Slot)]);
                        break;
                    }
        }
        if (Type == ftString && Size <= 0) {
            Size = 1;
            if (Slot >= 0)
                for (const auto& Row : FRows)
                    Size = std::max(Size, static_cast<int>(Row[static_cast<size_t>(Slot)].toString().size()));
        }
        const QString Base = Name;
        for (int K = 1; FieldDefs().IndexOf(Name) >= 0; ++K)
            Name = Base + "_" + QString::number(K);
        FieldDefs().Add(Name, Type, Type == ftString || IsBlobType(Type) ? Size : 0, false);
        if (Slot >= 0)
            for (auto& Row : FRows)
                Row[static_cast<size_t>(Slot)] = dbengine::FromRaw(Row[static_cast<size_t>(Slot)], Type);
    }
    if (Db)
        BindDatabase(Db);
}

void TQuery::ExecSQL()
{
    if (Active())
        Close();
    Execute(false);
}

void TQuery::InternalOpen()
{
    Execute(true);
    CreateFieldsFromDefs();
    FFieldColumn.assign(static_cast<size_t>(FieldCount()), -1);
    for (int I = 0; I < FieldCount(); ++I)
        if (Fields(I).FieldKind() == fkData)
            if (const int C = FieldDefs().IndexOf(Fields(I).FieldName()); C >= 0)
                FFieldColumn[static_cast<size_t>(I)] = FColumnSlot[static_cast<size_t>(C)];
    ApplyFilter();
}

void TQuery::InternalClose()
{
    FRows.clear();
    FVisible.clear();
    FFieldColumn.clear();
}

void TQuery::ApplyFilter()
{
    FVisible.clear();
    const TFilterExpr* E = FilterExpr();
    const bool Handler = HasFilterHandler();
    TRecord Tmp(static_cast<size_t>(FieldCount()));
    for (int R = 0; R < static_cast<int>(FRows.size()); ++R) {
        if (E || Handler) {
            std::fill(Tmp.begin(), Tmp.end(), QVariant());
            for (size_t I = 0; I < FFieldColumn.size(); ++I)
                if (FFieldColumn[I] >= 0)
                    Tmp[I] = FRows[static_cast<size_t>(R)][static_cast<size_t>(FFieldColumn[I])];
            if (E
                && !E->Evaluate([this](const QString& N) { return FindField(N); },
                                [&](TField& F) { return Tmp[static_cast<size_t>(F.BufferIndex())]; }))
                continue;
            if (Handler && !RecordAccepted(Tmp))
                continue;
        }
        FVisible.push_back(R);
    }
}

int TQuery::InternalRecordCount() const
{
    return static_cast<int>(FVisible.size());
}

void TQuery::InternalLoad(int Pos, TRecord& Buffer)
{
    const auto& Row = FRows[static_cast<size_t>(FVisible[static_cast<size_t>(Pos)])];
    for (size_t I = 0; I < FFieldColumn.size(); ++I)
        if (FFieldColumn[I] >= 0)
            Buffer[I] = Row[static_cast<size_t>(FFieldColumn[I])];
}

qint64 TQuery::InternalKey(int Pos) const
{
    return FVisible[static_cast<size_t>(Pos)];
}

int TQuery::InternalFindKey(qint64 Key) const
{
    for (size_t I = 0; I < FVisible.size(); ++I)
        if (FVisible[I] == Key)
            return static_cast<int>(I);
    return -1;
}

void TQuery::InternalRefresh()
{
    Execute(true);
    ApplyFilter();
}

void TQuery::InternalFilterChanged()
{
    ApplyFilter();
}

int TQuery::InternalAfterPost(qint64, bool)
{
    return CurrentPos();
}

void TQuery::CheckCanModify() const
{
    DatabaseError("Cannot modify a read-only dataset");
}
