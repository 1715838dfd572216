#pragma once

#include "platform/ui/DBComboBase.h"

#include <memory>

// A drop-down list on a key field: it lists ListField of the rows of
// ListSource's data set and stores the KeyField value of the row picked.
// A key that no row holds, Null among them, shows no item.
class TDBLookupComboBox : public TDBComboBase {
    Q_OBJECT

public:
    explicit TDBLookupComboBox(QWidget* Parent = nullptr);
    ~TDBLookupComboBox() override;

    TDataSource* ListSource() const;
    void SetListSource(TDataSource* Value);
    QString KeyField() const { return FKeyField; }
    void SetKeyField(const QString& Value);
    QString ListField() const { return FListField; }
    void SetListField(const QString& Value);
    // The key of the item shown; Null when none.
    QVariant KeyValue() const;

    // Reads the list again from ListSource's data set.
    void ReloadList();

protected:
    void DataChange() override;
    void UpdateData() override;
    QString CopyText() const override;

private:
    class TListLink;
    int IndexOfKey(const QVariant& Key) const;

    std::unique_ptr<TListLink> FListLink;
    QString FKeyField;
    QString FListField;
};
