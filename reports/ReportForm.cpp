#include "reports/ReportForm.h"

#include "reports/RptCalc.h"

#include "data/AppData.h"

#include "platform/db/DBField.h"

TReportForm::TReportForm(QWidget* Owner) : FOwner(Owner)
{ }

TReportForm::~TReportForm() = default;

void TReportForm::PrepareReport(TppReport& Report)
{
    Report.PreviewParent = FOwner ? FOwner->window() : nullptr;
}

QString ReportLetterhead()
{
    if (AppDataModule)
        return AppDataModule->GetReportHeader();
    return DefaultLetterhead;
}

QString InsuredName(const QString& FirstName, const QString& LastName)
{
    QString Insured = FirstName;
    if (!Insured.isEmpty())
        Insured += " ";
    Insured += LastName;
    return CutText(Insured, 100);
}

void CalcInsured(TDataSet& DataSet)
{
    DataSet.FieldByName("Insured").SetAsString(
        InsuredName(DataSet.FieldByName("FirstName").AsString(), DataSet.FieldByName("LastName").AsString()));
}

namespace {

void Declare(TDataSet& DataSet, const QStringList& FieldNames)
{
    for (const QString& Name : FieldNames)
        DataSet.AddField(Name);
    DataSet.AddCalcField("Insured", ftString, 100);
}

}  // namespace

TClaimReportData::TClaimReportData()
    : ClaimDataSource(&ClaimTable), ClaimPipeline(&ClaimDataSource, "ClaimPipeline")
{
    ClaimTable.Name = "ClaimTable";
    ClaimTable.SetDatabaseName("Local");
    ClaimTable.SetTableName("Claim");
    ClaimDataSource.Name = "ClaimDataSource";
    ClaimPipeline.Name = "ClaimPipeline";
}

void TClaimReportData::DeclareFields(const QStringList& FieldNames)
{
    Declare(ClaimTable, FieldNames);
}

TClaimQueryData::TClaimQueryData()
    : ClaimDataSource(&ClaimQuery), ClaimPipeline(&ClaimDataSource, "ClaimPipeline")
{
    ClaimQuery.Name = "ClaimQuery";
    ClaimQuery.SetDatabaseName("Shared");
    ClaimDataSource.Name = "ClaimDataSource";
    ClaimPipeline.Name = "ClaimPipeline";
}

void TClaimQueryData::DeclareFields(const QStringList& FieldNames)
{
    Declare(ClaimQuery, FieldNames);
}

TClaimDetailData::TClaimDetailData(const QString& TableName, const QString& IndexName, TDataSource& Master,
                                   TppBDEPipeline& MasterPipeline, const QString& PipelineName)
    : DataSource(&Table), Pipeline(&DataSource, PipelineName)
{
    Table.Name = TableName + "Table";
    Table.SetDatabaseName("Local");
    Table.SetTableName(TableName);
    Table.SetIndexName(IndexName);
    Table.SetMasterSource(&Master);
    Table.SetMasterFields("ClaimId");
    DataSource.Name = TableName + "DataSource";
    Pipeline.Name = PipelineName;
    Pipeline.MasterDataPipeline = &MasterPipeline;
}

void TClaimDetailData::DeclareFields(const QStringList& FieldNames)
{
    for (const QString& Name : FieldNames)
        Table.AddField(Name);
}

TMicrons PrintableWidth(const TppReport& Report)
{
    const TppPrinterSetup& P = Report.PrinterSetup;
    return P.PrintedWidth() - P.MarginLeft - P.MarginRight;
}

TppLabel& AddCentredLabel(TppBand& Band, const QString& Name, const QString& Caption, TMicrons Top,
                          double FontSize, bool Bold)
{
    TppLabel& L = Band.Add<TppLabel>(Name);
    L.Caption = Caption;
    L.Font.Size = FontSize;
    L.Font.Bold = Bold;
    L.Alignment = taCenter;
    L.SetBounds(0, Top, PrintableWidth(*Band.Report()), PointsToMicrons(FontSize * 1.25));
    return L;
}

void AddAdjusterBlock(TppReport& Report, TppBDEPipeline& Pipeline, bool WithSupervisor, double FontSize)
{
    TppBand& S = Report.Summary();
    S.PrintPosition = MM(241.3);
    const TMicrons LineH = PointsToMicrons(FontSize * 1.25);
    S.Height = 2 * LineH + MM(2);
    auto AddLabel
        = [&](const QString& Name, const QString& Caption, TMicrons Left, TMicrons Top, TMicrons Width) {
              TppLabel& L = S.Add<TppLabel>(Name);
              L.Caption = Caption;
              L.Font.Size = FontSize;
              L.SetBounds(Left, Top, Width, LineH);
              return &L;
          };
    auto AddField
        = [&](const QString& Name, const QString& Field, TMicrons Left, TMicrons Top, TMicrons Width) {
              TppDBText& T = S.Add<TppDBText>(Name);
              T.DataPipeline = &Pipeline;
              T.DataField = Field;
              T.Font.Size = FontSize;
              T.Font.Bold = true;
              T.SetBounds(Left, Top, Width, LineH);
          };
    AddLabel("AdjusterLabel", "Adjuster", 0, 0, MM(35));
    AddField("AdjusterText", "Adjuster", MM(36), 0, MM(80));
    AddLabel("AdjusterCodeLabel", "Adjuster Code", 0, LineH + MM(1), MM(35));
    AddField("AdjusterCodeText", "AdjusterCode", MM(36), LineH + MM(1), MM(40));
    if (WithSupervisor) {
        AddLabel("SupervisorLabel", "Supervisor", MM(95), LineH + MM(1), MM(25));
        TppLine& Line = S.Add<TppLine>("SupervisorLine");
        Line.Position = lpBottom;
        Line.SetBounds(MM(121), LineH + MM(1), MM(60.3), LineH);
    }
}
