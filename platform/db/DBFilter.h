#pragma once

// A parsed Filter text, used by tables (as SQL) and queries (evaluated on
// the rows they hold).

#include "platform/db/DBTypes.h"

#include <functional>
#include <memory>
#include <vector>

class TField;

class TFilterExpr {
public:
    enum class TKind { And, Or, Not, Compare, IsNull, IsNotNull, Const };

    // Raises EDatabaseError for a text that is no filter.
    static std::unique_ptr<TFilterExpr> Parse(const QString& Text);

    // FieldOf finds the data set's field for a name (nullptr: "Field 'X' not found").
    using TFieldOf = std::function<TField*(const QString&)>;
    // SQL condition over the columns of the fields; values appended to Binds.
    QString ToSQL(const TFieldOf& FieldOf, QVariantList& Binds) const;
    // Value is the stored value of a field of the record at hand.
    using TValueOf = std::function<QVariant(TField&)>;
    bool Evaluate(const TFieldOf& FieldOf, const TValueOf& ValueOf) const;

    TKind Kind = TKind::Const;
    QString Op;  // =, <>, <, >, <=, >=
    QString FieldName;
    QVariant Literal;  // number, text or bool as written
    bool ConstValue = true;
    std::vector<std::unique_ptr<TFilterExpr>> Items;
};
