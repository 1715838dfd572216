#include "lib/QVDBIEDataSet.h"

#include "platform/db/DBDataSet.h"

namespace {

bool IsDateType(TFieldType Type)
{
    return Type == ftDate || Type == ftTime || Type == ftDateTime;
}

}  // namespace

class TQVDBIEDataSet::TFieldLink : public TQVIEDataField {
public:
    explicit TFieldLink(TField& Field) : F(Field) { }
    QString FieldName() const override { return F.FieldName(); }
    int DataType() const override { return static_cast<int>(F.DataType()); }
    bool IsNull() const override { return F.IsNull(); }
    QString AsString() const override { return F.AsString(); }
    qint32 AsInteger() const override { return F.AsInteger(); }
    bool AsBoolean() const override { return F.AsBoolean(); }
    // Dates travel as the class library's day numbers.
    double AsFloat() const override { return IsDateType(F.DataType()) ? F.AsDateTime() : F.AsFloat(); }
    QByteArray AsBlob() const override { return F.AsBytes(); }
    void Clear() override { F.Clear(); }
    void SetAsString(const QString& Value) override { F.SetAsString(Value); }
    void SetAsInteger(qint32 Value) override { F.SetAsInteger(Value); }
    void SetAsBoolean(bool Value) override { F.SetAsBoolean(Value); }
    void SetAsFloat(double Value) override
    {
        if (IsDateType(F.DataType()))
            F.SetAsDateTime(Value);
        else
            F.SetAsFloat(Value);
    }
    void LoadFromBlob(const QByteArray& Value) override { F.SetAsBytes(Value); }
    void SetValue(const QVariant& Value) override { F.SetValue(Value); }

    TField& F;
};

TQVDBIEDataSet::TQVDBIEDataSet(TDataSet& DataSet) : FDataSet(DataSet)
{
    for (int I = 0; I < DataSet.FieldCount(); ++I)
        FFields.push_back(std::make_unique<TFieldLink>(DataSet.Fields(I)));
}

TQVDBIEDataSet::~TQVDBIEDataSet() = default;

TQVIEDataField& TQVDBIEDataSet::Fields(int Index)
{
    return *FFields.at(static_cast<size_t>(Index));
}

TQVIEDataField& TQVDBIEDataSet::FieldByName(const QString& Name)
{
    TField& Field = FDataSet.FieldByName(Name);  // raises "Field 'X' not found"
    return *FFields.at(static_cast<size_t>(Field.Index()));
}

void TQVDBIEDataSet::First()
{
    FDataSet.First();
}

bool TQVDBIEDataSet::Eof() const
{
    return FDataSet.Eof();
}

void TQVDBIEDataSet::Next()
{
    FDataSet.Next();
}

void TQVDBIEDataSet::Append()
{
    FDataSet.Append();
}

void TQVDBIEDataSet::Post()
{
    FDataSet.Post();
}
