#include "reports/StatusRpt.h"

#include "data/AppData.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBTable.h"
#include "reports/RptCalc.h"
#include "reports/RptFields.h"

#include <QWidget>

TStatusReportForm::TStatusReportForm(QWidget* Owner)
    : QObject(Owner), ClaimTable(std::make_unique<TTable>()),
      ClaimDataSource(std::make_unique<TDataSource>(ClaimTable.get())),
      ActivityTable(std::make_unique<TTable>()),
      ActivityDataSource(std::make_unique<TDataSource>(ActivityTable.get()))
{
    setObjectName(QStringLiteral("StatusReportForm"));
    SetupClaimTable(
        *ClaimTable,
        QStringLiteral(
            "ClaimId,ClaimNumber,FileNumber,DeskCode,FirstName,LastName,DateTimeStatus,DateTimeAssigned,"
            "DateTimeLastStatus,DateTimeAnticipated,BuildingRevised,BuildingReserve,ContentsRevised,"
            "ContentsReserve,ALERevised,ALEReserve,PAInvolved,StatusComments,Adjuster,AdjusterCode")
            .split(QLatin1Char(',')));
    ClaimTable->OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    ClaimDataSource->Name = QStringLiteral("ClaimDataSource");
    SetupActivityTable(*ActivityTable, *ClaimDataSource);
    ActivityDataSource->Name = QStringLiteral("ActivityDataSource");
}

TStatusReportForm::~TStatusReportForm()
{
    // The detail goes before the master it hangs on.
    ActivityDataSource.reset();
    ActivityTable.reset();
    ClaimDataSource.reset();
    ClaimTable.reset();
}

void TStatusReportForm::AfterConstruction()
{
    FormCreate();
}

void TStatusReportForm::FormCreate()
{
    Letterhead = AppDataModule->GetReportHeader();
}

void TStatusReportForm::ClaimTableCalcFields(TDataSet& D)
{
    CalcInsured(D);
}
