#include "reports/ProgressRpt.h"

#include "platform/db/DBDataSource.h"
#include "platform/db/DBQuery.h"
#include "platform/sys/Clock.h"
#include "reports/RptCalc.h"
#include "reports/RptFields.h"

#include <QWidget>
#include <algorithm>
#include <limits>

TProgressReportForm::TProgressReportForm(QWidget* Owner)
    : QObject(Owner), ClaimQuery(std::make_unique<TQuery>()),
      ClaimDataSource(std::make_unique<TDataSource>(ClaimQuery.get())),
      ClaimSummaryQuery(std::make_unique<TQuery>()),
      ClaimSummaryDataSource(std::make_unique<TDataSource>(ClaimSummaryQuery.get()))
{
    setObjectName(QStringLiteral("ProgressReportForm"));
    ClaimQuery->Name = QStringLiteral("ClaimQuery");
    ClaimQuery->SetDatabaseName(QStringLiteral("Shared"));
    ClaimQuery->SetSQL(
        QStringList{QStringLiteral("SELECT Claim.*, :Date - CAST(DateTimeAssigned AS DATE) AS Age"),
                    QStringLiteral("FROM Claim "), QStringLiteral("WHERE DateClosed IS NULL"),
                    QStringLiteral("ORDER BY Age DESC")});
    ClaimQuery->ParamByName(QStringLiteral("Date")).DataType = ftDate;
    AddTableFields(*ClaimQuery, QStringLiteral("Claim"),
                   {QStringLiteral("DateTimeAssigned"), QStringLiteral("ClaimNumber"),
                    QStringLiteral("FileNumber"), QStringLiteral("AdjusterCode"), QStringLiteral("Adjuster"),
                    QStringLiteral("LastName"), QStringLiteral("FirstName"),
                    QStringLiteral("DateTimeInspected"), QStringLiteral("DateTimeContacted"),
                    QStringLiteral("DateTimeAppointment"), QStringLiteral("DateTimeStatus")});
    ClaimQuery->AddField(QStringLiteral("Age"), ftFloat);
    ClaimQuery->AddCalcField(QStringLiteral("DaysTillStatus"), ftInteger);
    ClaimQuery->AddCalcField(QStringLiteral("Insured"), ftString, 100);
    ClaimQuery->OnCalcFields = [this](TDataSet& D) { ClaimQueryCalcFields(D); };
    ClaimDataSource->Name = QStringLiteral("ClaimDataSource");

    ClaimSummaryQuery->Name = QStringLiteral("ClaimSummaryQuery");
    ClaimSummaryQuery->SetDatabaseName(QStringLiteral("Shared"));
    ClaimSummaryQuery->SetSQL(
        QStringList{QStringLiteral("SELECT COUNT(*) AS CountOpen, "),
                    QStringLiteral("  COUNT(*) - COUNT(DateTimeInspected) AS CountUninspected,"),
                    QStringLiteral("  COUNT(*) - COUNT(DateTimeContacted) AS CountUncontacted"),
                    QStringLiteral("FROM Claim "), QStringLiteral("WHERE DateClosed IS NULL")});
    ClaimSummaryDataSource->Name = QStringLiteral("ClaimSummaryDataSource");
}

TProgressReportForm::~TProgressReportForm()
{
    ClaimSummaryDataSource.reset();
    ClaimSummaryQuery.reset();
    ClaimDataSource.reset();
    ClaimQuery.reset();
}

void TProgressReportForm::AfterConstruction()
{
    FormCreate();
}

void TProgressReportForm::FormCreate()
{
    ClaimQuery->ParamByName(QStringLiteral("Date")).SetAsDate(TClock::Instance().DateValue());
}

void TProgressReportForm::ClaimQueryCalcFields(TDataSet& D)
{
    CalcInsured(D);
    const std::optional<qint64> Days = DaysTillStatus(
        MomentOf(D, QStringLiteral("DateTimeAssigned")), MomentOf(D, QStringLiteral("DateTimeStatus")),
        ClaimQuery->ParamByName(QStringLiteral("Date")).AsDateTime());
    TField& F = D.FieldByName(QStringLiteral("DaysTillStatus"));
    if (Days)
        F.SetAsInteger(static_cast<int>(std::min<qint64>(*Days, std::numeric_limits<int>::max())));
    else
        F.Clear();
}
