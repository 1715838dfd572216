#include "ReportFixture.h"

#include "platform/ui/testing/QtTestApplication.h"

#include <QDir>

void TReportTest::SetUp()
{
    Settings = std::make_unique<TFormatSettingsOverride>(TFormatSettings::USDefaults());
    ASSERT_TRUE(Dir.isValid());
    QDir Root(Dir.path());
    ASSERT_TRUE(Root.mkdir("Local"));
    Local = std::make_unique<TDatabase>("Local");
    Local->SetParamValue("PATH", Root.filePath("Local"));
    {
        TTable T;
        T.SetDatabaseName("Local");
        T.SetTableName("Master");
        T.FieldDefs().Add("Id", ftInteger, 0, true);
        T.FieldDefs().Add("Name", ftString, 40);
        T.FieldDefs().Add("Notes", ftMemo, 240);
        T.IndexDefs().Add("", "Id", ixPrimary | ixUnique);
        T.CreateTable();
    }
    {
        TTable T;
        T.SetDatabaseName("Local");
        T.SetTableName("Line");
        T.FieldDefs().Add("MasterId", ftInteger, 0, true);
        T.FieldDefs().Add("LineId", ftInteger, 0, true);
        T.FieldDefs().Add("Day", ftDateTime);
        T.FieldDefs().Add("Amount", ftCurrency);
        T.FieldDefs().Add("Text", ftMemo, 240);
        T.FieldDefs().Add("Flag", ftBoolean);
        T.IndexDefs().Add("", "MasterId;LineId", ixPrimary | ixUnique);
        T.CreateTable();
    }
    Master = std::make_unique<TTable>();
    Master->Name = "MasterTable";
    Master->SetDatabaseName("Local");
    Master->SetTableName("Master");
    MasterSource = std::make_unique<TDataSource>(Master.get());
    MasterPipeline = std::make_unique<TppBDEPipeline>(MasterSource.get(), "MasterPipeline");
    Line = std::make_unique<TTable>();
    Line->Name = "LineTable";
    Line->SetDatabaseName("Local");
    Line->SetTableName("Line");
    Line->SetMasterSource(MasterSource.get());
    Line->SetMasterFields("Id");
    LineSource = std::make_unique<TDataSource>(Line.get());
    LinePipeline = std::make_unique<TppBDEPipeline>(LineSource.get(), "LinePipeline");
    LinePipeline->MasterDataPipeline = MasterPipeline.get();
    Report.DataPipeline = MasterPipeline.get();
}

void TReportTest::TearDown()
{
    Line.reset();
    Master.reset();
    Local.reset();
    Session.Reset();
    Settings.reset();
}

void TReportTest::AddMaster(int Id, const QString& Name, const QString& Notes)
{
    TTable T;
    T.SetDatabaseName("Local");
    T.SetTableName("Master");
    T.Open();
    T.Append();
    T.FieldByName("Id").SetAsInteger(Id);
    T.FieldByName("Name").SetAsString(Name);
    if (!Notes.isEmpty())
        T.FieldByName("Notes").SetAsString(Notes);
    T.Post();
}

void TReportTest::AddLine(int MasterId, int LineId, const QString& Text, double Amount, double Day)
{
    TTable T;
    T.SetDatabaseName("Local");
    T.SetTableName("Line");
    T.Open();
    T.Append();
    T.FieldByName("MasterId").SetAsInteger(MasterId);
    T.FieldByName("LineId").SetAsInteger(LineId);
    T.FieldByName("Text").SetAsString(Text);
    T.FieldByName("Amount").SetAsCurrency(Amount);
    if (Day != 0)
        T.FieldByName("Day").SetAsDateTime(Day);
    T.Post();
}

TMicrons BodyHeight(const TppReport& Report)
{
    const TppPrinterSetup& P = Report.PrinterSetup;
    TMicrons H = P.PrintedHeight() - P.MarginTop - P.MarginBottom;
    if (TppBand* B = Report.FindBand(btHeader))
        H -= B->Height;
    if (TppBand* B = Report.FindBand(btFooter))
        H -= B->Height;
    return H;
}

QT_BEGIN_NAMESPACE
void PrintTo(const QString& S, std::ostream* Os)
{
    *Os << '"' << S.toStdString() << '"';
}

void PrintTo(const QStringList& L, std::ostream* Os)
{
    *Os << '{' << L.join("|").toStdString() << '}';
}
QT_END_NAMESPACE
