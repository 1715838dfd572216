#include "platform/db/DBFilter.h"

#include "platform/db/DBEngine.h"
#include "platform/db/DBError.h"
#include "platform/db/DBField.h"

namespace {

struct TLexer {
    QString S;
    int P = 0;

    void Skip()
    {
        while (P < S.size() && S[P].isSpace())
            ++P;
    }
    bool AtEnd()
    {
        Skip();
        return P >= S.size();
    }
    bool Word(const char* W)
    {
        Skip();
        const QString Want = QString::fromLatin1(W);
        if (S.mid(P, Want.size()).compare(Want, Qt::CaseInsensitive) != 0)
            return false;
        const int E = P + static_cast<int>(Want.size());
        if (E < S.size() && (S[E].isLetterOrNumber() || S[E] == '_'))
            return false;
        P = E;
        return true;
    }
    bool Sym(const QString& X)
    {
        Skip();
        if (S.mid(P, X.size()) == X) {
            P += static_cast<int>(X.size());
            return true;
        }
        return false;
    }
    [[noreturn]] void Fail() const { throw EDatabaseError("Filter expression incorrectly formed: " + S); }
    QString Name()
    {
        Skip();
        if (P < S.size() && S[P] == '[') {
            const int E = static_cast<int>(S.indexOf(']', P));
            if (E < 0)
                Fail();
            const QString N = S.mid(P + 1, E - P - 1);
            P = E + 1;
            return N;
        }
        if (P < S.size() && S[P] == '"') {
            const int E = static_cast<int>(S.indexOf('"', P + 1));
            if (E < 0)
                Fail();
            const QString N = S.mid(P + 1, E - P - 1);
            P = E + 1;
            return N;
        }
        const int B = P;
        while (P < S.size() && (S[P].isLetterOrNumber() || S[P] == '_'))
            ++P;
        if (B == P)
            Fail();
        return S.mid(B, P - B);
    }
    QVariant Value()
    {
        Skip();
        if (P < S.size() && S[P] == '\'') {
            QString V;
            ++P;
            while (true) {
                if (P >= S.size())
                    Fail();
                if (S[P] == '\'') {
                    if (P + 1 < S.size() && S[P + 1] == '\'') {
                        V += '\'';
                        P += 2;
                        continue;
                    }
                    ++P;
                    break;
                }
                V += S[P++];
            }
            return QVariant(V);
        }
        if (Word("TRUE"))
            return QVariant(true);
        if (Word("FALSE"))
            return QVariant(false);
        const int B = P;
        if (P < S.size() && (S[P] == '-' || S[P] == '+'))
            ++P;
        while (P < S.size() && (S[P].isDigit() || S[P] == '.'))
            ++P;
        bool Ok = false;
        const QString Num = S.mid(B, P - B);
        if (!Num.contains('.')) {
            const qlonglong I = Num.toLongLong(&Ok);
            if (Ok)
                return QVariant(I);
        }
        const double D = Num.toDouble(&Ok);
        if (!Ok)
            Fail();
        return QVariant(D);
    }
};

using TExprPtr = std::unique_ptr<TFilterExpr>;

TExprPtr ParseOr(TLexer& L);

TExprPtr ParseFactor(TLexer& L)
{
    auto E = std::make_unique<TFilterExpr>();
    if (L.Word("NOT")) {
        E->Kind = TFilterExpr::TKind::Not;
        E->Items.push_back(ParseFactor(L));
        return E;
    }
    if (L.Sym("(")) {
        E = ParseOr(L);
        if (!L.Sym(")"))
            L.Fail();
        return E;
    }
    if (L.Word("TRUE")) {
        E->ConstValue = true;
        return E;
    }
    if (L.Word("FALSE")) {
        E->ConstValue = false;
        return E;
    }
    E->FieldName = L.Name();
    if (L.Word("IS")) {
        E->Kind = L.Word("NOT") ? TFilterExpr::TKind::IsNotNull : TFilterExpr::TKind::IsNull;
        if (!L.Word("NULL"))
            L.Fail();
        return E;
    }
    static const char* Ops[] = {"<>", "<=", ">=", "=", "<", ">"};
    for (const char* Op : Ops)
        if (L.Sym(QString::fromLatin1(Op))) {
            E->Kind = TFilterExpr::TKind::Compare;
            E->Op = QString::fromLatin1(Op);
            if (L.Word("NULL")) {
                E->Kind = E->Op == "<>" ? TFilterExpr::TKind::IsNotNull : TFilterExpr::TKind::IsNull;
                return E;
            }
            E->Literal = L.Value();
            return E;
        }
    L.Fail();
}

// Terms of Operand joined left to right by the word Op: "a AND b AND c" is
// ((a AND b) AND c).
TExprPtr ParseJoined(TLexer& L, const char* Op, TFilterExpr::TKind Kind, TExprPtr (*Operand)(TLexer&))
{
    TExprPtr Left = Operand(L);
    while (L.Word(Op)) {
        auto E = std::make_unique<TFilterExpr>();
        E->Kind = Kind;
        E->Items.push_back(std::move(Left));
        E->Items.push_back(Operand(L));
        Left = std::move(E);
    }
    return Left;
}

TExprPtr ParseAnd(TLexer& L)
{
    return ParseJoined(L, "AND", TFilterExpr::TKind::And, ParseFactor);
}

TExprPtr ParseOr(TLexer& L)
{
    return ParseJoined(L, "OR", TFilterExpr::TKind::Or, ParseAnd);
}

TField& NeedField(const TFilterExpr::TFieldOf& FieldOf, const QString& Name)
{
    TField* F = FieldOf(Name);
    if (!F)
        throw EDatabaseError("Field '" + Name + "' not found");
    return *F;
}

// The literal in the stored form of the field's type.
QVariant LiteralFor(const TField& F, const QVariant& Literal)
{
    if (Literal.typeId() == QMetaType::Bool && F.DataType() == ftBoolean)
        return Literal;
    return F.ToStored(Literal);
}

// A blank literal ('' is a blank field, as Null): = finds the blank fields,
// <> the others, and no order holds against a blank.
QString BlankSQL(const QString& Col, const QString& Op)
{
    if (Op == "=")
        return Col + " IS NULL";
    if (Op == "<>")
        return Col + " IS NOT NULL";
    return "0";
}

bool BlankMatch(bool FieldBlank, const QString& Op)
{
    if (Op == "=")
        return FieldBlank;
    if (Op == "<>")
        return !FieldBlank;
    return false;
}

}  // namespace

std::unique_ptr<TFilterExpr> TFilterExpr::Parse(const QString& Text)
{
    TLexer L{Text};
    if (L.AtEnd())
        return nullptr;
    TExprPtr E = ParseOr(L);
    if (!L.AtEnd())
        L.Fail();
    return E;
}

QString TFilterExpr::ToSQL(const TFieldOf& FieldOf, QVariantList& Binds) const
{
    switch (Kind) {
    case TKind::And:
    case TKind::Or: {
        // One after the other: the values bind in the order of the text.
        const QString Left = Items[0]->ToSQL(FieldOf, Binds);
        const QString Right = Items[1]->ToSQL(FieldOf, Binds);
        return "(" + Left + (Kind == TKind::And ? " AND " : " OR ") + Right + ")";
    }
    case TKind::Not: return "(NOT coalesce(" + Items[0]->ToSQL(FieldOf, Binds) + ", 0))";
    case TKind::Const: return ConstValue ? "1" : "0";
    case TKind::IsNull:
    case TKind::IsNotNull: {
        TField& F = NeedField(FieldOf, FieldName);
        return dbengine::QuoteName(F.FieldName()) + (Kind == TKind::IsNull ? " IS NULL" : " IS NOT NULL");
    }
    case TKind::Compare: {
        TField& F = NeedField(FieldOf, FieldName);
        const QVariant L = LiteralFor(F, Literal);
        if (L.isNull())
            return BlankSQL(dbengine::QuoteName(F.FieldName()), Op);
        Binds << L;
        return "(" + dbengine::QuoteName(F.FieldName()) + " " + Op + " ?)";
    }
    }
    return "1";
}

bool TFilterExpr::Evaluate(const TFieldOf& FieldOf, const TValueOf& ValueOf) const
{
    switch (Kind) {
    case TKind::And: return Items[0]->Evaluate(FieldOf, ValueOf) && Items[1]->Evaluate(FieldOf, ValueOf);
    case TKind::Or: return Items[0]->Evaluate(FieldOf, ValueOf) || Items[1]->Evaluate(FieldOf, ValueOf);
    case TKind::Not: return !Items[0]->Evaluate(FieldOf, ValueOf);
    case TKind::Const: return ConstValue;
    case TKind::IsNull: return ValueOf(NeedField(FieldOf, FieldName)).isNull();
    case TKind::IsNotNull: return !ValueOf(NeedField(FieldOf, FieldName)).isNull();
    case TKind::Compare: {
        TField& F = NeedField(FieldOf, FieldName);
        const QVariant V = ValueOf(F);
        const QVariant L = LiteralFor(F, Literal);
        if (L.isNull())
            return BlankMatch(V.isNull(), Op);
        if (V.isNull())
            return false;
        const int C = dbengine::CompareStored(V, L, false);
        if (Op == "=")
            return C == 0;
        if (Op == "<>")
            return C != 0;
        if (Op == "<")
            return C < 0;
        if (Op == ">")
            return C > 0;
        if (Op == "<=")
            return C <= 0;
        return C >= 0;
    }
    }
    return true;
}
