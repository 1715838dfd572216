#include "reports/ReserveRpt.h"

#include "data/AppData.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBTable.h"
#include "reports/RptCalc.h"
#include "reports/RptFields.h"

#include <QWidget>

TReserveReportForm::TReserveReportForm(QWidget* Owner)
    : QObject(Owner), ClaimTable(std::make_unique<TTable>()),
      ClaimDataSource(std::make_unique<TDataSource>(ClaimTable.get()))
{
    setObjectName(QStringLiteral("ReserveReportForm"));
    SetupClaimTable(
        *ClaimTable,
        QStringLiteral(
            "ClaimId,ClaimNumber,FileNumber,DeskCode,FirstName,LastName,DateTimeReserve,DateTimeAssigned,"
            "DateTimeContacted,DateTimeInspected,DateTimeAnticipated,BuildingReserve,ContentsReserve,"
            "ALEReserve,PAInvolved,ReserveComments,Adjuster,AdjusterCode")
            .split(QLatin1Char(',')));
    ClaimTable->OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    ClaimDataSource->Name = QStringLiteral("ClaimDataSource");
}

TReserveReportForm::~TReserveReportForm()
{
    ClaimDataSource.reset();
    ClaimTable.reset();
}

void TReserveReportForm::AfterConstruction()
{
    FormCreate();
}

void TReserveReportForm::FormCreate()
{
    Letterhead = AppDataModule->GetReportHeader();
}

void TReserveReportForm::ClaimTableCalcFields(TDataSet& D)
{
    CalcInsured(D);
}
