// The claim window's photo page with camera-sized photos:
// - adding 100 JPEG files of 4 MB through the page's New command, against
//   reading the same files and inserting their bytes with raw prepared
//   statements, one commit per row as the page posts them;
// - scrolling the page of a claim with 500 photos from the first panel to
//   the last, painting at every step, with the peak resident memory above
//   that of an empty claim (only the panels on screen are decoded). The
//   program maps its database files for reading, and mapped pages count in
//   the resident set though they are the kernel's file cache; for the
//   memory figures the mapping is switched off, so that the peak is the
//   process's own memory, transient blob buffers included.

#include "bench/BenchSupport.h"
#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "lib/QVAppSes.h"
#include "lib/QVDB.h"
#include "lib/QVForm.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBCtrlGrid.h"
#include "platform/ui/FormTypes.h"
#include "platform/ui/ScriptedFileDialogs.h"
#include "workspace/Claim.h"
#include "workspace/Main.h"
#include "workspace/Organize.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTabWidget>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int AddCount = 100;
constexpr int ScrollCount = 500;

using Bench::TRawDatabase;
using Bench::TRawStatement;

// A photo of about 4 MB as a camera writes it: fine detail at high quality.
QByteArray CameraJpeg()
{
    QImage Image(2600, 1950, QImage::Format_RGB32);
    QRandomGenerator Random(7);
    for (int Y = 0; Y < Image.height(); ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < Image.width(); ++X) {
            const int N = static_cast<int>(Random.bounded(96));
            Line[X] = qRgb((X / 7 + N) & 255, (Y / 5 + N) & 255, ((X + Y) / 9 + N) & 255);
        }
    }
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "JPG", 93);
    return Bytes;
}

using Bench::StatusKiB;

void ResetPeak()
{
    QFile F(QStringLiteral("/proc/self/clear_refs"));
    if (F.open(QIODevice::WriteOnly))
        F.write("5");
}

void RawInsert(const QString& File, const QStringList& Photos, int ClaimId)
{
    TRawDatabase Db(File);
    Db.Exec("PRAGMA synchronous=FULL");
    TRawStatement S(Db,
                    "INSERT INTO Photo (ClaimId, PhotoId, PhotoOrder, Photo, PhotoTakenBy, PhotoDateTime) "
                    "VALUES (?,?,?,?,?,?)");
    int Id = 0;
    for (const QString& Name : Photos) {
        QFile F(Name);
        if (!F.open(QIODevice::ReadOnly))
            std::exit(1);
        const QByteArray Bytes = F.readAll();
        ++Id;
        sqlite3_bind_int(S, 1, ClaimId);
        sqlite3_bind_int(S, 2, Id);
        sqlite3_bind_int(S, 3, Id);
        sqlite3_bind_blob(S, 4, Bytes.constData(), static_cast<int>(Bytes.size()), SQLITE_STATIC);
        sqlite3_bind_text(S, 5, "Pat Adjuster", -1, SQLITE_STATIC);
        sqlite3_bind_double(S, 6, 46000.5);
        S.Step("insert");
    }
}

void RawDelete(const QString& File, int ClaimId)
{
    TRawDatabase(File).Exec("DELETE FROM Photo WHERE ClaimId = " + QByteArray::number(ClaimId));
}

void AddClaim(int ClaimId)
{
    TTable T;
    T.SetDatabaseName(QStringLiteral("Shared"));
    T.SetTableName(QStringLiteral("Claim"));
    T.Open();
    T.Append();
    T.FieldByName(QStringLiteral("ClaimId")).SetAsInteger(ClaimId);
    T.FieldByName(QStringLiteral("FileNumber")).SetAsString(QStringLiteral("F%1").arg(ClaimId));
    T.FieldByName(QStringLiteral("Adjuster")).SetAsString(QStringLiteral("Pat Adjuster"));
    T.Post();
}

TClaimForm* OpenOnPhotos(TMainForm& Main, int ClaimId)
{
    auto* C = CreateForm<TClaimForm>(&Main);
    C->OpenClaim(ClaimId);
    C->PageControl->setCurrentWidget(C->PhotoTab);
    C->PhotoDBCtrlGrid->grab();
    return C;
}

void Close(TClaimForm* C)
{
    C->FModified = false;
    C->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char** argv)
{
    Bench::TProgram Program(argc, argv);
    const QString& Base = Program.Base;
    Program.SetNames();
    if (AppRegistry->OpenAppKey(QString(), true, true)) {
        AppRegistry->WriteInteger(QStringLiteral("NormalShutdown"), 1);
        AppRegistry->CloseKey();
    }

    const QByteArray Photo = CameraJpeg();
    QStringList Files;
    for (int I = 0; I < AddCount; ++I) {
        Files << Base + QStringLiteral("photo %1.jpg").arg(I);
        QFile F(Files.last());
        if (!F.open(QIODevice::WriteOnly) || F.write(Photo) != Photo.size())
            return 1;
    }
    std::printf("photo: %.2f MB\n", Photo.size() / 1e6);

    // The schema, then 500 photos of claim 2 written outside the program.
    Program.MakeSchema(Base);
    const QString LocalFile = Base + "Local/tables.sqlite";
    const QString SharedFile = Base + "Shared/tables.sqlite";
    {
        QStringList Many;
        for (int I = 0; I < ScrollCount; ++I)
            Many << Files.at(I % AddCount);
        RawInsert(SharedFile, Many, 2);
    }
    Program.Start(Base);
    for (const QString Db : {QStringLiteral("Local"), QStringLiteral("Shared")})
        Session.DatabaseByName(Db).Execute("PRAGMA \"" + Db + "\".mmap_size = 0");
    AddClaim(1);
    AddClaim(2);
    AddClaim(3);

    TMainForm& Main = Program.ShowMainForm(1000, 760, true);

    // Adding: the best of three runs each, taken in turns.
    double Raw = 1e30, Page = 1e30;
    for (int Run = 0; Run < 3; ++Run) {
        QElapsedTimer T;
        T.start();
        RawInsert(LocalFile, Files, 999);
        Raw = std::min(Raw, T.nsecsElapsed() / 1e6);
        RawDelete(LocalFile, 999);

        TClaimForm* C = OpenOnPhotos(Main, 1);
        TScriptedFileDialogs Dialogs;
        Dialogs.ExpectOpen(Files);
        C->PhotoNewAction->Update();
        T.restart();
        C->PhotoNewAction->Execute();
        Page = std::min(Page, T.nsecsElapsed() / 1e6);
        if (C->PhotoTable->RecordCount() != AddCount)
            return 1;
        Close(C);
    }
    // Each new photo's id comes from the key generator of "Shared": drawn in
    // a commit of its own each, they would cost this much on top (the page
    // draws the ids of all chosen files in one commit).
    QElapsedTimer Ids;
    Ids.start();
    for (int I = 0; I < AddCount; ++I)
        NextId(QStringLiteral("Shared"), QStringLiteral("Generate"), QStringLiteral("BenchPhoto"),
               QStringLiteral("PhotoId"));
    const double IdMs = Ids.nsecsElapsed() / 1e6;
    std::printf(
        "add %d photos: raw inserts %.0f ms, the page %.0f ms (%d ids drawn one commit each: %.0f ms)\n",
        AddCount, Raw, Page, AddCount, IdMs);
    std::printf("add, page / raw prepared statements: %.2f (target at most 1.30)\n", Page / Raw);

    // Scrolling: the memory of an empty claim's page first.
    TClaimForm* Empty = OpenOnPhotos(Main, 3);
    const long EmptyKiB = StatusKiB("VmRSS");
    Close(Empty);
    ResetPeak();
    TClaimForm* C = OpenOnPhotos(Main, 2);
    std::printf("opening the claim of %d photos: peak resident memory %.1f MB above an empty claim\n",
                ScrollCount, (StatusKiB("VmHWM") - EmptyKiB) / 1024.0);
    std::fflush(stdout);
    ResetPeak();
    const long BeforeScrollKiB = StatusKiB("VmRSS");
    QElapsedTimer T;
    T.start();
    int Steps = 0;
    for (C->PhotoTable->First(); !C->PhotoTable->Eof(); C->PhotoTable->Next()) {
        C->PhotoDBCtrlGrid->grab();
        ++Steps;
    }
    const double ScrollMs = T.nsecsElapsed() / 1e6;
    const long PeakKiB = StatusKiB("VmHWM");
    std::printf("scroll %d photos: %d steps, %.1f ms per step\n", ScrollCount, Steps, ScrollMs / Steps);
    std::printf("scrolling: peak resident memory %.1f MB above an empty claim (target under 150 MB), "
                "%.1f MB above the opened claim\n",
                (PeakKiB - EmptyKiB) / 1024.0, (PeakKiB - BeforeScrollKiB) / 1024.0);
    Close(C);
    return Steps == ScrollCount ? 0 : 1;
}
