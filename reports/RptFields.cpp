#include "reports/RptFields.h"

#include "data/AppDataSchema.h"
#include "platform/db/DBDataSet.h"
#include "platform/db/DBError.h"

void AddTableFields(TDataSet& DataSet, const QString& TableName, const QStringList& Names)
{
    const TAppTableDefinition* Def = AppTableDefinition(TableName);
    if (!Def)
        throw EDatabaseError("Table '" + TableName + "' not found");
    for (const QString& Name : Names) {
        const TAppFieldDefinition* Found = nullptr;
        for (const TAppFieldDefinition& F : Def->Fields)
            if (Name.compare(QLatin1String(F.Name), Qt::CaseInsensitive) == 0)
                Found = &F;
        if (!Found)
            throw EDatabaseError("Field '" + Name + "' not found");
        // Memo sizes in the schema are the engine's in-record part, not a limit.
        const bool Sized = Found->Type == ftString;
        DataSet.AddField(QLatin1String(Found->Name), Found->Type, Sized ? Found->Size : 0);
    }
}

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

#include "platform/db/DBDataSource.h"
#include "platform/db/DBTable.h"
#include "reports/RptCalc.h"

void SetupClaimTable(TTable& Table, const QStringList& Names)
{
    Table.Name = QStringLiteral("ClaimTable");
    Table.SetDatabaseName(QStringLiteral("Local"));
    Table.SetTableName(QStringLiteral("Claim"));
    AddTableFields(Table, QStringLiteral("Claim"), Names);
    Table.AddCalcField(QStringLiteral("Insured"), ftString, 100);
}

void SetupActivityTable(TTable& Table, TDataSource& Master)
{
    Table.Name = QStringLiteral("ActivityTable");
    Table.SetDatabaseName(QStringLiteral("Local"));
    Table.SetTableName(QStringLiteral("Activity"));
    Table.SetIndexName(QStringLiteral("ClaimDateTimeIndex"));
    AddTableFields(Table, QStringLiteral("Activity"),
                   {QStringLiteral("ClaimId"), QStringLiteral("ActivityId"),
                    QStringLiteral("ActivityDateTime"), QStringLiteral("ActivityDescription")});
    Table.SetMasterSource(&Master);
    Table.SetMasterFields(QStringLiteral("ClaimId"));
}

void CalcInsured(TDataSet& DataSet)
{
    DataSet.FieldByName(QStringLiteral("Insured"))
        .SetAsString(InsuredName(TextOf(DataSet, QStringLiteral("FirstName")),
                                 TextOf(DataSet, QStringLiteral("LastName"))));
}
