#pragma once

#include <QString>
#include <optional>

class TDataSet;

// Values of the current record as the calculations read them.
double AmountOf(const TDataSet& DataSet, const QString& FieldName);  // Null reads as 0
QString TextOf(const TDataSet& DataSet, const QString& FieldName);
std::optional<double> MomentOf(const TDataSet& DataSet, const QString& FieldName);  // Null: none
