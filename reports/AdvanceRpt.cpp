#include "reports/AdvanceRpt.h"

#include "data/AppData.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBTable.h"
#include "reports/RptCalc.h"
#include "reports/RptFields.h"

#include <QWidget>

TAdvanceReportForm::TAdvanceReportForm(QWidget* Owner)
    : QObject(Owner), ClaimTable(std::make_unique<TTable>()),
      ClaimDataSource(std::make_unique<TDataSource>(ClaimTable.get()))
{
    setObjectName(QStringLiteral("AdvanceReportForm"));
    SetupClaimTable(
        *ClaimTable,
        QStringLiteral("ClaimId,ClaimNumber,FileNumber,AdjusterCode,Adjuster,LastName,FirstName,Mortgagee,"
                       "DeskCode,DateTimeAdvance,AdvanceComments,AdvanceBldIns,AdvanceCntIns,AdvanceALEIns,"
                       "AdvanceBldMtg,AdvanceBldOth,AdvanceCntOth,OtherPayee")
            .split(QLatin1Char(',')));
    for (const char* F : {"AdvanceIns", "AdvanceOth", "AdvanceMtg"})
        ClaimTable->AddCalcField(QLatin1String(F), ftCurrency);
    ClaimTable->OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    ClaimDataSource->Name = QStringLiteral("ClaimDataSource");
}

TAdvanceReportForm::~TAdvanceReportForm()
{
    ClaimDataSource.reset();
    ClaimTable.reset();
}

void TAdvanceReportForm::AfterConstruction()
{
    FormCreate();
}

void TAdvanceReportForm::FormCreate()
{
    Letterhead = AppDataModule->GetReportHeader();
}

void TAdvanceReportForm::ClaimTableCalcFields(TDataSet& D)
{
    CalcInsured(D);
    auto A = [&D](const char* Name) { return AmountOf(D, QLatin1String(Name)); };
    D.FieldByName(QStringLiteral("AdvanceIns"))
        .SetAsCurrency(A("AdvanceBldIns") + A("AdvanceCntIns") + A("AdvanceALEIns"));
    D.FieldByName(QStringLiteral("AdvanceOth")).SetAsCurrency(A("AdvanceBldOth") + A("AdvanceCntOth"));
    D.FieldByName(QStringLiteral("AdvanceMtg")).SetAsCurrency(A("AdvanceBldMtg"));
}
