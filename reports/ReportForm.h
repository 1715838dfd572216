#pragma once

#include "platform/db/DBDataSource.h"
#include "platform/db/DBQuery.h"
#include "platform/db/DBTable.h"
#include "platform/report/Report.h"

#include <QPointer>
#include <QWidget>
#include <memory>

// A report form: never shown, it owns the data components and the layout
// of one report. Its creator makes it with an owner (through Create, which
// runs the create handler), may set one option, runs the report's Print
// and frees it, also when printing raised:
//     auto Form = TReportForm::Create<TPhotoReportForm>(this);
//     Form->PhotoReport.Print();
// Everything made for a run dies with the form.
class TReportForm {
public:
    explicit TReportForm(QWidget* Owner);
    virtual ~TReportForm();
    TReportForm(const TReportForm&) = delete;
    TReportForm& operator=(const TReportForm&) = delete;

    QWidget* Owner() const { return FOwner; }

    template <class T> static std::unique_ptr<T> Create(QWidget* Owner)
    {
        auto Form = std::make_unique<T>(Owner);
        Form->AfterConstruction();
        return Form;
    }
    void AfterConstruction() { FormCreate(); }

protected:
    virtual void FormCreate() { }
    // The report's preview belongs to the owner's window.
    void PrepareReport(TppReport& Report);

private:
    QPointer<QWidget> FOwner;
};

// The letterhead text of the forms that read it; "Quillmere Field
// Services" when the registry holds no "Header" (see the data module).
QString ReportLetterhead();
constexpr const char* DefaultLetterhead = "Quillmere Field Services";

// FirstName, a blank when FirstName is not empty, then LastName; cut to 100.
QString InsuredName(const QString& FirstName, const QString& LastName);
// Sets the calculated "Insured" of a claim data set from its "FirstName"
// and "LastName" (for every record fetched).
void CalcInsured(TDataSet& DataSet);

// The claim data of a claim report: ClaimTable on "Claim" of "Local" (the
// working copy, which holds only the open claim), ClaimDataSource and
// ClaimPipeline (user name "ClaimPipeline", closing its data set after the
// run). DeclareFields lists the persistent fields (types from the table)
// and adds the calculated Insured (String 100).
struct TClaimReportData {
    TClaimReportData();
    void DeclareFields(const QStringList& FieldNames);
    TTable ClaimTable;
    TDataSource ClaimDataSource;
    TppBDEPipeline ClaimPipeline;
};

// The same over a query on "Shared" (multi-claim reports).
struct TClaimQueryData {
    TClaimQueryData();
    void DeclareFields(const QStringList& FieldNames);
    TQuery ClaimQuery;
    TDataSource ClaimDataSource;
    TppBDEPipeline ClaimPipeline;
};

// A detail table of the claim, following ClaimDataSource on "ClaimId"
// under a named index ("Photo" by "Order", "Activity" by
// "ClaimDateTimeIndex"), with its data source and pipeline whose master is
// the claim pipeline.
struct TClaimDetailData {
    TClaimDetailData(const QString& TableName, const QString& IndexName, TDataSource& Master,
                     TppBDEPipeline& MasterPipeline, const QString& PipelineName);
    void DeclareFields(const QStringList& FieldNames);
    TTable Table;
    TDataSource DataSource;
    TppBDEPipeline Pipeline;
};

// Layout pieces every form shares. Each returns what it made.
// A centred bold line across the band's printable width at Top.
TppLabel& AddCentredLabel(TppBand& Band, const QString& Name, const QString& Caption, TMicrons Top,
                          double FontSize = 12, bool Bold = true);
// The printable width of a report (paper less the side margins).
TMicrons PrintableWidth(const TppReport& Report);
// The adjuster block as the summary band, its top 241.3 mm below the
// paper's top edge: "Adjuster" with `Adjuster`, under it "Adjuster Code"
// with `AdjusterCode`, and with WithSupervisor "Supervisor" and a 60.3 mm
// line on that same line.
void AddAdjusterBlock(TppReport& Report, TppBDEPipeline& Pipeline, bool WithSupervisor, double FontSize = 12);
