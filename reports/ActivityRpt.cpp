#include "reports/ActivityRpt.h"

#include "data/AppData.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBTable.h"
#include "reports/RptCalc.h"
#include "reports/RptFields.h"

#include <QWidget>

namespace {

const QStringList PayeeColumns{QStringLiteral("BldIns"), QStringLiteral("CntIns"), QStringLiteral("ALEIns"),
                               QStringLiteral("BldMtg"), QStringLiteral("BldOth"), QStringLiteral("CntOth")};

TPayeeAmounts Amounts(const TDataSet& D, const QString& Prefix)
{
    auto A = [&](int I) { return AmountOf(D, Prefix + PayeeColumns[I]); };
    return {A(0), A(1), A(2), A(3), A(4), A(5)};
}

}  // namespace

TActivityReportForm::TActivityReportForm(QWidget* Owner)
    : QObject(Owner), ClaimTable(std::make_unique<TTable>()),
      ClaimDataSource(std::make_unique<TDataSource>(ClaimTable.get())),
      ActivityTable(std::make_unique<TTable>()),
      ActivityDataSource(std::make_unique<TDataSource>(ActivityTable.get()))
{
    setObjectName(QStringLiteral("ActivityReportForm"));
    QStringList Names{QStringLiteral("ClaimId"),
                      QStringLiteral("ClaimNumber"),
                      QStringLiteral("FileNumber"),
                      QStringLiteral("AdjusterCode"),
                      QStringLiteral("Adjuster"),
                      QStringLiteral("LastName"),
                      QStringLiteral("FirstName"),
                      QStringLiteral("Salvage"),
                      QStringLiteral("SalvageDescription"),
                      QStringLiteral("Subrogation"),
                      QStringLiteral("SubrogationDescription"),
                      QStringLiteral("Mortgagee"),
                      QStringLiteral("MortgageeVerified")};
    for (const QString& C : PayeeColumns)
        Names << QStringLiteral("Final") + C;
    for (const QString& C : PayeeColumns)
        Names << QStringLiteral("Advance") + C;
    Names << QStringList{QStringLiteral("OtherPayee"),        QStringLiteral("Holdback"),
                         QStringLiteral("HoldbackCnt"),       QStringLiteral("SubroName"),
                         QStringLiteral("SubroWorkPhone"),    QStringLiteral("SubroHomePhone"),
                         QStringLiteral("SubroAddress"),      QStringLiteral("SubroCause"),
                         QStringLiteral("SubroCarrier"),      QStringLiteral("SubroPolicyNumber"),
                         QStringLiteral("SubroCarrierPhone"), QStringLiteral("SubroCarrierAddress")};
    SetupClaimTable(*ClaimTable, Names);
    for (const char* F :
         {"DifBldIns", "DifCntIns", "DifALEIns", "DifIns", "DifBldMtg", "DifMtg", "DifBldOth", "DifCntOth",
          "DifOth", "SupBldIns", "SupBldMtg", "SupBldOth", "SupCntIns", "SupCntOth"})
        ClaimTable->AddCalcField(QLatin1String(F), ftCurrency);
    ClaimTable->AddCalcField(QStringLiteral("SubroCauseContractor"), ftBoolean);
    ClaimTable->AddCalcField(QStringLiteral("SubroCauseProduct"), ftBoolean);
    ClaimTable->OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    ClaimDataSource->Name = QStringLiteral("ClaimDataSource");
    SetupActivityTable(*ActivityTable, *ClaimDataSource);
    ActivityDataSource->Name = QStringLiteral("ActivityDataSource");
}

TActivityReportForm::~TActivityReportForm()
{
    // The detail goes before the master it hangs on.
    ActivityDataSource.reset();
    ActivityTable.reset();
    ClaimDataSource.reset();
    ClaimTable.reset();
}

void TActivityReportForm::AfterConstruction()
{
    FormCreate();
}

void TActivityReportForm::FormCreate()
{
    Letterhead = AppDataModule->GetReportHeader();
}

void TActivityReportForm::ClaimTableCalcFields(TDataSet& D)
{
    CalcInsured(D);
    const TSuggestedPayments P = SuggestPayments(
        Amounts(D, QStringLiteral("Final")), Amounts(D, QStringLiteral("Advance")),
        AmountOf(D, QStringLiteral("Holdback")), AmountOf(D, QStringLiteral("HoldbackCnt")));
    auto Set = [&D](const char* Name, double V) { D.FieldByName(QLatin1String(Name)).SetAsCurrency(V); };
    Set("DifBldIns", P.DifBldIns);
    Set("DifCntIns", P.DifCntIns);
    Set("DifALEIns", P.DifALEIns);
    Set("DifIns", P.DifIns);
    Set("DifBldMtg", P.DifBldMtg);
    Set("DifMtg", P.DifMtg);
    Set("DifBldOth", P.DifBldOth);
    Set("DifCntOth", P.DifCntOth);
    Set("DifOth", P.DifOth);
    Set("SupBldIns", P.SupBldIns);
    Set("SupBldMtg", P.SupBldMtg);
    Set("SupBldOth", P.SupBldOth);
    Set("SupCntIns", P.SupCntIns);
    Set("SupCntOth", P.SupCntOth);
    const double Cause = AmountOf(D, QStringLiteral("SubroCause"));
    D.FieldByName(QStringLiteral("SubroCauseContractor")).SetAsBoolean(Cause == 0);
    D.FieldByName(QStringLiteral("SubroCauseProduct")).SetAsBoolean(Cause == 1);
}
