#pragma once

#include "lib/QVIEFile.h"

#include <memory>
#include <vector>

class TDataSet;
class TField;

// An open table or query of the database layer as the import/export file
// walks or appends it. The data set must stay open while this lives.
class TQVDBIEDataSet : public TQVIEDataSet {
public:
    explicit TQVDBIEDataSet(TDataSet& DataSet);
    ~TQVDBIEDataSet() override;

    int FieldCount() const override { return static_cast<int>(FFields.size()); }
    TQVIEDataField& Fields(int Index) override;
    TQVIEDataField& FieldByName(const QString& Name) override;
    void First() override;
    bool Eof() const override;
    void Next() override;
    void Append() override;
    void Post() override;

private:
    class TFieldLink;
    TDataSet& FDataSet;
    std::vector<std::unique_ptr<TFieldLink>> FFields;
};
