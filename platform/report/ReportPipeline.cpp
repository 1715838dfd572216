#include "platform/report/ReportPipeline.h"

#include "platform/db/DBDataSet.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBError.h"

TppBDEPipeline::TppBDEPipeline(TDataSource* Source, const QString& AUserName)
    : UserName(AUserName), FDataSource(Source)
{ }

TDataSet* TppBDEPipeline::DataSet() const
{
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

TField& TppBDEPipeline::FieldByName(const QString& FieldName) const
{
    TDataSet* Set = DataSet();
    if (!Set)
        throw EDatabaseError("Field '" + FieldName + "' not found");
    return Set->FieldByName(FieldName);
}

QVariant TppBDEPipeline::GetFieldValue(const QString& FieldName) const
{
    TField& Field = FieldByName(FieldName);
    if (Field.DataSet() && Field.DataSet()->IsEmpty())
        return QVariant();
    return Field.Value();
}

QString TppBDEPipeline::GetFieldAsString(const QString& FieldName) const
{
    TField& Field = FieldByName(FieldName);
    if (Field.IsNull() || (Field.DataSet() && Field.DataSet()->IsEmpty()))
        return QString();
    if (Field.DataType() == ftBoolean)
        return Field.AsBoolean() ? "True" : "False";
    return Field.AsString();
}

void TppBDEPipeline::Open()
{
    TDataSet* Set = DataSet();
    if (!Set)
        return;
    if (!Set->Active()) {
        Set->Open();
        FOpenedByReport = true;
    }
}

void TppBDEPipeline::Close()
{
    TDataSet* Set = DataSet();
    if (Set && CloseDataSource && FOpenedByReport)
        Set->Close();
    FOpenedByReport = false;
}

void TppBDEPipeline::First()
{
    if (TDataSet* Set = DataSet())
        Set->First();
}

void TppBDEPipeline::Next()
{
    if (TDataSet* Set = DataSet())
        Set->Next();
}

bool TppBDEPipeline::Eof() const
{
    TDataSet* Set = DataSet();
    return !Set || !Set->Active() || Set->Eof();
}

bool TppBDEPipeline::Bof() const
{
    TDataSet* Set = DataSet();
    return !Set || !Set->Active() || Set->Bof();
}

bool TppBDEPipeline::IsEmpty() const
{
    TDataSet* Set = DataSet();
    return !Set || !Set->Active() || Set->IsEmpty();
}

int TppBDEPipeline::RecordNo() const
{
    TDataSet* Set = DataSet();
    return Set && Set->Active() ? Set->RecNo() : 0;
}
