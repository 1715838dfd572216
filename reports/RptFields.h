#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class TDataSet;

// Declares persistent fields Names of a data set over TableName with the
// types and sizes of the program's schema.
void AddTableFields(TDataSet& DataSet, const QString& TableName, const QStringList& Names);

// Values of the current record as the calculations read them.
double AmountOf(const TDataSet& DataSet, const QString& FieldName);  // Null reads as 0
QString TextOf(const TDataSet& DataSet, const QString& FieldName);
std::optional<double> MomentOf(const TDataSet& DataSet, const QString& FieldName);  // Null: none

class TDataSource;
class TTable;

// The claim table of a claim report: table "Claim" of "Local" (the working
// copy holds only the open claim), with the fields Names, then "Insured".
void SetupClaimTable(TTable& Table, const QStringList& Names);
// The activities of the claim in date and time order, hanging on Master.
void SetupActivityTable(TTable& Table, TDataSource& Master);
// "Insured" of the current record from its "FirstName" and "LastName".
void CalcInsured(TDataSet& DataSet);
