#include "reports/DiagramRpt.h"

#include "reports/RptLayout.h"

namespace {

constexpr double FontSize = 12;

constexpr TLineStyle Lines{FontSize, MM(5.5)};

}  // namespace

TDiagramReportForm::TDiagramReportForm(QWidget* Owner) : TReportForm(Owner)
{
    Claim.DeclareFields({"ClaimNumber", "FileNumber", "AdjusterCode", "Adjuster", "LastName", "FirstName"});
    ClaimTable.OnCalcFields = [this](TDataSet& D) { ClaimTableCalcFields(D); };
    PrepareReport(DiagramReport);
    BuildLayout();
}

TDiagramReportForm::~TDiagramReportForm() = default;

void TDiagramReportForm::FormCreate()
{
    ppLabel1->Caption = ReportLetterhead();
}

void TDiagramReportForm::ClaimTableCalcFields(TDataSet& DataSet)
{
    CalcInsured(DataSet);
}

void TDiagramReportForm::BuildLayout()
{
    TppReport& R = DiagramReport;
    R.DataPipeline = &ClaimPipeline;
    R.PrinterSetup.SetMargins(MM(12.7));
    R.Columns = 30;
    R.ColumnWidth = MM(6.35);
    const TMicrons Width = PrintableWidth(R);

    TppBand& Header = R.Header();
    Header.Height = MM(41.3);
    ppLabel1 = &AddCentredLabel(Header, "ppLabel1", DefaultLetterhead, 0, FontSize);
    AddCentredLabel(Header, "TitleLabel", "Diagram Form", MM(6.5), FontSize);
    Lines.Label(Header, "InsuredLabel", "Insured", 0, MM(15), MM(25));
    Lines.Field(Header, "InsuredText", ClaimPipeline, "Insured", MM(27), MM(15), MM(160));
    Lines.Label(Header, "FileNumberLabel", "File #", 0, MM(21.5), MM(25));
    Lines.Field(Header, "FileNumberText", ClaimPipeline, "FileNumber", MM(27), MM(21.5), MM(60));
    Lines.Label(Header, "ClaimNumberLabel", "Claim #", MM(95), MM(21.5), MM(25));
    Lines.Field(Header, "ClaimNumberText", ClaimPipeline, "ClaimNumber", MM(122), MM(21.5), MM(68));
    Lines.Label(Header, "AdjusterLabel", "Adjuster", 0, MM(28), MM(25));
    Lines.Field(Header, "AdjusterText", ClaimPipeline, "Adjuster", MM(27), MM(28), MM(66));
    Lines.Label(Header, "AdjusterCodeLabel", "Adjuster #", MM(95), MM(28), MM(25));
    Lines.Field(Header, "AdjusterCodeText", ClaimPipeline, "AdjusterCode", MM(122), MM(28), MM(68));
    auto& Rule = Header.Add<TppLine>("HeaderRule");
    Rule.Position = lpBottom;
    Rule.SetBounds(0, MM(36), Width, MM(5));

    R.ColumnHeader().Height = 0;
    R.ColumnFooter().Height = 0;
    TppBand& Detail = R.Detail();
    Detail.Height = MM(6.35);
    Detail.BandsPerRecord = 990;
    auto& Dot = Detail.Add<TppLabel>("DotLabel");
    Dot.Caption = ".";
    Dot.Font.Size = 10;
    Dot.SetBounds(MM(2.6), MM(1.1), MM(2.5), MM(4.5));
}
