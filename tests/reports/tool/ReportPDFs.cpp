// Writes one PDF of each report form from the fixture claim, for a person
// to look at:
//     report_pdfs <claim file> <output folder>
// The claim is imported into a data store of its own in a temporary
// folder, checked out as the working copy, and given three photos; the
// three reports over all claims read that one claim in "Shared".

#include "data/AppData.h"
#include "lib/QVAppSes.h"
#include "platform/db/DBFormat.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "reports/ActivityRpt.h"
#include "reports/AdvanceRpt.h"
#include "reports/AptRpt.h"
#include "reports/BillingRpt.h"
#include "reports/DiagramRpt.h"
#include "reports/EventRpt.h"
#include "reports/PhotoRpt.h"
#include "reports/ProgressRpt.h"
#include "reports/ProofRpt.h"
#include "reports/RCProofRpt.h"
#include "reports/ReserveRpt.h"
#include "reports/StatusRpt.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QByteArray Picture(int Width, int Height, QColor Sky, QColor Ground)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    QPainter P(&Image);
    P.fillRect(0, 0, Width, Height * 2 / 3, Sky);
    P.fillRect(0, Height * 2 / 3, Width, Height, Ground);
    P.setBrush(QColor(150, 60, 40));
    P.drawRect(Width / 4, Height / 3, Width / 2, Height / 2);
    P.end();
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "JPG", 90);
    return Bytes;
}

void AddPhotos(int ClaimId)
{
    TTable T;
    T.SetDatabaseName("Local");
    T.SetTableName("Photo");
    T.Open();
    int Next = 1000;
    for (T.First(); !T.Eof(); T.Next())
        Next = std::max(Next, T.FieldByName("PhotoId").AsInteger() + 1);
    const int Orders = T.RecordCount();
    const struct {
        int W, H;
        const char* Text;
    } Shots[] = {
        {1600, 1200,
         "Front elevation. Wind damage to the ridge cap and several lifted shingles on the south slope."},
        {900, 1400, "Kitchen ceiling: water stain about 4 ft across under the damaged roof area."},
        {2000, 900, "Detached garage, overhead door dented by the fallen limb."},
    };
    for (int I = 0; I < 3; ++I) {
        T.Append();
        T.FieldByName("ClaimId").SetAsInteger(ClaimId);
        T.FieldByName("PhotoId").SetAsInteger(Next + I);
        T.FieldByName("PhotoOrder").SetAsInteger(Orders + I + 1);
        T.FieldByName("Photo").SetAsBytes(
            Picture(Shots[I].W, Shots[I].H, QColor(120, 170, 220), QColor(90, 140, 60)));
        T.FieldByName("PhotoTakenBy").SetAsString("Dana Reyes");
        T.FieldByName("PhotoDateTime").SetAsDateTime(EncodeDate(2024, 3, 2) + EncodeTime(10 + I, 15, 0, 0));
        T.FieldByName("PhotoDescription").SetAsString(Shots[I].Text);
        T.Post();
    }
}

template <class TForm> void Write(TForm& Form, TppReport& Report, const QString& File)
{
    Report.DeviceType = dtPDF;
    Report.PDFFileName = File;
    Report.Print();
    std::printf("%s\n", qPrintable(File));
    (void)Form;
}

// Amounts, dates and a few activities where the fixture claim has none, so
// that every form shows its figures.
void FillEmptyFields(const QString& DatabaseName, int ClaimId)
{
    TTable T;
    T.SetDatabaseName(DatabaseName);
    T.SetTableName("Claim");
    T.Open();
    if (!T.Locate("ClaimId", ClaimId))
        return;
    T.Edit();
    const TDateTime Day = EncodeDate(2024, 3, 1);
    const struct {
        const char* Field;
        QVariant Value;
    } Values[] = {
        {"FinalBldIns", 8200.0},
        {"FinalCntIns", 2150.0},
        {"FinalALEIns", 640.0},
        {"FinalBldMtg", 3000.0},
        {"FinalBldOth", 900.0},
        {"AdvanceBldIns", 2500.0},
        {"AdvanceALEIns", 300.0},
        {"Holdback", 1800.0},
        {"HoldbackCnt", 400.0},
        {"OtherPayee", "Ridge Roofing"},
        {"LossAmount", 16500.0},
        {"CoverageAmount", 250000.0},
        {"RCV", 18000.0},
        {"ACV", 14200.0},
        {"TotalInsurance", 250000.0},
        {"BuildingReserve", 12000.0},
        {"ContentsReserve", 2500.0},
        {"ALEReserve", 800.0},
        {"AdjusterBilling", 1150.0},
        {"PhotoBilling", 87.5},
        {"Photos", 25},
        {"MileageBilling", 42.64},
        {"Mileage", 132},
        {"MileageDeduction", 50},
        {"MileageRate", 0.52},
        {"MiscBilling", 35.0},
        {"MiscDescription", "Ladder assist"},
        {"CompanyBilling", 600.0},
        {"BillingName", "Dana Reyes Adjusting"},
        {"BillingAddress1", "200 Oak Ave"},
        {"BillingCity", "Tulsa"},
        {"BillingState", "OK"},
        {"BillingPostalCode", "74103"},
        {"BillingTaxId", "73-0000000"},
        {"Adjuster", "Dana Reyes"},
        {"AdjusterCode", "DR7"},
        {"DeskCode", "CAT-4"},
        {"Mortgagee", "First Prairie Bank"},
        {"LastName", "Whitfield-Castellanos"},
        {"FirstName", "Margaret and Theodore"},
        {"ClaimNumber", "HO-2024-0031877"},
        {"FileNumber", "F24-1187"},
        {"CatNumber", "C241"},
        {"LossAddress1", "1432 Cottonwood Ridge Rd"},
        {"LossAddress2", "Unit B"},
        {"LossCity", "Broken Arrow"},
        {"LossState", "OK"},
        {"LossPostalCode", "74012-3341"},
        {"Carrier", "Prairie Mutual Fire and Casualty"},
        {"CarrierLocation", "Oklahoma City, OK"},
        {"PolicyNumber", "HP-77120934"},
        {"Agent", "Harlan Bixby Insurance"},
        {"AgentLocation", "Broken Arrow, OK"},
        {"PropertyInvolved", "Dwelling, detached garage and household contents"},
        {"InsuredPerils", "Fire, wind and hail"},
        {"LossType", "Wind"},
        {"CauseOrigin",
         "A storm with straight-line winds lifted the ridge cap and shingles on the south "
         "slope; rain then entered the attic and stained the kitchen ceiling. A limb fell on "
         "the garage door."},
        {"Occupancy", "Owner-occupied single-family dwelling"},
        {"InsuredInterest", "Owners"},
        {"OtherParties", "First Prairie Bank, mortgagee"},
        {"Changes", "None"},
        {"AdvanceBldMtg", 1500.0},
        {"AdvanceBldOth", 700.0},
        {"PAInvolved", false},
        {"BuildingRevised", true},
        {"ALERevised", true},
        {"Salvage", true},
        {"SalvageDescription", "Aluminium gutters and the garage door panels held for the salvor."},
        {"Subrogation", true},
        {"SubrogationDescription", "The limb came from the neighbour's dead oak, reported to him twice."},
        {"SubroName", "Walter Pruitt"},
        {"SubroWorkPhone", "(918) 555-0142"},
        {"SubroHomePhone", "(918) 555-0199"},
        {"SubroAddress", "1436 Cottonwood Ridge Rd, Broken Arrow, OK 74012"},
        {"SubroCause", 1},
        {"SubroCarrier", "Great Plains Casualty Company of Oklahoma"},
        {"SubroPolicyNumber", "GP-4471-0093"},
        {"SubroCarrierPhone", "(800) 555-0110"},
        {"SubroCarrierAddress", "PO Box 2210, Oklahoma City, OK 73101"},
        {"MortgageeVerified", true},
        {"ReserveComments", "Roof and ceiling estimate complete; contents list still to come."},
        {"StatusComments", "Waiting on the insured's signed proof of loss and the contents inventory."},
        {"AdvanceComments", "Advance for temporary repairs and two nights' lodging."},
    };
    for (const auto& V : Values)
        if (TField& F = T.FieldByName(V.Field); F.IsNull() || F.AsString().isEmpty())
            F.SetValue(V.Value);
    if (TField& Field = T.FieldByName("DateInception"); Field.IsNull())
        Field.SetAsDateTime(EncodeDate(2023, 6, 1));
    if (TField& Field = T.FieldByName("DateExpiration"); Field.IsNull())
        Field.SetAsDateTime(EncodeDate(2024, 6, 1));
    for (const char* F :
         {"DateTimeAssigned", "DateTimeContacted", "DateTimeInspected", "DateTimeAppointment",
          "DateTimeReserve", "DateTimeStatus", "DateTimeAdvance", "DateTimeLoss", "DateTimeAnticipated"})
        if (TField& Field = T.FieldByName(F); Field.IsNull())
            Field.SetAsDateTime(Day + 0.375);
    // The widest date and time, which must not be cut.
    if (TField& Field = T.FieldByName("DateTimeLastStatus"); Field.IsNull())
        Field.SetAsDateTime(EncodeDate(2024, 12, 28) + EncodeTime(22, 45, 0, 0));
    T.Post();
    if (DatabaseName != "Local")
        return;
    TTable A;
    A.SetDatabaseName("Local");
    A.SetTableName("Activity");
    A.Open();
    int Next = 1000;
    for (A.First(); !A.Eof(); A.Next())
        Next = std::max(Next, A.FieldByName("ActivityId").AsInteger() + 1);
    const char* Notes[]
        = {"Contacted the insured, set the inspection for the morning.",
           "Inspected the roof and the kitchen ceiling; took 25 photos.\nRidge cap and shingles "
           "on the south slope need replacing.",
           "Sent the estimate and the proof of loss to the insured."};
    // Enough of them, one long, for the sheet and the status report to go
    // on to a second page.
    QString Long;
    for (int L = 1; L <= 12; ++L)
        Long += QStringLiteral("Call %1 with the contractor about the roof, the gutters and the garage door; "
                               "he will send his revised figures by the end of the week.\n")
                    .arg(L);
    for (int I = 0; I < 24; ++I) {
        A.Append();
        A.FieldByName("ClaimId").SetAsInteger(ClaimId);
        A.FieldByName("ActivityId").SetAsInteger(Next + I);
        A.FieldByName("ActivityDateTime").SetAsDateTime(Day + I + 0.4);
        A.FieldByName("ActivityDescription")
            .SetAsString(I == 17 ? Long.trimmed() : QString::fromUtf8(Notes[I % 3]));
        A.Post();
    }
}

template <class TForm> void WriteForm(TppReport TForm::*Report, const QString& File)
{
    auto Form = TReportForm::Create<TForm>(nullptr);
    Write(*Form, (*Form).*Report, File);
}

void WriteClaimReports(const QDir& Out)
{
    {
        auto Form = TReportForm::Create<TActivityReportForm>(nullptr);
        Form->ShowPayment = true;
        Write(*Form, Form->ActivityReport, Out.filePath("ActivityReport.pdf"));
    }
    WriteForm(&TReserveReportForm::ReserveReport, Out.filePath("ReserveReport.pdf"));
    WriteForm(&TStatusReportForm::StatusReport, Out.filePath("StatusReport.pdf"));
    WriteForm(&TBillingReportForm::BillingReport, Out.filePath("BillingReport.pdf"));
    WriteForm(&TAdvanceReportForm::AdvanceReport, Out.filePath("AdvanceReport.pdf"));
    WriteForm(&TRCProofReportForm::RCProofReport, Out.filePath("RCProofReport.pdf"));
    {
        auto Form = TReportForm::Create<TProofReportForm>(nullptr);
        Form->SetClaimAsACV(true);
        Write(*Form, Form->ProofReport, Out.filePath("ProofReport.pdf"));
    }
}

// The day of the claim's inspection (else today) and its appointments
// from long ago on, so that the fixture claim is listed.
void WriteOfficeReports(const QDir& Out)
{
    TTable T;
    T.SetDatabaseName("Shared");
    T.SetTableName("Claim");
    T.Open();
    const TField& Inspected = T.FieldByName("DateTimeInspected");
    const TDateTime Day = Inspected.IsNull() ? QDateToDateTime(QDate::currentDate()) : Inspected.AsDateTime();
    T.Close();
    {
        auto Form = TReportForm::Create<TEventReportForm>(nullptr);
        Form->ClaimQuery.ParamByName("Date").SetAsDate(Day);
        Write(*Form, Form->EventReport, Out.filePath("EventReport.pdf"));
    }
    WriteForm(&TProgressReportForm::ProgressReport, Out.filePath("ProgressReport.pdf"));
    {
        auto Form = TReportForm::Create<TAptReportForm>(nullptr);
        Form->SetAppointmentRange(true, EncodeDate(1990, 1, 1), 0);
        Write(*Form, Form->Report, Out.filePath("AptReport.pdf"));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: report_pdfs <claim file> <output folder>\n");
        return 2;
    }
    const QString ClaimFile = QString::fromLocal8Bit(argv[1]);
    const QDir Out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(Out.path());
    QTemporaryDir Dir, RegDir;
    qputenv("STORMLEDGER_REGISTRY_DIR", QFile::encodeName(RegDir.path()));
    TAppSession::ExecutableFolderOverride = Dir.path();
    try {
        InitializeAppSession();
        AppDataModule = std::make_unique<TAppDataModule>();
        const int ClaimId = AppDataModule->ImportClaimFile("Shared", ClaimFile);
        AppDataModule->CheckOutClaim(ClaimId, "Shared", "Local");
        AddPhotos(ClaimId);
        FillEmptyFields("Local", ClaimId);
        FillEmptyFields("Shared", ClaimId);
        {
            auto Form = TReportForm::Create<TPhotoReportForm>(nullptr);
            Write(*Form, Form->PhotoReport, Out.filePath("PhotoReport.pdf"));
        }
        {
            auto Form = TReportForm::Create<TDiagramReportForm>(nullptr);
            Write(*Form, Form->DiagramReport, Out.filePath("DiagramReport.pdf"));
        }
        WriteClaimReports(Out);
        WriteOfficeReports(Out);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "report_pdfs: %s\n", E.what());
        return 1;
    }
    AppDataModule.reset();
    Session.Reset();
    return 0;
}
