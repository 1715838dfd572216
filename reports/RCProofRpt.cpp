#include "reports/RCProofRpt.h"

#include "data/AppData.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBTable.h"
#include "reports/RptCalc.h"
#include "reports/RptFields.h"

#include <QWidget>

TRCProofReportForm::TRCProofReportForm(QWidget* Owner)
    : QObject(Owner), ClaimTable(std::make_unique<TTable>()),
      ClaimDataSource(std::make_unique<TDataSource>(ClaimTable.get()))
{
    setObjectName(QStringLiteral("RCProofReportForm"));
    SetupClaimTable(
        *ClaimTable,
        QStringLiteral("LastName,FirstName,FinalBldIns,FinalCntIns,FinalALEIns,FinalBldMtg,FinalBldOth,"
                       "FinalCntOth,LossAmount,DateTimeLoss,LossAddress1,LossAddress2,LossCity,LossState,"
                       "LossPostalCode,Carrier,CarrierLocation,PolicyNumber,Agent,AgentLocation,"
                       "CoverageAmount,RCV,Holdback,HoldbackCnt,PropertyInvolved")
            .split(QLatin1Char(',')));
    ClaimTable->AddCalcField(QStringLiteral("Address"), ftString, 145);
    for (const char* F : {"TotalHoldback", "ACVLoss", "ACVClaim", "Deductible"})
        ClaimTable->AddCalcField(QLatin1String(F), ftCurrency);
    ClaimTable->OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    ClaimDataSource->Name = QStringLiteral("ClaimDataSource");
}

TRCProofReportForm::~TRCProofReportForm()
{
    ClaimDataSource.reset();
    ClaimTable.reset();
}

void TRCProofReportForm::AfterConstruction()
{
    FormCreate();
}

void TRCProofReportForm::FormCreate()
{ }

void TRCProofReportForm::ClaimTableCalcFields(TDataSet& D)
{
    CalcInsured(D);
    auto A = [&D](const char* Name) { return AmountOf(D, QLatin1String(Name)); };
    const double TotalHoldback = A("Holdback") + A("HoldbackCnt");
    const double ACVLoss = A("LossAmount") - TotalHoldback;
    const double ACVClaim = A("FinalBldIns") + A("FinalCntIns") + A("FinalALEIns") + A("FinalBldMtg")
        + A("FinalBldOth") + A("FinalCntOth") - TotalHoldback;
    D.FieldByName(QStringLiteral("TotalHoldback")).SetAsCurrency(TotalHoldback);
    D.FieldByName(QStringLiteral("ACVLoss")).SetAsCurrency(ACVLoss);
    D.FieldByName(QStringLiteral("ACVClaim")).SetAsCurrency(ACVClaim);
    D.FieldByName(QStringLiteral("Deductible")).SetAsCurrency(ACVLoss - ACVClaim);
    D.FieldByName(QStringLiteral("Address"))
        .SetAsString(LossLocationLine(
            TextOf(D, QStringLiteral("LossAddress1")), TextOf(D, QStringLiteral("LossAddress2")),
            TextOf(D, QStringLiteral("LossCity")), TextOf(D, QStringLiteral("LossState")),
            TextOf(D, QStringLiteral("LossPostalCode"))));
}
