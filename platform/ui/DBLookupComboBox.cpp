#include "platform/ui/DBLookupComboBox.h"

#include "platform/db/DBDataSet.h"
#include "platform/db/DBField.h"
#include "platform/ui/DBRecordReader.h"

// Follows the list's data set: a change of its rows reads the list again.
class TDBLookupComboBox::TListLink : public TDataLink {
public:
    explicit TListLink(TDBLookupComboBox& Owner) : FOwner(Owner) { }

protected:
    void ActiveChanged() override { FOwner.ReloadList(); }
    void DataSetChanged() override { FOwner.ReloadList(); }
    void DataSetScrolled(int) override { }
    void LayoutChanged() override { FOwner.ReloadList(); }

private:
    TDBLookupComboBox& FOwner;
};

namespace {

bool SameKey(const QVariant& A, const QVariant& B)
{
    if (A.isNull() || B.isNull())
        return false;
    return A.toString() == B.toString();
}

}  // namespace

TDBLookupComboBox::TDBLookupComboBox(QWidget* Parent)
    : TDBComboBase(Parent), FListLink(std::make_unique<TListLink>(*this))
{
    setEditable(false);
}

TDBLookupComboBox::~TDBLookupComboBox()
{
    FListLink->SetDataSource(nullptr);
}

TDataSource* TDBLookupComboBox::ListSource() const
{
    return FListLink->DataSource();
}

void TDBLookupComboBox::SetListSource(TDataSource* Value)
{
    FListLink->SetDataSource(Value);
    ReloadList();
}

void TDBLookupComboBox::SetKeyField(const QString& Value)
{
    FKeyField = Value;
    ReloadList();
}

void TDBLookupComboBox::SetListField(const QString& Value)
{
    FListField = Value;
    ReloadList();
}

void TDBLookupComboBox::ReloadList()
{
    FLoading = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } Done{FLoading};
    clear();
    TDataSet* List = FListLink->DataSet();
    if (List && List->Active() && !FKeyField.isEmpty()) {
        TField* Key = List->FindField(FKeyField);
        TField* Shown = List->FindField(FListField.isEmpty() ? FKeyField : FListField);
        if (Key && Shown) {
            try {
                TDataSetRows::Visit(*List, 0, TDataSetRows::Count(*List),
                                    [&](int) { addItem(Shown->DisplayText(), Key->Value()); });
            } catch (...) {
                // The list stays as far as it was read; the key shows what it can.
            }
        }
    }
    FLoading = false;
    DataChange();
}

int TDBLookupComboBox::IndexOfKey(const QVariant& Key) const
{
    for (int I = 0; I < count(); ++I)
        if (SameKey(itemData(I), Key))
            return I;
    return -1;
}

QVariant TDBLookupComboBox::KeyValue() const
{
    return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
}

void TDBLookupComboBox::DataChange()
{
    TField* F = Field();
    FLoading = true;
    setCurrentIndex(F ? IndexOfKey(F->Value()) : -1);
    FLoading = false;
}

void TDBLookupComboBox::UpdateData()
{
    if (TField* F = Field()) {
        const QVariant Key = KeyValue();
        if (Key.isNull())
            F->Clear();
        else
            F->SetValue(Key);
    }
}

QString TDBLookupComboBox::CopyText() const
{
    TField* F = Field();
    const int I = F ? IndexOfKey(F->Value()) : -1;
    return I >= 0 ? itemText(I) : QString();
}
