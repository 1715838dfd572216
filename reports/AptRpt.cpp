#include "reports/AptRpt.h"

#include "platform/ui/Application.h"
#include "platform/ui/FormTypes.h"
#include "reports/AptOpt.h"
#include "reports/RptCalc.h"
#include "reports/RptFields.h"
#include "reports/RptLayout.h"

TAptReportForm::TAptReportForm(QWidget* Owner) : TReportForm(Owner)
{
    ClaimQuery.SetSQL(QStringList{QStringLiteral("SELECT * "), QStringLiteral("FROM Claim ")});
    Claim.DeclareFields({QStringLiteral("ClaimNumber"), QStringLiteral("FileNumber"),
                         QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("LossState"),
                         QStringLiteral("DateTimeAppointment"), QStringLiteral("LossAddress1"),
                         QStringLiteral("LossAddress2"), QStringLiteral("LossCity"),
                         QStringLiteral("LossPostalCode")});
    ClaimQuery.AddCalcField(QStringLiteral("DateAppointment"), ftDate);
    ClaimQuery.AddCalcField(QStringLiteral("Address"), ftString, 255);
    ClaimQuery.OnCalcFields = [this](TDataSet& D) { ClaimQueryCalcFields(D); };
    Report.DataPipeline = &Claim.ClaimPipeline;
    PrepareReport(Report);
    TppBDEPipeline& P = Claim.ClaimPipeline;
    const TMicrons Width = PrintableWidth(Report);
    // The insured and the address take the right of the page, so that the
    // claim number before them has room for fifteen characters and more.
    const TMicrons Cols[] = {MM(22), MM(50), Width - MM(108.2)};

    TppBand& H = Report.Header();
    H.Height = MM(19.3);
    AddCentredLabel(H, QStringLiteral("TitleLabel"), QStringLiteral("Appointments"), 0);
    AddHLine(H, QStringLiteral("TitleRule"), 0, MM(8), Width);
    AddLabel(H, QStringLiteral("FileNumberHeading"), QStringLiteral("File#"), Cols[0], MM(10.5), MM(34),
             {10, true});
    AddLabel(H, QStringLiteral("ClaimNumberHeading"), QStringLiteral("Claim#"), Cols[1], MM(10.5), MM(39),
             {10, true});
    AddLabel(H, QStringLiteral("InsuredHeading"), QStringLiteral("Insured"), Cols[2], MM(10.5), MM(108),
             {10, true});
    AddHLine(H, QStringLiteral("HeadingRule"), 0, MM(16.5), Width);

    TppGroup& G = Report.AddGroup(QStringLiteral("DayGroup"));
    G.BreakName = QStringLiteral("DateAppointment");
    G.KeepTogether = true;
    TppBand& GH = G.Header();
    GH.Height = MM(7.7);
    AddText(GH, QStringLiteral("DateAppointmentText"), P, QStringLiteral("DateAppointment"), 0, MM(1.5),
            MM(60), {12, true}, QStringLiteral("mm/dd/yy ddd"));
    G.Footer().Height = 0;

    TppBand& D = Report.Detail();
    D.Height = MM(12.4);
    D.PrintHeight = phDynamic;
    AddText(D, QStringLiteral("TimeText"), P, QStringLiteral("DateTimeAppointment"), MM(3), MM(1), MM(21),
            {10}, QStringLiteral("h:nn AM/PM"));
    AddText(D, QStringLiteral("FileNumberText"), P, QStringLiteral("FileNumber"), Cols[0], MM(1), MM(27),
            {10});
    AddText(D, QStringLiteral("ClaimNumberText"), P, QStringLiteral("ClaimNumber"), Cols[1], MM(1),
            Cols[2] - Cols[1] - MM(1.5), {10});
    AddText(D, QStringLiteral("InsuredText"), P, QStringLiteral("Insured"), Cols[2], MM(1), MM(108), {10});
    AddMemo(D, QStringLiteral("AddressMemo"), P, QStringLiteral("Address"), Cols[2], MM(1) + LineHeight(10),
            MM(108.2), LineHeight(10), {10});
}

TAptReportForm::~TAptReportForm() = default;

void TAptReportForm::SetAppointmentRange(bool AllCurrent, TDateTime Start, TDateTime End)
{
    // Fixed lines; the period goes in through the bound parameters only.
    ClaimQuery.ClearSQL();
    ClaimQuery.AddSQL(QStringLiteral("SELECT *"));
    ClaimQuery.AddSQL(QStringLiteral("FROM Claim"));
    ClaimQuery.AddSQL(QStringLiteral("WHERE"));
    ClaimQuery.AddSQL(QStringLiteral("DateTimeAppointment >= :StartDate"));
    if (!AllCurrent)
        ClaimQuery.AddSQL(QStringLiteral("AND DateTimeAppointment < :EndDate"));
    ClaimQuery.AddSQL(QStringLiteral("ORDER BY DateTimeAppointment"));
    ClaimQuery.ParamByName(QStringLiteral("StartDate")).SetAsDate(Start);
    if (!AllCurrent)
        ClaimQuery.ParamByName(QStringLiteral("EndDate")).SetAsDate(End);
}

void TAptReportForm::ClaimQueryCalcFields(TDataSet& D)
{
    CalcInsured(D);
    TField& Day = D.FieldByName(QStringLiteral("DateAppointment"));
    if (const auto At = MomentOf(D, QStringLiteral("DateTimeAppointment")))
        Day.SetAsDateTime(static_cast<double>(DayNumber(*At)));
    else
        Day.Clear();
    D.FieldByName(QStringLiteral("Address"))
        .SetAsString(AppointmentAddress(
            TextOf(D, QStringLiteral("LossAddress1")), TextOf(D, QStringLiteral("LossAddress2")),
            TextOf(D, QStringLiteral("LossCity")), TextOf(D, QStringLiteral("LossState")),
            TextOf(D, QStringLiteral("LossPostalCode"))));
}

void ShowAppointmentReport()
{
    QWidget* Main = Application().MainForm();
    auto Options = MakeForm<TAptOptForm>(Main);
    if (Options->ShowModal() != mrOk)
        return;
    auto Form = TReportForm::Create<TAptReportForm>(Main);
    const TDateTime Start = Options->GetStartDate();
    const TDateTime End = Options->GetEndDate();
    Form->SetAppointmentRange(Options->IsAllCurrent(), Start, End);
    Form->Report.Print();
}
