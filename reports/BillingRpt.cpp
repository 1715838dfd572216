#include "reports/BillingRpt.h"

#include "reports/RptCalc.h"
#include "reports/RptFields.h"
#include "reports/RptLayout.h"

TBillingReportForm::TBillingReportForm(QWidget* Owner) : TReportForm(Owner)
{
    Claim.DeclareFields({QStringLiteral("ClaimId"),          QStringLiteral("ClaimNumber"),
                         QStringLiteral("FileNumber"),       QStringLiteral("AdjusterCode"),
                         QStringLiteral("Adjuster"),         QStringLiteral("LastName"),
                         QStringLiteral("FirstName"),        QStringLiteral("LossAmount"),
                         QStringLiteral("CompanyBilling"),   QStringLiteral("AdjusterBilling"),
                         QStringLiteral("PhotoBilling"),     QStringLiteral("Photos"),
                         QStringLiteral("MileageBilling"),   QStringLiteral("Mileage"),
                         QStringLiteral("MileageDeduction"), QStringLiteral("MileageRate"),
                         QStringLiteral("MiscBilling"),      QStringLiteral("MiscDescription"),
                         QStringLiteral("BillingName"),      QStringLiteral("BillingAddress1"),
                         QStringLiteral("BillingAddress2"),  QStringLiteral("BillingCity"),
                         QStringLiteral("BillingState"),     QStringLiteral("BillingPostalCode"),
                         QStringLiteral("BillingTaxId")});
    ClaimTable.AddCalcField(QStringLiteral("TotalBilling"), ftCurrency);
    ClaimTable.AddCalcField(QStringLiteral("BillingAddress"), ftString, 512);
    ClaimTable.OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    BillingReport.DataPipeline = &Claim.ClaimPipeline;
    PrepareReport(BillingReport);
    TppBDEPipeline& P = Claim.ClaimPipeline;
    const TMicrons Width = PrintableWidth(BillingReport);

    TppBand& H = BillingReport.Header();
    H.Height = MM(23.8);
    ppLabel1 = &AddCentredLabel(H, QStringLiteral("ppLabel1"), QLatin1String(DefaultLetterhead), 0);
    AddCentredLabel(H, QStringLiteral("TitleLabel"), QStringLiteral("Adjuster Billing"), MM(6.5));
    AddHLine(H, QStringLiteral("HeadingRule"), 0, MM(16), Width);

    TppBand& D = BillingReport.Detail();
    D.Height = MM(132.3);
    D.PrintHeight = phDynamic;
    const TMicrons Row = MM(8);
    auto Y = [&](int Line) { return MM(2) + (Line - 1) * Row; };
    const TMicrons MoneyLeft = MM(150), MoneyWidth = MM(40.5);
    const QString Money = QLatin1String(MoneyFormat);
    AddLabel(D, QStringLiteral("AdjusterLabel"), QStringLiteral("Adjuster"), 0, Y(1), MM(25));
    AddText(D, QStringLiteral("AdjusterText"), P, QStringLiteral("Adjuster"), MM(26), Y(1), MM(80));
    AddLabel(D, QStringLiteral("AdjusterCodeLabel"), QStringLiteral("Adjuster #"), MM(110), Y(1), MM(25));
    AddText(D, QStringLiteral("AdjusterCodeText"), P, QStringLiteral("AdjusterCode"), MM(136), Y(1), MM(50));
    AddLabel(D, QStringLiteral("InsuredLabel"), QStringLiteral("Insured"), 0, Y(2), MM(25));
    AddText(D, QStringLiteral("InsuredText"), P, QStringLiteral("Insured"), MM(26), Y(2), MM(160));
    AddLabel(D, QStringLiteral("FileNumberLabel"), QStringLiteral("File #"), 0, Y(3), MM(25));
    AddText(D, QStringLiteral("FileNumberText"), P, QStringLiteral("FileNumber"), MM(26), Y(3), MM(80));
    AddLabel(D, QStringLiteral("ClaimNumberLabel"), QStringLiteral("Claim #"), MM(110), Y(3), MM(25));
    AddText(D, QStringLiteral("ClaimNumberText"), P, QStringLiteral("ClaimNumber"), MM(136), Y(3), MM(54));
    AddLabel(D, QStringLiteral("LossAmountLabel"), QStringLiteral("Billing on"), 0, Y(4), MM(25));
    AddText(D, QStringLiteral("LossAmountText"), P, QStringLiteral("LossAmount"), MM(26), Y(4), MM(40), {},
            Money);
    AddLabel(D, QStringLiteral("CompanyBillingLabel"), QStringLiteral("Company Billing"), 0, Y(5), MM(38));
    AddText(D, QStringLiteral("CompanyBillingText"), P, QStringLiteral("CompanyBilling"), MM(39), Y(5),
            MM(30), {}, QString(), taRightJustify);
    AddLabel(D, QStringLiteral("AdjusterBillingLabel"), QStringLiteral("Adjuster Billing"), MM(105), Y(5),
             MM(40));
    AddText(D, QStringLiteral("AdjusterBillingText"), P, QStringLiteral("AdjusterBilling"), MoneyLeft, Y(5),
            MoneyWidth, {}, Money, taRightJustify);
    AddLabel(D, QStringLiteral("PhotoBillingLabel"), QStringLiteral("Photo Billing"), 0, Y(6), MM(38));
    AddText(D, QStringLiteral("PhotosText"), P, QStringLiteral("Photos"), MM(39), Y(6), MM(30), {}, QString(),
            taRightJustify);
    AddText(D, QStringLiteral("PhotoBillingText"), P, QStringLiteral("PhotoBilling"), MoneyLeft, Y(6),
            MoneyWidth, {}, Money, taRightJustify);
    AddLabel(D, QStringLiteral("MileageLabel"), QStringLiteral("Mileage"), 0, Y(7), MM(38));
    AddText(D, QStringLiteral("MileageText"), P, QStringLiteral("Mileage"), MM(39), Y(7), MM(30), {},
            QString(), taRightJustify);
    AddLabel(D, QStringLiteral("LessLabel"), QStringLiteral("less"), MM(71), Y(7), MM(10));
    AddText(D, QStringLiteral("MileageDeductionText"), P, QStringLiteral("MileageDeduction"), MM(82), Y(7),
            MM(20));
    AddLabel(D, QStringLiteral("TimesLabel"), QStringLiteral("X"), MM(103), Y(7), MM(5));
    AddText(D, QStringLiteral("MileageRateText"), P, QStringLiteral("MileageRate"), MM(109), Y(7), MM(30));
    AddText(D, QStringLiteral("MileageBillingText"), P, QStringLiteral("MileageBilling"), MoneyLeft, Y(7),
            MoneyWidth, {}, Money, taRightJustify);
    AddLabel(D, QStringLiteral("MiscLabel"), QStringLiteral("Other expense"), 0, Y(8), MM(38));
    AddText(D, QStringLiteral("MiscDescriptionText"), P, QStringLiteral("MiscDescription"), MM(39), Y(8),
            MM(105));
    AddText(D, QStringLiteral("MiscBillingText"), P, QStringLiteral("MiscBilling"), MoneyLeft, Y(8),
            MoneyWidth, {}, Money, taRightJustify);
    AddHLine(D, QStringLiteral("TotalRule"), MoneyLeft, Y(9) + Row / 2, MoneyWidth);
    AddText(D, QStringLiteral("TotalBillingText"), P, QStringLiteral("TotalBilling"), MoneyLeft, Y(10),
            MoneyWidth, {12, true}, Money, taRightJustify);
    AddLabel(D, QStringLiteral("RemitLabel"), QStringLiteral("Please remit payment to:"), 0, Y(11), MM(80));
    AddText(D, QStringLiteral("BillingNameText"), P, QStringLiteral("BillingName"), MM(10), Y(12), MM(127.3));
    AddMemo(D, QStringLiteral("BillingAddressMemo"), P, QStringLiteral("BillingAddress"), MM(10), Y(13),
            MM(127.3), MM(18.5), {}, false);
    AddLabel(D, QStringLiteral("TaxIdLabel"), QStringLiteral("Tax Id"), MM(10), Y(13) + MM(19.5), MM(20));
    AddText(D, QStringLiteral("BillingTaxIdText"), P, QStringLiteral("BillingTaxId"), MM(31),
            Y(13) + MM(19.5), MM(80));
}

TBillingReportForm::~TBillingReportForm() = default;

void TBillingReportForm::ClaimTableCalcFields(TDataSet& D)
{
    CalcInsured(D);
    // The company's own fee stands on the bill for information only.
    D.FieldByName(QStringLiteral("TotalBilling"))
        .SetAsCurrency(
            AmountOf(D, QStringLiteral("AdjusterBilling")) + AmountOf(D, QStringLiteral("PhotoBilling"))
            + AmountOf(D, QStringLiteral("MileageBilling")) + AmountOf(D, QStringLiteral("MiscBilling")));
    D.FieldByName(QStringLiteral("BillingAddress"))
        .SetAsString(BillingAddressText(
            TextOf(D, QStringLiteral("BillingAddress1")), TextOf(D, QStringLiteral("BillingAddress2")),
            TextOf(D, QStringLiteral("BillingCity")), TextOf(D, QStringLiteral("BillingState")),
            TextOf(D, QStringLiteral("BillingPostalCode"))));
}
