#pragma once

#include "platform/db/DBDataSet.h"

#include <vector>

// One named parameter of a query. Its type is the one last given by an As*
// assignment (or set through DataType); the value is bound, never pasted.
class TParam {
public:
    explicit TParam(const QString& Name) : FName(Name) { }

    QString Name() const { return FName; }
    TFieldType DataType = ftUnknown;

    QVariant Value() const { return FValue; }
    void SetValue(const QVariant& Value);
    bool IsNull() const { return FValue.isNull(); }
    void Clear() { FValue = QVariant(); }
    bool Bound() const { return FBound; }

    QString AsString() const;
    void SetAsString(const QString& Value);
    int AsInteger() const;
    void SetAsInteger(int Value);
    void SetAsSmallInt(int Value);
    double AsFloat() const;
    void SetAsFloat(double Value);
    void SetAsCurrency(double Value);
    bool AsBoolean() const;
    void SetAsBoolean(bool Value);
    TDateTime AsDateTime() const;
    void SetAsDate(TDateTime Value);
    void SetAsTime(TDateTime Value);
    void SetAsDateTime(TDateTime Value);
    void SetAsMemo(const QString& Value);
    void SetAsBlob(const QByteArray& Value);

private:
    QString FName;
    // Sets the type and the value, and marks the parameter bound.
    void Assign(TFieldType Type, const QVariant& Value);
    QVariant FValue;  // stored form: QString, qint64, bool, double, QByteArray
    bool FBound = false;
};

class TParams {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TParam& Items(int Index) { return *FItems.at(static_cast<size_t>(Index)); }
    TParam& operator[](int Index) { return Items(Index); }
    TParam* FindParam(const QString& Name);  // case ignored
    TParam& ParamByName(const QString& Name);  // raises "Parameter 'X' not found"
    void Clear() { FItems.clear(); }
    // Keeps the values of parameters whose names stay.
    void Assign(const QStringList& Names);

private:
    std::vector<std::unique_ptr<TParam>> FItems;
};

// A local-SQL statement. Tables may be named ":DB:Table" (with the double
// quotes); unqualified names refer to DatabaseName when one is set. Open
// reads the whole result at once, so it stays as it was while other
// statements change the tables; result columns keep the declared types of
// their source columns. CAST(x AS DATE) gives the date part of a date-time.
class TQuery : public TDataSet {
public:
    TQuery();
    ~TQuery() override;

    QString DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& Value);  // only while closed

    // The text as lines; changing it through SetSQL or Add closes the query
    // and finds its parameters again.
    const QStringList& SQL() const { return FSQL; }
    void SetSQL(const QStringList& Lines);
    void SetSQL(const QString& Text) { SetSQL(QStringList{Text}); }
    void AddSQL(const QString& Line);
    void ClearSQL();
    QString Text() const { return FSQL.join('\n'); }

    TParams& Params() { return FParams; }
    TParam& ParamByName(const QString& Name) { return FParams.ParamByName(Name); }
    int ParamCount() const { return FParams.Count(); }

    void Prepare() { }
    void UnPrepare() { }
    void ExecSQL();
    int RowsAffected() const { return FRowsAffected; }

    // The statement as handed to the engine (for messages and tests).
    QString TranslatedSQL() const;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    int InternalRecordCount() const override;
    void InternalLoad(int Pos, TRecord& Buffer) override;
    qint64 InternalKey(int Pos) const override;
    int InternalFindKey(qint64 Key) const override;
    void InternalRefresh() override;
    void InternalFilterChanged() override;
    int InternalAfterPost(qint64 Key, bool Inserting) override;
    void CheckCanModify() const override;

public:
    bool CanModify() const override { return false; }

private:
    void ParseParams();
    void Execute(bool WantRows);
    void ApplyFilter();

    QString FDatabaseName;
    QStringList FSQL;
    TParams FParams;
    int FRowsAffected = -1;
    std::vector<std::vector<QVariant>> FRows;  // stored form, one per result column read
    std::vector<int> FColumnSlot;  // per result column: its place in a row, or -1 when not read
    std::vector<int> FVisible;  // rows passing the filter
    std::vector<int> FFieldColumn;  // per buffer slot: place in a row or -1
};
