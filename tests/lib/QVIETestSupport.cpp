#include "QVIETestSupport.h"

TQVIETestTable::TQVIETestTable(std::vector<TColumn> Columns) : FColumns(std::move(Columns))
{
    for (int I = 0; I < static_cast<int>(FColumns.size()); ++I)
        FFields.emplace_back(*this, I);
}

QVariant TQVIETestTable::Value(int Row, const QString& Name) const
{
    for (size_t I = 0; I < FColumns.size(); ++I) {
        if (FColumns[I].Name == Name)
            return Rows.at(static_cast<size_t>(Row))[I];
    }
    throw Exception(QStringLiteral("Field '%1' not found").arg(Name));
}

TQVIEDataField& TQVIETestTable::FieldByName(const QString& Name)
{
    for (size_t I = 0; I < FColumns.size(); ++I) {
        if (FColumns[I].Name.compare(Name, Qt::CaseInsensitive) == 0)
            return FFields[I];
    }
    throw Exception(QStringLiteral("Field '%1' not found").arg(Name));
}

void TQVIETestTable::Append()
{
    FNew.clear();
    for (const TColumn& Column : FColumns)
        FNew.push_back(Column.Initial);
    FAppending = true;
}

void TQVIETestTable::Post()
{
    if (FAppending) {
        Rows.push_back(FNew);
        FRow = static_cast<int>(Rows.size()) - 1;
        FAppending = false;
    }
}

std::vector<QVariant>& TQVIETestTable::Current()
{
    return FAppending ? FNew : Rows.at(static_cast<size_t>(FRow));
}

const std::vector<QVariant>& TQVIETestTable::Current() const
{
    return FAppending ? FNew : Rows.at(static_cast<size_t>(FRow));
}
