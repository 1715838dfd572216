#include "platform/db/DBEngine.h"

#include "platform/db/DBError.h"
#include "platform/db/DBFormat.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace dbengine {

namespace {

std::map<sqlite3*, TConnectionHooks*>& HookMap()
{
    static std::map<sqlite3*, TConnectionHooks*> Map;
    return Map;
}

TConnectionHooks* HooksOf(sqlite3* Db)
{
    const auto& Map = HookMap();
    const auto It = Map.find(Db);
    return It == Map.end() ? nullptr : It->second;
}

void TellError(sqlite3* Db)
{
    if (TConnectionHooks* H = HooksOf(Db); H && H->AfterError)
        H->AfterError();
}

// The writes of the statement being prepared on this thread.
thread_local std::vector<TWrite>* Collecting = nullptr;

void NoteWrite(const char* Schema, const char* Table)
{
    if (!Collecting || !Schema || !Table)
        return;
    TWrite W{QString::fromUtf8(Schema), QString::fromUtf8(Table)};
    if (std::find(Collecting->begin(), Collecting->end(), W) == Collecting->end())
        Collecting->push_back(std::move(W));
}

int Authorize(void*, int Action, const char* A1, const char* A2, const char* Schema, const char*)
{
    switch (Action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_CREATE_TABLE:
    case SQLITE_DROP_TABLE: NoteWrite(Schema, A1); break;
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX: NoteWrite(Schema, A2); break;
    case SQLITE_ALTER_TABLE: NoteWrite(A1, A2); break;
    default: break;
    }
    return SQLITE_OK;
}

}  // namespace

void SetConnectionHooks(sqlite3* Db, TConnectionHooks* Hooks)
{
    if (Hooks)
        HookMap()[Db] = Hooks;
    else
        HookMap().erase(Db);
}

void RaiseError(sqlite3* Db, int Rc)
{
    const int Ext = Db ? sqlite3_extended_errcode(Db) : Rc;
    const QString Msg = Db ? QString::fromUtf8(sqlite3_errmsg(Db)) : QString::fromUtf8(sqlite3_errstr(Rc));
    if (Ext == SQLITE_CONSTRAINT_UNIQUE || Ext == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw EDBEngineError("Key violation.", DBIERR_KEYVIOL);
    throw EDBEngineError(Msg, DBIERR_ENGINE + Ext);
}

void Check(sqlite3* Db, int Rc)
{
    if (Rc != SQLITE_OK && Rc != SQLITE_ROW && Rc != SQLITE_DONE)
        RaiseError(Db, Rc);
}

QString QuoteName(const QString& Name)
{
    QString Q = Name;
    Q.replace('"', "\"\"");
    return '"' + Q + '"';
}

QString QualifiedName(const QString& Schema, const QString& Table)
{
    return Schema.isEmpty() ? QuoteName(Table) : QuoteName(Schema) + '.' + QuoteName(Table);
}

TStatement::~TStatement()
{
    Finalize();
}

void TStatement::Prepare(sqlite3* Db, const QString& SQL)
{
    Finalize();
    FDb = Db;
    FWrites.clear();
    const QByteArray Text = SQL.toUtf8();
    const char* Tail = nullptr;
    std::vector<TWrite>* Outer = Collecting;
    Collecting = &FWrites;
    const int Rc = sqlite3_prepare_v2(Db, Text.constData(), static_cast<int>(Text.size()), &FStmt, &Tail);
    Collecting = Outer;
    if (Rc != SQLITE_OK)
        RaiseError(Db, Rc);
    if (!FStmt)
        throw EDBEngineError("Empty SQL statement", DBIERR_ENGINE + SQLITE_MISUSE);
    // One statement per text; a trailing semicolon or comment is fine.
    if (Tail && *Tail) {
        sqlite3_stmt* Next = nullptr;
        const char* Tail2 = nullptr;
        if (sqlite3_prepare_v2(Db, Tail, -1, &Next, &Tail2) == SQLITE_OK && Next) {
            sqlite3_finalize(Next);
            Finalize();
            throw EDBEngineError("Only one SQL statement may be run at a time",
                                 DBIERR_ENGINE + SQLITE_MISUSE);
        }
    }
}

void TStatement::Finalize()
{
    if (FStmt)
        sqlite3_finalize(FStmt);
    FStmt = nullptr;
}

void TStatement::Bind(int Index, const QVariant& Value)
{
    int Rc = SQLITE_OK;
    if (Value.isNull() || !Value.isValid()) {
        Rc = sqlite3_bind_null(FStmt, Index);
    } else {
        // The common stored forms are read in place, without conversions.
        const void* Data = Value.constData();
        switch (Value.typeId()) {
        case QMetaType::Bool:
            Rc = sqlite3_bind_int(FStmt, Index, *static_cast<const bool*>(Data) ? 1 : 0);
            break;
        case QMetaType::Int: Rc = sqlite3_bind_int(FStmt, Index, *static_cast<const int*>(Data)); break;
        case QMetaType::LongLong:
            Rc = sqlite3_bind_int64(FStmt, Index, *static_cast<const qlonglong*>(Data));
            break;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort: Rc = sqlite3_bind_int64(FStmt, Index, Value.toLongLong()); break;
        case QMetaType::Double:
            Rc = sqlite3_bind_double(FStmt, Index, *static_cast<const double*>(Data));
            break;
        case QMetaType::Float: Rc = sqlite3_bind_double(FStmt, Index, Value.toDouble()); break;
        case QMetaType::QDate: Rc = sqlite3_bind_double(FStmt, Index, QDateToDateTime(Value.toDate())); break;
        case QMetaType::QTime: Rc = sqlite3_bind_double(FStmt, Index, QTimeToDateTime(Value.toTime())); break;
        case QMetaType::QDateTime:
            Rc = sqlite3_bind_double(FStmt, Index, QDateTimeToDateTime(Value.toDateTime()));
            break;
        case QMetaType::QByteArray: {
            const QByteArray& B = *static_cast<const QByteArray*>(Data);
            if (B.isEmpty())
                Rc = sqlite3_bind_null(FStmt, Index);
            else
                Rc = sqlite3_bind_blob64(FStmt, Index, B.constData(), static_cast<sqlite3_uint64>(B.size()),
                                         SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString: {
            const QString& Q = *static_cast<const QString*>(Data);
            Rc = sqlite3_bind_text16(FStmt, Index, Q.utf16(), static_cast<int>(Q.size() * 2),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray S = Value.toString().toUtf8();
            Rc = sqlite3_bind_text64(FStmt, Index, S.constData(), static_cast<sqlite3_uint64>(S.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    Check(FDb, Rc);
}

void TStatement::BindAll(const QVariantList& Values)
{
    for (int I = 0; I < Values.size(); ++I)
        Bind(I + 1, Values[I]);
}

int TStatement::ParameterIndex(const QString& Name) const
{
    return sqlite3_bind_parameter_index(FStmt, Name.toUtf8().constData());
}

int TStatement::ParameterCount() const
{
    return sqlite3_bind_parameter_count(FStmt);
}

QString TStatement::ParameterName(int Index) const
{
    const char* N = sqlite3_bind_parameter_name(FStmt, Index);
    return N ? QString::fromUtf8(N) : QString();
}

bool TStatement::Step()
{
    if (!FWrites.empty() && !sqlite3_stmt_busy(FStmt))
        if (TConnectionHooks* H = HooksOf(FDb); H && H->BeforeWrite)
            H->BeforeWrite(FWrites);
    const int Rc = sqlite3_step(FStmt);
    if (Rc == SQLITE_ROW)
        return true;
    if (Rc == SQLITE_DONE)
        return false;
    // Keep the error text before the reset clears it.
    const int Ext = sqlite3_extended_errcode(FDb);
    const QString Msg = QString::fromUtf8(sqlite3_errmsg(FDb));
    sqlite3_reset(FStmt);
    TellError(FDb);
    if (Ext == SQLITE_CONSTRAINT_UNIQUE || Ext == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw EDBEngineError("Key violation.", DBIERR_KEYVIOL);
    throw EDBEngineError(Msg, DBIERR_ENGINE + Ext);
}

void TStatement::Reset()
{
    // Bindings stay: every reuse binds all parameters again.
    if (FStmt)
        sqlite3_reset(FStmt);
}

int TStatement::ColumnCount() const
{
    return sqlite3_column_count(FStmt);
}

QVariant TStatement::Column(int Index) const
{
    switch (sqlite3_column_type(FStmt, Index)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(FStmt, Index)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(FStmt, Index));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(FStmt, Index)),
                                          sqlite3_column_bytes(FStmt, Index)));
    case SQLITE_BLOB: {
        const int N = sqlite3_column_bytes(FStmt, Index);
        if (N == 0)
            return QVariant();
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(FStmt, Index)), N));
    }
    default: return QVariant();
    }
}

QVariant TStatement::Column(int Index, TFieldType Type) const
{
    return FromRaw(Column(Index), Type);
}

qint64 TStatement::ColumnInt64(int Index) const
{
    return sqlite3_column_int64(FStmt, Index);
}

QString TStatement::ColumnName(int Index) const
{
    return QString::fromUtf8(sqlite3_column_name(FStmt, Index));
}

QString TStatement::ColumnDeclType(int Index) const
{
    const char* D = sqlite3_column_decltype(FStmt, Index);
    return D ? QString::fromUtf8(D) : QString();
}

int TStatement::Changes() const
{
    return sqlite3_changes(FDb);
}

int Exec(sqlite3* Db, const QString& SQL, const QVariantList& Binds)
{
    TStatement S(Db, SQL);
    S.BindAll(Binds);
    while (S.Step()) { }
    return sqlite3_changes(Db);
}

// ---- declared types

namespace {

struct TTypeName {
    TFieldType Type;
    const char* Name;
};

// Names chosen for their SQLite affinity: text for strings and memos,
// integer for whole numbers (never the bare INTEGER, which would make a key
// column the row id), numeric for the rest.
const TTypeName TypeNames[] = {
    {ftString, "VARCHAR"},    {ftSmallint, "SMALLINT"}, {ftInteger, "LONGINT"},   {ftWord, "WORDINT"},
    {ftBoolean, "BOOLEAN"},   {ftFloat, "FLOAT"},       {ftCurrency, "CURRENCY"}, {ftBCD, "BCD"},
    {ftDate, "DATE"},         {ftTime, "TIME"},         {ftDateTime, "DATETIME"}, {ftBytes, "BYTES"},
    {ftVarBytes, "VARBYTES"}, {ftAutoInc, "AUTOINC"},   {ftBlob, "BLOB"},         {ftMemo, "MEMOTEXT"},
    {ftGraphic, "GRAPHIC"},
};

}  // namespace

QString DeclaredType(TFieldType Type, int Size, bool Required)
{
    QString Name;
    for (const TTypeName& T : TypeNames)
        if (T.Type == Type)
            Name = T.Name;
    if (Name.isEmpty())
        throw EDatabaseError("Field type " + QString::number(int(Type)) + " is not supported");
    QString Decl = Required ? "REQUIRED " + Name : Name;
    if (Size > 0)
        Decl += "(" + QString::number(Size) + ")";
    return Decl;
}

TFieldType TypeFromDeclared(const QString& Decl, int* Size, bool* Required)
{
    static const QRegularExpression Re(
        "^\\s*(REQUIRED\\s+)?([A-Z_ ]+?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*\\d+\\s*)?\\))?\\s*$",
        QRegularExpression::CaseInsensitiveOption);
    const auto M = Re.match(Decl);
    if (Size)
        *Size = 0;
    if (Required)
        *Required = false;
    if (!M.hasMatch())
        return ftUnknown;
    if (Required)
        *Required = !M.captured(1).isEmpty();
    if (Size)
        *Size = M.captured(3).toInt();
    const QString Name = M.captured(2).trimmed().toUpper();
    for (const TTypeName& T : TypeNames)
        if (Name == T.Name)
            return T.Type;
    // Columns made by plain SQL.
    if (Name.contains("INT"))
        return ftInteger;
    if (Name.contains("CHAR") || Name.contains("TEXT") || Name.contains("CLOB"))
        return ftString;
    if (Name.contains("REAL") || Name.contains("FLOA") || Name.contains("DOUB") || Name == "NUMERIC")
        return ftFloat;
    if (Name.contains("BOOL"))
        return ftBoolean;
    if (Name.contains("BLOB"))
        return ftBlob;
    return ftUnknown;
}

QVariant FromRaw(const QVariant& Raw, TFieldType Type)
{
    if (Raw.isNull())
        return QVariant();
    switch (Type) {
    case ftString:
    case ftMemo: {
        const QString S = Raw.typeId() == QMetaType::QByteArray ? QString::fromUtf8(Raw.toByteArray())
            : Raw.typeId() == QMetaType::Double                 ? FloatToStr(Raw.toDouble())
                                                                : Raw.toString();
        return S.isEmpty() ? QVariant() : QVariant(S);
    }
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: return QVariant(static_cast<int>(std::llround(Raw.toDouble())));
    case ftBoolean: return QVariant(Raw.toDouble() != 0);
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftDate:
    case ftTime:
    case ftDateTime: return QVariant(Raw.toDouble());
    case ftBlob:
    case ftGraphic:
    case ftBytes:
    case ftVarBytes: {
        const QByteArray B = Raw.typeId() == QMetaType::QString ? Raw.toString().toUtf8() : Raw.toByteArray();
        return B.isEmpty() ? QVariant() : QVariant(B);
    }
    default: return Raw;
    }
}

QVariant ToStored(TFieldType Type, int Size, const QVariant& Value)
{
    if (Value.isNull() || !Value.isValid())
        return QVariant();
    switch (Type) {
    case ftString:
    case ftMemo: {
        QString S = Value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(Value.toByteArray())
                                                            : Value.toString();
        if (Type == ftString && Size > 0 && S.size() > Size)
            S.truncate(Size);
        return S.isEmpty() ? QVariant() : QVariant(S);
    }
    case ftBlob:
    case ftGraphic:
    case ftBytes:
    case ftVarBytes: {
        const QByteArray B
            = Value.typeId() == QMetaType::QString ? Value.toString().toUtf8() : Value.toByteArray();
        return B.isEmpty() ? QVariant() : QVariant(B);
    }
    default: return Value;
    }
}

// ---- SQL translation

namespace {

enum class TTok { Space, Word, Quoted, String, Number, Param, Punct };

struct TToken {
    TTok Kind;
    QString Text;
};

std::vector<TToken> Tokenize(const QString& S)
{
    std::vector<TToken> Out;
    const int N = static_cast<int>(S.size());
    int I = 0;
    while (I < N) {
        const QChar C = S[I];
        const int Start = I;
        if (C.isSpace()) {
            while (I < N && S[I].isSpace())
                ++I;
            Out.push_back({TTok::Space, S.mid(Start, I - Start)});
        } else if (C == '-' && I + 1 < N && S[I + 1] == '-') {
            while (I < N && S[I] != '\n')
                ++I;
            Out.push_back({TTok::Space, S.mid(Start, I - Start)});
        } else if (C == '/' && I + 1 < N && S[I + 1] == '*') {
            const int End = static_cast<int>(S.indexOf("*/", I + 2));
            I = End < 0 ? N : End + 2;
            Out.push_back({TTok::Space, S.mid(Start, I - Start)});
        } else if (C == '\'' || C == '"' || C == '`' || C == '[') {
            const QChar Close = C == '[' ? QChar(']') : C;
            ++I;
            while (I < N) {
                if (S[I] == Close) {
                    if (Close != ']' && I + 1 < N && S[I + 1] == Close) {
                        I += 2;
                        continue;
                    }
                    ++I;
                    break;
                }
                ++I;
            }
            Out.push_back({C == '\'' ? TTok::String : TTok::Quoted, S.mid(Start, I - Start)});
        } else if (C.isLetter() || C == '_') {
            while (I < N && (S[I].isLetterOrNumber() || S[I] == '_' || S[I] == '$'))
                ++I;
            Out.push_back({TTok::Word, S.mid(Start, I - Start)});
        } else if (C.isDigit() || (C == '.' && I + 1 < N && S[I + 1].isDigit())) {
            while (I < N && (S[I].isLetterOrNumber() || S[I] == '.'))
                ++I;
            Out.push_back({TTok::Number, S.mid(Start, I - Start)});
        } else if ((C == ':' || C == '@' || C == '$') && I + 1 < N
                   && (S[I + 1].isLetter() || S[I + 1] == '_')) {
            ++I;
            while (I < N && (S[I].isLetterOrNumber() || S[I] == '_'))
                ++I;
            Out.push_back({TTok::Param, S.mid(Start, I - Start)});
        } else {
            ++I;
            // Two-character operators stay together.
            if (I < N) {
                const QString Two = S.mid(Start, 2);
                if (Two == "<>" || Two == "<=" || Two == ">=" || Two == "!=" || Two == "||" || Two == "==")
                    ++I;
            }
            Out.push_back({TTok::Punct, S.mid(Start, I - Start)});
        }
    }
    return Out;
}

bool IsWord(const TToken& T, const char* W)
{
    return T.Kind == TTok::Word && T.Text.compare(QLatin1String(W), Qt::CaseInsensitive) == 0;
}

bool IsClauseWord(const TToken& T)
{
    static const char* Words[]
        = {"WHERE", "GROUP", "ORDER", "HAVING", "LIMIT",  "UNION",  "EXCEPT",    "INTERSECT",
           "ON",    "USING", "SET",   "VALUES", "SELECT", "WINDOW", "RETURNING", "DEFAULT"};
    for (const char* W : Words)
        if (IsWord(T, W))
            return true;
    return false;
}

QString Unquote(const QString& Q)
{
    if (Q.size() >= 2 && (Q[0] == '"' || Q[0] == '`' || Q[0] == '[')) {
        QString Inner = Q.mid(1, Q.size() - 2);
        if (Q[0] == '"')
            Inner.replace("\"\"", "\"");
        else if (Q[0] == '`')
            Inner.replace("``", "`");
        return Inner;
    }
    return Q;
}

}  // namespace

TTranslation Translate(const QString& SQL, const QString& DefaultDatabase)
{
    TTranslation Result;
    std::vector<TToken> T = Tokenize(SQL);
    const int N = static_cast<int>(T.size());
    std::vector<bool> Dropped(static_cast<size_t>(N), false);

    auto NextSig = [&](int I) {
        for (int J = I + 1; J < N; ++J)
            if (T[J].Kind != TTok::Space && !Dropped[J])
                return J;
        return -1;
    };
    auto PrevSig = [&](int I) {
        for (int J = I - 1; J >= 0; --J)
            if (T[J].Kind != TTok::Space && !Dropped[J])
                return J;
        return -1;
    };
    auto Matching = [&](int Open) {
        int Depth = 0;
        for (int J = Open; J < N; ++J) {
            if (T[J].Kind != TTok::Punct)
                continue;
            if (T[J].Text == "(")
                ++Depth;
            else if (T[J].Text == ")" && --Depth == 0)
                return J;
        }
        return -1;
    };

    // ":DB:Table" names.
    static const QRegularExpression DbTable("^:([^:]+):(.+)$");
    for (int I = 0; I < N; ++I) {
        if (T[I].Kind != TTok::Quoted || !T[I].Text.startsWith('"'))
            continue;
        const auto M = DbTable.match(Unquote(T[I].Text));
        if (M.hasMatch()) {
            Result.Databases << M.captured(1);
            T[I].Text = QualifiedName(M.captured(1), M.captured(2));
            T[I].Kind = TTok::Word;  // already qualified
            T[I].Text.prepend(QChar(0x1));  // marker: qualified, removed below
        }
    }

    // Local SQL writes text values between double quotes; SQLite would first
    // take them for column names. A double-quoted word right after a
    // comparison is a value.
    for (int I = 0; I < N; ++I) {
        if (T[I].Kind != TTok::Quoted || !T[I].Text.startsWith('"'))
            continue;
        const int P = PrevSig(I);
        const int A = NextSig(I);
        if (P < 0 || (A >= 0 && T[A].Text == "."))
            continue;
        const QString Op = T[P].Text;
        if (Op == "=" || Op == "==" || Op == "<>" || Op == "!=" || Op == "<" || Op == ">" || Op == "<="
            || Op == ">=" || IsWord(T[P], "LIKE")) {
            QString V = Unquote(T[I].Text);
            V.replace('\'', "''");
            T[I] = {TTok::String, "'" + V + "'"};
        }
    }

    // CAST(x AS DATE): the date part of a day number.
    for (int I = 0; I < N; ++I) {
        if (!IsWord(T[I], "CAST"))
            continue;
        const int Open = NextSig(I);
        if (Open < 0 || T[Open].Text != "(")
            continue;
        const int Close = Matching(Open);
        if (Close < 0)
            continue;
        const int D = PrevSig(Close);
        const int A = D < 0 ? -1 : PrevSig(D);
        if (D > Open && A > Open && IsWord(T[D], "DATE") && IsWord(T[A], "AS")) {
            T[I].Text = "sl_castdate";
            for (int J = A; J < Close; ++J)
                Dropped[J] = true;
            for (int J = A - 1; J > Open && T[J].Kind == TTok::Space; --J)
                Dropped[J] = true;
        }
    }

    // CTE names are not tables of a database.
    QStringList CteNames;
    for (int I = 0; I < N; ++I) {
        if (T[I].Kind != TTok::Word && T[I].Kind != TTok::Quoted)
            continue;
        const int A = NextSig(I);
        const int P = A < 0 ? -1 : NextSig(A);
        const int B = PrevSig(I);
        if (A >= 0 && P >= 0 && IsWord(T[A], "AS") && T[P].Text == "(" && B >= 0
            && (IsWord(T[B], "WITH") || IsWord(T[B], "RECURSIVE") || T[B].Text == ","))
            CteNames << Unquote(T[I].Text).toLower();
    }

    // Unqualified table names of a bound database.
    if (!DefaultDatabase.isEmpty()) {
        std::vector<int> FromDepth;  // depths at which a FROM list is open
        int Depth = 0;
        for (int I = 0; I < N; ++I) {
            if (Dropped[I] || T[I].Kind == TTok::Space)
                continue;
            const TToken& K = T[I];
            if (K.Kind == TTok::Punct && K.Text == "(") {
                ++Depth;
                continue;
            }
            if (K.Kind == TTok::Punct && K.Text == ")") {
                while (!FromDepth.empty() && FromDepth.back() >= Depth)
                    FromDepth.pop_back();
                --Depth;
                continue;
            }
            bool TableFollows = false;
            bool IntoLike = false;
            if (IsWord(K, "FROM") || IsWord(K, "JOIN")) {
                TableFollows = true;
                if (FromDepth.empty() || FromDepth.back() != Depth)
                    FromDepth.push_back(Depth);
            } else if (IsWord(K, "INTO") || IsWord(K, "UPDATE") || IsWord(K, "TABLE")) {
                TableFollows = true;
                IntoLike = true;
            } else if (K.Kind == TTok::Punct && K.Text == "," && !FromDepth.empty()
                       && FromDepth.back() == Depth) {
                TableFollows = true;
            } else if (IsClauseWord(K) && !FromDepth.empty() && FromDepth.back() == Depth) {
                FromDepth.pop_back();
            }
            if (!TableFollows)
                continue;
            int J = NextSig(I);
            if (J >= 0 && IsWord(T[J], "OR") && IsWord(T[I], "UPDATE"))
                J = NextSig(NextSig(J));  // UPDATE OR REPLACE x
            if (J < 0 || (T[J].Kind != TTok::Word && T[J].Kind != TTok::Quoted)
                || T[J].Text.startsWith(QChar(0x1)))
                continue;
            if (IsClauseWord(T[J]) || IsWord(T[J], "LATERAL"))
                continue;
            const int After = NextSig(J);
            if (After >= 0 && T[After].Text == ".")
                continue;  // already names its database
            if (!IntoLike && After >= 0 && T[After].Text == "(")
                continue;  // a table-valued function
            if (CteNames.contains(Unquote(T[J].Text).toLower()))
                continue;
            T[J].Text = QuoteName(DefaultDatabase) + "." + T[J].Text;
        }
    }

    // Result column hints from the first select list.
    {
        int Depth = 0;
        int Sel = -1;
        for (int I = 0; I < N; ++I) {
            if (T[I].Text == "(")
                ++Depth;
            else if (T[I].Text == ")")
                --Depth;
            else if (Depth == 0 && IsWord(T[I], "SELECT")) {
                Sel = I;
                break;
            }
        }
        if (Sel >= 0) {
            std::vector<int> Item;
            int D = 0;
            auto Flush = [&]() {
                std::vector<int> Sig;
                for (int J : Item)
                    if (T[J].Kind != TTok::Space && !Dropped[J])
                        Sig.push_back(J);
                if (Sig.empty())
                    return;
                // Trailing alias: "AS name" or a bare name after an expression.
                QString Alias;
                size_t ExprEnd = Sig.size();
                if (Sig.size() >= 3 && IsWord(T[Sig[Sig.size() - 2]], "AS")) {
                    Alias = Unquote(T[Sig.back()].Text);
                    ExprEnd = Sig.size() - 2;
                } else if (Sig.size() >= 2
                           && (T[Sig.back()].Kind == TTok::Word || T[Sig.back()].Kind == TTok::Quoted)
                           && !IsWord(T[Sig.back()], "END")) {
                    const TToken& Before = T[Sig[Sig.size() - 2]];
                    if (Before.Text == ")" || Before.Kind == TTok::Param || Before.Kind == TTok::Number
                        || ((Before.Kind == TTok::Word || Before.Kind == TTok::Quoted) && Sig.size() == 2)) {
                        Alias = Unquote(T[Sig.back()].Text);
                        ExprEnd = Sig.size() - 1;
                    }
                }
                TColumnHint Hint;
                bool Has = false;
                QString Text;
                for (int J = Item.front(); J <= Item.back(); ++J)
                    if (!Dropped[J])
                        Text += T[J].Text;
                if (ExprEnd == 1 && T[Sig[0]].Kind == TTok::Param) {
                    Hint.Param = T[Sig[0]].Text.mid(1);
                    Has = true;
                } else if (ExprEnd >= 3 && T[Sig[0]].Text == "sl_castdate" && T[Sig[1]].Text == "("
                           && Matching(Sig[1]) == Sig[ExprEnd - 1]) {
                    Hint.Date = true;
                    Has = true;
                }
                if (Has) {
                    const QString Key = Alias.isEmpty() ? Text.trimmed().toLower() : Alias.toLower();
                    Result.Hints[Key] = Hint;
                }
                Item.clear();
            };
            for (int I = Sel + 1; I < N; ++I) {
                if (T[I].Text == "(")
                    ++D;
                else if (T[I].Text == ")")
                    --D;
                if (D < 0)
                    break;
                if (D == 0 && (IsWord(T[I], "FROM") || IsClauseWord(T[I]))) {
                    break;
                }
                if (D == 0 && T[I].Text == ",") {
                    Flush();
                    continue;
                }
                if (Item.empty() && (IsWord(T[I], "DISTINCT") || IsWord(T[I], "ALL")))
                    continue;
                Item.push_back(I);
            }
            Flush();
        }
    }

    for (int I = 0; I < N; ++I) {
        if (Dropped[I])
            continue;
        QString Text = T[I].Text;
        if (Text.startsWith(QChar(0x1)))
            Text.remove(0, 1);
        Result.SQL += Text;
    }
    Result.Databases.removeDuplicates();
    return Result;
}

QStringList ParameterNames(const QString& SQL)
{
    QStringList Names;
    for (const TToken& T : Tokenize(SQL))
        if (T.Kind == TTok::Param && T.Text.startsWith(':')
            && !Names.contains(T.Text.mid(1), Qt::CaseInsensitive))
            Names << T.Text.mid(1);
    return Names;
}

namespace {

void CastDate(sqlite3_context* Ctx, int, sqlite3_value** Argv)
{
    sqlite3_value* V = Argv[0];
    switch (sqlite3_value_type(V)) {
    case SQLITE_NULL: sqlite3_result_null(Ctx); return;
    case SQLITE_TEXT: {
        TDateTime D = 0;
        const QString S = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(V)));
        if (TryStrToDateTime(S, D))
            sqlite3_result_double(Ctx, std::trunc(D));
        else
            sqlite3_result_null(Ctx);
        return;
    }
    default: sqlite3_result_double(Ctx, std::trunc(sqlite3_value_double(V)));
    }
}

void SameTextFunction(sqlite3_context* Ctx, int, sqlite3_value** Argv)
{
    if (sqlite3_value_type(Argv[0]) == SQLITE_NULL || sqlite3_value_type(Argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(Ctx, 0);
        return;
    }
    const auto Text = [](sqlite3_value* V) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(V)),
                                 sqlite3_value_bytes(V));
    };
    const int Flags = sqlite3_value_int(Argv[2]);
    sqlite3_result_int(Ctx, SameText(Text(Argv[0]), Text(Argv[1]), Flags & 1, Flags & 2) ? 1 : 0);
}

}  // namespace

namespace {

int StorageRank(const QVariant& V)
{
    if (V.isNull())
        return 0;
    switch (V.typeId()) {
    case QMetaType::QString: return 2;
    case QMetaType::QByteArray: return 3;
    default: return 1;
    }
}

}  // namespace

int CompareStored(const QVariant& A, const QVariant& B, bool NoCase)
{
    const int RA = StorageRank(A), RB = StorageRank(B);
    if (RA != RB)
        return RA < RB ? -1 : 1;
    switch (RA) {
    case 0: return 0;
    case 1: {
        if (A.typeId() == QMetaType::LongLong && B.typeId() == QMetaType::LongLong) {
            const qlonglong X = A.toLongLong(), Y = B.toLongLong();
            return X < Y ? -1 : X > Y ? 1 : 0;
        }
        const double X = A.toDouble(), Y = B.toDouble();
        return X < Y ? -1 : X > Y ? 1 : 0;
    }
    case 2: {
        QByteArray X = A.toString().toUtf8(), Y = B.toString().toUtf8();
        if (NoCase) {
            for (char& C : X)
                if (C >= 'A' && C <= 'Z')
                    C = static_cast<char>(C + 32);
            for (char& C : Y)
                if (C >= 'A' && C <= 'Z')
                    C = static_cast<char>(C + 32);
        }
        return X < Y ? -1 : X > Y ? 1 : 0;
    }
    default: {
        const QByteArray X = A.toByteArray(), Y = B.toByteArray();
        return X < Y ? -1 : X > Y ? 1 : 0;
    }
    }
}

bool SameText(const QString& Stored, const QString& Wanted, bool CaseInsensitive, bool Partial)
{
    const Qt::CaseSensitivity CS = CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return Partial ? Stored.startsWith(Wanted, CS) : Stored.compare(Wanted, CS) == 0;
}

void RegisterFunctions(sqlite3* Db)
{
    Check(Db,
          sqlite3_create_function_v2(Db, "sl_sametext", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                     SameTextFunction, nullptr, nullptr, nullptr));
    Check(Db, sqlite3_set_authorizer(Db, Authorize, nullptr));
    Check(Db,
          sqlite3_create_function_v2(Db, "sl_castdate", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                     CastDate, nullptr, nullptr, nullptr));
}

}  // namespace dbengine
