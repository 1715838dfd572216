// Writes one PDF of each claim form of the photo and diagram reports from
// the fixture claim, for a person to look at:
//     report_pdfs <claim file> <output folder>
// The claim is imported into a data store of its own in a temporary
// folder, checked out as the working copy, and given three photos.

#include "data/AppData.h"
#include "lib/QVAppSes.h"
#include "platform/db/DBFormat.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "reports/DiagramRpt.h"
#include "reports/PhotoRpt.h"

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
        {
            auto Form = TReportForm::Create<TPhotoReportForm>(nullptr);
            Write(*Form, Form->PhotoReport, Out.filePath("PhotoReport.pdf"));
        }
        {
            auto Form = TReportForm::Create<TDiagramReportForm>(nullptr);
            Write(*Form, Form->DiagramReport, Out.filePath("DiagramReport.pdf"));
        }
    } catch (const std::exception& E) {
        std::fprintf(stderr, "report_pdfs: %s\n", E.what());
        return 1;
    }
    AppDataModule.reset();
    Session.Reset();
    return 0;
}
