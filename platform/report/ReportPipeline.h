#pragma once

#include <QString>
#include <QVariant>

class TDataSource;
class TDataSet;
class TField;

// The report's view of one data set, through a data source. The report
// opens the data set when it starts and, with CloseDataSource, closes it
// when it ends. A detail pipeline names its master pipeline; its data set
// follows the master's current record through its own master link, so the
// report walks it once per master record. After the last record the
// pipeline stays on it: a summary prints the last record's values.
class TppBDEPipeline {
public:
    TppBDEPipeline() = default;
    explicit TppBDEPipeline(TDataSource* Source, const QString& UserName = QString());
    TppBDEPipeline(const TppBDEPipeline&) = delete;
    TppBDEPipeline& operator=(const TppBDEPipeline&) = delete;

    QString Name;
    QString UserName;
    bool CloseDataSource = true;
    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* Value) { FDataSource = Value; }
    TppBDEPipeline* MasterDataPipeline = nullptr;

    TDataSet* DataSet() const;  // nullptr without a data source
    // Raises EDatabaseError ("Field 'X' not found") for an unknown name.
    TField& FieldByName(const QString& FieldName) const;
    QVariant GetFieldValue(const QString& FieldName) const;
    // The field's text as the pack hands it on: "True" or "False" for a
    // Boolean, empty for a Null, else the field's text.
    QString GetFieldAsString(const QString& FieldName) const;

    // --- the report's side
    void Open();  // opens the data set unless it is open; remembers who opened it
    void Close();  // closes it when CloseDataSource and the report opened it
    void First();
    void Next();
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const;
    int RecordNo() const;  // 1-based, 0 when the data set has no record

private:
    TDataSource* FDataSource = nullptr;
    bool FOpenedByReport = false;
};
