#include "reports/EventRpt.h"

#include "platform/db/DBFormat.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormTypes.h"
#include "reports/EventRptOptions.h"
#include "reports/RptLayout.h"

#include <QLineEdit>

TEventReportForm::TEventReportForm(QWidget* Owner) : TReportForm(Owner)
{
    // Fixed lines; the day goes in through the bound parameter only.
    ClaimQuery.SetSQL(QStringList{QStringLiteral("SELECT * "), QStringLiteral("FROM Claim "),
                                  QStringLiteral("WHERE CAST(DateTimeInspected AS DATE) = :Date")});
    ClaimQuery.ParamByName(QStringLiteral("Date")).DataType = ftDate;
    Claim.DeclareFields({QStringLiteral("ClaimNumber"), QStringLiteral("FileNumber"),
                         QStringLiteral("AdjusterCode"), QStringLiteral("Adjuster"),
                         QStringLiteral("LastName"), QStringLiteral("FirstName"),
                         QStringLiteral("DateTimeInspected"), QStringLiteral("InitialReserve")});
    ClaimQuery.OnCalcFields = [this](TDataSet& D) { ClaimQueryCalcFields(D); };
    EventReport.DataPipeline = &Claim.ClaimPipeline;
    PrepareReport(EventReport);
    TppBDEPipeline& P = Claim.ClaimPipeline;
    const TMicrons Width = PrintableWidth(EventReport);

    TppBand& H = EventReport.Header();
    H.Height = MM(35.2);
    AddCentredLabel(H, QStringLiteral("ppLabel1"), QLatin1String(DefaultLetterhead), 0);
    AddCentredLabel(H, QStringLiteral("TitleLabel"), QStringLiteral("Initial Event Reserves"), MM(6.5));
    AddLabel(H, QStringLiteral("DateLabel"), QStringLiteral("Date"), 0, MM(15), MM(15));
    AddText(H, QStringLiteral("DateText"), P, QStringLiteral("DateTimeInspected"), MM(16), MM(15), MM(40), {},
            QStringLiteral("mm/dd/yy"));
    AddHLine(H, QStringLiteral("HeadingRule"), 0, MM(23), Width);
    const TMicrons Cols[] = {0, MM(35), MM(80), MM(150)};
    AddLabel(H, QStringLiteral("FileNumberHeading"), QStringLiteral("File#"), Cols[0], MM(25), MM(30),
             {12, true});
    AddLabel(H, QStringLiteral("ClaimNumberHeading"), QStringLiteral("Claim#"), Cols[1], MM(25), MM(40),
             {12, true});
    AddLabel(H, QStringLiteral("InsuredHeading"), QStringLiteral("Insured"), Cols[2], MM(25), MM(65),
             {12, true});
    AddLabel(H, QStringLiteral("ReserveHeading"), QStringLiteral("Reserve"), Cols[3], MM(25), MM(40.5),
             {12, true}, taRightJustify);
    AddHLine(H, QStringLiteral("ColumnRule"), 0, MM(32), Width);

    TppBand& D = EventReport.Detail();
    D.Height = MM(7.6);
    AddText(D, QStringLiteral("FileNumberText"), P, QStringLiteral("FileNumber"), Cols[0], MM(1), MM(34));
    AddText(D, QStringLiteral("ClaimNumberText"), P, QStringLiteral("ClaimNumber"), Cols[1], MM(1), MM(44));
    AddText(D, QStringLiteral("InsuredText"), P, QStringLiteral("Insured"), Cols[2], MM(1), MM(69));
    AddText(D, QStringLiteral("InitialReserveText"), P, QStringLiteral("InitialReserve"), Cols[3], MM(1),
            MM(40.5), {}, QLatin1String(MoneyFormat), taRightJustify);

    AddAdjusterBlock(EventReport, P, false);
}

TEventReportForm::~TEventReportForm() = default;

void TEventReportForm::ClaimQueryCalcFields(TDataSet& D)
{
    CalcInsured(D);
}

void ShowEventReport()
{
    QWidget* Main = Application().MainForm();
    auto Options = MakeForm<TEventRptOptionsForm>(Main);
    if (Options->ShowModal() != mrOk)
        return;
    auto Form = TReportForm::Create<TEventReportForm>(Main);
    Form->ClaimQuery.ParamByName(QStringLiteral("Date")).SetAsDate(StrToDate(Options->DateEdit->text()));
    Form->EventReport.Print();
}
