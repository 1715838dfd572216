#include "data/AppDataIEAdapter.h"

#include "platform/db/DBDataSet.h"

QString TAppIEField::FieldName() const { return FField.FieldName(); }
int TAppIEField::DataType() const { return static_cast<int>(FField.DataType()); }
bool TAppIEField::IsNull() const { return FField.IsNull(); }
QString TAppIEField::AsString() const { return FField.AsString(); }
qint32 TAppIEField::AsInteger() const { return FField.AsInteger(); }
bool TAppIEField::AsBoolean() const { return FField.AsBoolean(); }
double TAppIEField::AsFloat() const { return FField.AsFloat(); }
QByteArray TAppIEField::AsBlob() const { return FField.AsBytes(); }
void TAppIEField::Clear() { FField.Clear(); }
void TAppIEField::SetAsString(const QString& Value) { FField.SetAsString(Value); }
void TAppIEField::SetAsInteger(qint32 Value) { FField.SetAsInteger(Value); }
void TAppIEField::SetAsBoolean(bool Value) { FField.SetAsBoolean(Value); }
void TAppIEField::SetAsFloat(double Value) { FField.SetAsFloat(Value); }
void TAppIEField::LoadFromBlob(const QByteArray& Value) { FField.SetAsBytes(Value); }
void TAppIEField::SetValue(const QVariant& Value) { FField.SetValue(Value); }

TAppIEDataSet::TAppIEDataSet(TDataSet& DataSet) : FDataSet(DataSet)
{
  for (int I = 0; I < DataSet.FieldCount(); ++I)
    FFields.push_back(std::make_unique<TAppIEField>(DataSet.Fields(I)));
}

TQVIEDataField& TAppIEDataSet::FieldByName(const QString& Name)
{
  TField& F = FDataSet.FieldByName(Name);
  for (auto& Field : FFields)
    if (Field->FieldName().compare(F.FieldName(), Qt::CaseInsensitive) == 0)
      return *Field;
  FNamed = std::make_unique<TAppIEField>(F);
  return *FNamed;
}

void TAppIEDataSet::First() { FDataSet.First(); }
bool TAppIEDataSet::Eof() const { return FDataSet.Eof(); }
void TAppIEDataSet::Next() { FDataSet.Next(); }
void TAppIEDataSet::Append() { FDataSet.Append(); }
void TAppIEDataSet::Post() { FDataSet.Post(); }
