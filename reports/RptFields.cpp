#include "reports/RptFields.h"

#include "platform/db/DBDataSet.h"

double AmountOf(const TDataSet& DataSet, const QString& FieldName)
{
    const TField& F = DataSet.FieldByName(FieldName);
    return F.IsNull() ? 0.0 : F.AsFloat();
}

QString TextOf(const TDataSet& DataSet, const QString& FieldName)
{
    return DataSet.FieldByName(FieldName).AsString();
}

std::optional<double> MomentOf(const TDataSet& DataSet, const QString& FieldName)
{
    const TField& F = DataSet.FieldByName(FieldName);
    if (F.IsNull())
        return std::nullopt;
    return F.AsDateTime();
}
