#include "reports/AptRpt.h"

#include "platform/db/DBDataSource.h"
#include "platform/db/DBQuery.h"
#include "reports/RptCalc.h"
#include "reports/RptFields.h"

#include <QWidget>

TAptReportForm::TAptReportForm(QWidget* Owner)
    : QObject(Owner), ClaimQuery(std::make_unique<TQuery>()),
      ClaimDataSource(std::make_unique<TDataSource>(ClaimQuery.get()))
{
    setObjectName(QStringLiteral("AptReportForm"));
    ClaimQuery->Name = QStringLiteral("ClaimQuery");
    ClaimQuery->SetDatabaseName(QStringLiteral("Shared"));
    ClaimQuery->SetSQL(QStringList{QStringLiteral("SELECT * "), QStringLiteral("FROM Claim ")});
    AddTableFields(*ClaimQuery, QStringLiteral("Claim"),
                   {QStringLiteral("ClaimNumber"), QStringLiteral("FileNumber"), QStringLiteral("LastName"),
                    QStringLiteral("FirstName"), QStringLiteral("LossState"),
                    QStringLiteral("DateTimeAppointment"), QStringLiteral("LossAddress1"),
                    QStringLiteral("LossAddress2"), QStringLiteral("LossCity"),
                    QStringLiteral("LossPostalCode")});
    ClaimQuery->AddCalcField(QStringLiteral("Insured"), ftString, 100);
    ClaimQuery->AddCalcField(QStringLiteral("DateAppointment"), ftDate);
    ClaimQuery->AddCalcField(QStringLiteral("Address"), ftString, 255);
    ClaimQuery->OnCalcFields = [this](TDataSet& D) { ClaimQueryCalcFields(D); };
    ClaimDataSource->Name = QStringLiteral("ClaimDataSource");
}

TAptReportForm::~TAptReportForm()
{
    ClaimDataSource.reset();
    ClaimQuery.reset();
}

void TAptReportForm::SetAppointmentRange(bool AllCurrent, TDateTime Start, TDateTime End)
{
    // Fixed lines; the period goes in through the bound parameters only.
    ClaimQuery->ClearSQL();
    ClaimQuery->AddSQL(QStringLiteral("SELECT *"));
    ClaimQuery->AddSQL(QStringLiteral("FROM Claim"));
    ClaimQuery->AddSQL(QStringLiteral("WHERE"));
    ClaimQuery->AddSQL(QStringLiteral("DateTimeAppointment >= :StartDate"));
    if (!AllCurrent)
        ClaimQuery->AddSQL(QStringLiteral("AND DateTimeAppointment < :EndDate"));
    ClaimQuery->AddSQL(QStringLiteral("ORDER BY DateTimeAppointment"));
    ClaimQuery->ParamByName(QStringLiteral("StartDate")).SetAsDate(Start);
    if (!AllCurrent)
        ClaimQuery->ParamByName(QStringLiteral("EndDate")).SetAsDate(End);
}

void TAptReportForm::ClaimQueryCalcFields(TDataSet& D)
{
    CalcInsured(D);
    TField& Day = D.FieldByName(QStringLiteral("DateAppointment"));
    if (const auto At = MomentOf(D, QStringLiteral("DateTimeAppointment")))
        Day.SetAsDateTime(static_cast<double>(DayNumber(*At)));
    else
        Day.Clear();
    D.FieldByName(QStringLiteral("Address"))
        .SetAsString(AppointmentAddress(
            TextOf(D, QStringLiteral("LossAddress1")), TextOf(D, QStringLiteral("LossAddress2")),
            TextOf(D, QStringLiteral("LossCity")), TextOf(D, QStringLiteral("LossState")),
            TextOf(D, QStringLiteral("LossPostalCode"))));
}
