#include "reports/ProgressRpt.h"

#include "platform/sys/Clock.h"
#include "platform/ui/Application.h"
#include "reports/RptCalc.h"
#include "reports/RptFields.h"
#include "reports/RptLayout.h"

#include <algorithm>
#include <limits>

TProgressReportForm::TProgressReportForm(QWidget* Owner) : TReportForm(Owner)
{
    // Fixed lines; today goes in through the bound parameter only.
    ClaimQuery.SetSQL(
        QStringList{QStringLiteral("SELECT Claim.*, :Date - CAST(DateTimeAssigned AS DATE) AS Age"),
                    QStringLiteral("FROM Claim "), QStringLiteral("WHERE DateClosed IS NULL"),
                    QStringLiteral("ORDER BY Age DESC")});
    ClaimQuery.ParamByName(QStringLiteral("Date")).DataType = ftDate;
    // ClaimId is never empty: the open claims are counted over it.
    Claim.DeclareFields(
        {QStringLiteral("ClaimId"), QStringLiteral("DateTimeAssigned"), QStringLiteral("ClaimNumber"),
         QStringLiteral("FileNumber"), QStringLiteral("AdjusterCode"), QStringLiteral("Adjuster"),
         QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("DateTimeInspected"),
         QStringLiteral("DateTimeContacted"), QStringLiteral("DateTimeAppointment"),
         QStringLiteral("DateTimeStatus"), QStringLiteral("Age")});
    ClaimQuery.AddCalcField(QStringLiteral("DaysTillStatus"), ftInteger);
    ClaimQuery.OnCalcFields = [this](TDataSet& D) { ClaimQueryCalcFields(D); };

    ClaimSummaryQuery.Name = QStringLiteral("ClaimSummaryQuery");
    ClaimSummaryQuery.SetDatabaseName(QStringLiteral("Shared"));
    ClaimSummaryQuery.SetSQL(
        QStringList{QStringLiteral("SELECT COUNT(*) AS CountOpen, "),
                    QStringLiteral("  COUNT(*) - COUNT(DateTimeInspected) AS CountUninspected,"),
                    QStringLiteral("  COUNT(*) - COUNT(DateTimeContacted) AS CountUncontacted"),
                    QStringLiteral("FROM Claim "), QStringLiteral("WHERE DateClosed IS NULL")});
    ClaimSummaryDataSource.Name = QStringLiteral("ClaimSummaryDataSource");
    ClaimSummaryPipeline.Name = QStringLiteral("ClaimSummaryPipeline");

    ProgressReport.DataPipeline = &Claim.ClaimPipeline;
    ProgressReport.PrinterSetup.Orientation = poLandscape;
    PrepareReport(ProgressReport);
    TppBDEPipeline& P = Claim.ClaimPipeline;
    const TMicrons Width = PrintableWidth(ProgressReport);

    TppBand& T = ProgressReport.Title();
    T.Height = MM(14);
    AddCentredLabel(T, QStringLiteral("ppLabel1"), QLatin1String(DefaultLetterhead), 0);
    AddCentredLabel(T, QStringLiteral("TitleLabel"), QStringLiteral("Progress Report"), MM(6.5));

    TppBand& H = ProgressReport.Header();
    H.Height = MM(21.7);
    AddLabel(H, QStringLiteral("AdjusterLabel"), QStringLiteral("Adjuster"), 0, MM(1), MM(22));
    AddText(H, QStringLiteral("AdjusterText"), P, QStringLiteral("Adjuster"), MM(23), MM(1), MM(90),
            {12, true});
    AddLabel(H, QStringLiteral("AdjusterCodeLabel"), QStringLiteral("Adjuster Code"), MM(120), MM(1), MM(32));
    AddText(H, QStringLiteral("AdjusterCodeText"), P, QStringLiteral("AdjusterCode"), MM(153), MM(1), MM(50),
            {12, true});
    AddHLine(H, QStringLiteral("HeadingRule"), 0, MM(9), Width);
    struct TColumn {
        const char *Name, *Heading, *Field, *Format;
        TMicrons Left, Width;
        TAlignment Alignment;
    };
    const TColumn Columns[] = {
        {"FileNumber", "File#", "FileNumber", "", 0, MM(30), taLeftJustify},
        {"ClaimNumber", "Claim#", "ClaimNumber", "", MM(31), MM(35), taLeftJustify},
        {"Insured", "Insured", "Insured", "", MM(67), MM(60), taLeftJustify},
        {"Age", "Age", "Age", "", MM(128), MM(16), taRightJustify},
        {"Assigned", "Assigned", "DateTimeAssigned", "mm/dd/yy", MM(145), MM(21), taRightJustify},
        {"Contacted", "Contacted", "DateTimeContacted", "mm/dd/yy", MM(167), MM(21), taRightJustify},
        {"Inspected", "Inspected", "DateTimeInspected", "mm/dd/yy", MM(189), MM(21), taRightJustify},
        {"Appointment", "Appointment", "DateTimeAppointment", "mm/dd/yy", MM(211), MM(23), taRightJustify},
        {"TillStatus", "Till Status", "DaysTillStatus", "", MM(235), MM(19), taRightJustify},
    };
    TppBand& D = ProgressReport.Detail();
    D.Height = MM(4.8);
    for (const TColumn& C : Columns) {
        AddLabel(H, QLatin1String(C.Name) + QStringLiteral("Heading"), QLatin1String(C.Heading), C.Left,
                 MM(11), C.Width, {10, true}, C.Alignment);
        AddText(D, QLatin1String(C.Name) + QStringLiteral("Text"), P, QLatin1String(C.Field), C.Left, MM(0.2),
                C.Width, {10}, QLatin1String(C.Format), C.Alignment);
    }
    AddHLine(H, QStringLiteral("ColumnRule"), 0, MM(17), Width);

    TppBand& F = ProgressReport.Footer();
    F.Height = MM(8);
    TppSystemVariable& Page = F.Add<TppSystemVariable>(QStringLiteral("PageNoVariable"));
    Page.VarType = vtPageNo;
    Page.Alignment = taCenter;
    Page.SetBounds(Width / 2 - MM(15), MM(2), MM(30), LineHeight(10));
    TppSystemVariable& Printed = F.Add<TppSystemVariable>(QStringLiteral("PrintDateTimeVariable"));
    Printed.VarType = vtPrintDateTime;
    Printed.Alignment = taRightJustify;
    Printed.SetBounds(Width - MM(70), MM(2), MM(70), LineHeight(10));

    TppBand& S = ProgressReport.Summary();
    S.Height = MM(28);
    S.BeforePrint = [this] { ClaimSummaryPipeline.Open(); };
    AddHLine(S, QStringLiteral("SummaryRule"), 0, MM(1), Width);
    const TMicrons Row = LineHeight(12) + MM(1);
    AddLabel(S, QStringLiteral("OpenClaimsLabel"), QStringLiteral("Open Claims"), 0, MM(3), MM(35));
    TppDBCalc& Count = S.Add<TppDBCalc>(QStringLiteral("OpenClaimsCalc"));
    Count.DBCalcType = dcCount;
    Count.DataPipeline = &P;
    Count.DataField = QStringLiteral("ClaimId");
    Count.DisplayFormat = QStringLiteral("#");
    Count.Alignment = taRightJustify;
    Count.Font.Size = 12;
    Count.SetBounds(MM(36), MM(3), MM(25), LineHeight(12));
    AddLabel(S, QStringLiteral("AverageAgeLabel"), QStringLiteral("Average Age"), 0, MM(3) + Row, MM(35));
    TppDBCalc& Average = S.Add<TppDBCalc>(QStringLiteral("AverageAgeCalc"));
    Average.DBCalcType = dcAverage;
    Average.DataPipeline = &P;
    Average.DataField = QStringLiteral("Age");
    Average.DisplayFormat = QStringLiteral("#,0.00;-#,0.00");
    Average.Alignment = taRightJustify;
    Average.Font.Size = 12;
    Average.SetBounds(MM(36), MM(3) + Row, MM(25), LineHeight(12));
    AddLabel(S, QStringLiteral("UninspectedLabel"), QStringLiteral("Uninspected"), 0, MM(3) + 2 * Row,
             MM(35));
    AddText(S, QStringLiteral("UninspectedText"), ClaimSummaryPipeline, QStringLiteral("CountUninspected"),
            MM(36), MM(3) + 2 * Row, MM(25), {}, QString(), taRightJustify);
    AddLabel(S, QStringLiteral("UncontactedLabel"), QStringLiteral("Uncontacted"), 0, MM(3) + 3 * Row,
             MM(35));
    AddText(S, QStringLiteral("UncontactedText"), ClaimSummaryPipeline, QStringLiteral("CountUncontacted"),
            MM(36), MM(3) + 3 * Row, MM(25), {}, QString(), taRightJustify);
}

TProgressReportForm::~TProgressReportForm()
{
    ClaimSummaryPipeline.Close();
}

void TProgressReportForm::FormCreate()
{
    ClaimQuery.ParamByName(QStringLiteral("Date")).SetAsDate(TClock::Instance().DateValue());
}

void TProgressReportForm::ClaimQueryCalcFields(TDataSet& D)
{
    CalcInsured(D);
    const std::optional<qint64> Days = DaysTillStatus(
        MomentOf(D, QStringLiteral("DateTimeAssigned")), MomentOf(D, QStringLiteral("DateTimeStatus")),
        ClaimQuery.ParamByName(QStringLiteral("Date")).AsDateTime());
    TField& F = D.FieldByName(QStringLiteral("DaysTillStatus"));
    if (Days)
        F.SetAsInteger(static_cast<int>(std::min<qint64>(*Days, std::numeric_limits<int>::max())));
    else
        F.Clear();
}

void ShowProgressReport()
{
    auto Form = TReportForm::Create<TProgressReportForm>(Application().MainForm());
    Form->ProgressReport.Print();
}
