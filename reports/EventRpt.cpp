#include "reports/EventRpt.h"

#include "platform/db/DBDataSource.h"
#include "platform/db/DBQuery.h"
#include "reports/RptFields.h"

#include <QWidget>

TEventReportForm::TEventReportForm(QWidget* Owner)
    : QObject(Owner), ClaimQuery(std::make_unique<TQuery>()),
      ClaimDataSource(std::make_unique<TDataSource>(ClaimQuery.get()))
{
    setObjectName(QStringLiteral("EventReportForm"));
    ClaimQuery->Name = QStringLiteral("ClaimQuery");
    ClaimQuery->SetDatabaseName(QStringLiteral("Shared"));
    ClaimQuery->SetSQL(QStringList{QStringLiteral("SELECT * "), QStringLiteral("FROM Claim "),
                                   QStringLiteral("WHERE CAST(DateTimeInspected AS DATE) = :Date")});
    ClaimQuery->ParamByName(QStringLiteral("Date")).DataType = ftDate;
    AddTableFields(*ClaimQuery, QStringLiteral("Claim"),
                   {QStringLiteral("ClaimNumber"), QStringLiteral("FileNumber"),
                    QStringLiteral("AdjusterCode"), QStringLiteral("Adjuster"), QStringLiteral("LastName"),
                    QStringLiteral("FirstName"), QStringLiteral("DateTimeInspected"),
                    QStringLiteral("InitialReserve")});
    ClaimQuery->AddCalcField(QStringLiteral("Insured"), ftString, 100);
    ClaimQuery->OnCalcFields = [this](TDataSet& D) { ClaimQueryCalcFields(D); };
    ClaimDataSource->Name = QStringLiteral("ClaimDataSource");
}

TEventReportForm::~TEventReportForm()
{
    ClaimDataSource.reset();
    ClaimQuery.reset();
}

void TEventReportForm::ClaimQueryCalcFields(TDataSet& D)
{
    CalcInsured(D);
}
