#pragma once

#include "lib/QVIEFile.h"

#include <memory>
#include <vector>

class TDataSet;
class TField;

// The database layer's data sets and fields as the import/export file sees them.
class TAppIEField : public TQVIEDataField
{
public:
  explicit TAppIEField(TField& Field) : FField(Field) {}
  QString FieldName() const override;
  int DataType() const override;
  bool IsNull() const override;
  QString AsString() const override;
  qint32 AsInteger() const override;
  bool AsBoolean() const override;
  double AsFloat() const override;
  QByteArray AsBlob() const override;
  void Clear() override;
  void SetAsString(const QString& Value) override;
  void SetAsInteger(qint32 Value) override;
  void SetAsBoolean(bool Value) override;
  void SetAsFloat(double Value) override;
  void LoadFromBlob(const QByteArray& Value) override;
  void SetValue(const QVariant& Value) override;

private:
  TField& FField;
};

class TAppIEDataSet : public TQVIEDataSet
{
public:
  // DataSet must be open; its fields stay as they are while this lives.
  explicit TAppIEDataSet(TDataSet& DataSet);
  int FieldCount() const override { return static_cast<int>(FFields.size()); }
  TQVIEDataField& Fields(int Index) override { return *FFields.at(static_cast<size_t>(Index)); }
  TQVIEDataField& FieldByName(const QString& Name) override;
  void First() override;
  bool Eof() const override;
  void Next() override;
  void Append() override;
  void Post() override;

private:
  TDataSet& FDataSet;
  std::vector<std::unique_ptr<TAppIEField>> FFields;
  std::unique_ptr<TAppIEField> FNamed;
};
