#include "reports/ProofRpt.h"

#include "data/AppData.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBTable.h"
#include "reports/RptCalc.h"
#include "reports/RptFields.h"

#include <QWidget>

TProofReportForm::TProofReportForm(QWidget* Owner)
    : QObject(Owner), ClaimTable(std::make_unique<TTable>()),
      ClaimDataSource(std::make_unique<TDataSource>(ClaimTable.get()))
{
    setObjectName(QStringLiteral("ProofReportForm"));
    SetupClaimTable(
        *ClaimTable,
        QStringLiteral(
            "LastName,FirstName,FinalBldIns,FinalCntIns,FinalALEIns,FinalBldMtg,FinalBldOth,FinalCntOth,"
            "LossAmount,DateTimeLoss,Carrier,CarrierLocation,PolicyNumber,Agent,AgentLocation,CoverageAmount,"
            "DateInception,DateExpiration,ACV,InsuredPerils,LossType,CauseOrigin,Occupancy,InsuredInterest,"
            "OtherParties,Changes,TotalInsurance,Holdback,HoldbackCnt")
            .split(QLatin1Char(',')));
    ClaimTable->AddCalcField(QStringLiteral("Claim"), ftCurrency);
    ClaimTable->OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    ClaimDataSource->Name = QStringLiteral("ClaimDataSource");
}

TProofReportForm::~TProofReportForm()
{
    ClaimDataSource.reset();
    ClaimTable.reset();
}

void TProofReportForm::AfterConstruction()
{
    FormCreate();
}

void TProofReportForm::FormCreate()
{ }

void TProofReportForm::ClaimTableCalcFields(TDataSet& D)
{
    CalcInsured(D);
    auto A = [&D](const char* Name) { return AmountOf(D, QLatin1String(Name)); };
    double Claim = A("FinalBldIns") + A("FinalCntIns") + A("FinalALEIns") + A("FinalBldMtg")
        + A("FinalBldOth") + A("FinalCntOth");
    if (FClaimAsACV)
        Claim = Claim - A("Holdback") - A("HoldbackCnt");
    D.FieldByName(QStringLiteral("Claim")).SetAsCurrency(Claim);
}

void TProofReportForm::SetClaimAsACV(bool Value)
{
    FClaimAsACV = Value;
}
