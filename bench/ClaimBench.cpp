// The claim window over one large claim: 100 contacts, 2,000 activities and
// 200 photos of 1 MB. OpenClaim up to the window's first paint against the
// data module's CheckOutClaim of the same claim alone, SaveClaim against
// CheckInClaim alone, and the peak resident memory of opening that claim
// next to that of opening an empty claim.

#include "bench/BenchSupport.h"
#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "lib/QVAppSes.h"
#include "lib/QVForm.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormTypes.h"
#include "workspace/Claim.h"
#include "workspace/Main.h"
#include "workspace/Organize.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int BigClaim = 1;
constexpr int EmptyClaim = 2;
constexpr int Contacts = 100;
constexpr int Activities = 2000;
constexpr int Photos = 200;
constexpr int PhotoBytes = 1 << 20;
constexpr int Runs = 5;

void FillClaims(const QString& File)
{
    Bench::TRawDatabase Db(File);
    Db.Exec("BEGIN");
    Db.Exec("INSERT INTO Claim (ClaimId, FileNumber, LastName, Accessed) VALUES (1, 'B-1', 'Large', 1), "
            "(2, 'E-2', 'Empty', 1)");
    for (int C = 0; C < Contacts; ++C) {
        Db.Exec("INSERT INTO Contact (ClaimId, ContactId, ContactTypeId, ContactLastName) VALUES (1, "
                + QByteArray::number(C) + ", 0, 'Contact " + QByteArray::number(C) + "')");
        Db.Exec(
            "INSERT INTO CntctLoc (ClaimId, ContactId, ContactLocationId, CLocTypeId, CLocCity) VALUES (1, "
            + QByteArray::number(C) + ", 0, 0, 'Tulsa')");
    }
    {
        Bench::TRawStatement S(Db,
                               "INSERT INTO Activity (ClaimId, ActivityId, ActivityDateTime, "
                               "ActivityDescription, DirtyActivity) VALUES (1, ?, ?, ?, 0)");
        for (int A = 1; A <= Activities; ++A) {
            const QByteArray Text = "Called the insured about the roof, entry " + QByteArray::number(A);
            sqlite3_bind_int(S, 1, A);
            sqlite3_bind_double(S, 2, 46000.0 + A * 0.01);
            sqlite3_bind_text(S, 3, Text.constData(), -1, SQLITE_TRANSIENT);
            S.Step("activity");
        }
    }
    {
        Bench::TRawStatement S(Db,
                               "INSERT INTO Photo (ClaimId, PhotoId, PhotoOrder, Photo, PhotoTakenBy) "
                               "VALUES (1, ?, ?, ?, 'Adjuster')");
        QByteArray Bytes(PhotoBytes, Qt::Uninitialized);
        for (int P = 1; P <= Photos; ++P) {
            QRandomGenerator(uint(P)).fillRange(reinterpret_cast<quint32*>(Bytes.data()), PhotoBytes / 4);
            sqlite3_bind_int(S, 1, P);
            sqlite3_bind_int(S, 2, P);
            sqlite3_bind_blob(S, 3, Bytes.constData(), int(Bytes.size()), SQLITE_STATIC);
            S.Step("photo");
        }
    }
    Db.Exec("COMMIT");
}

double Ms(const QElapsedTimer& T)
{
    return double(T.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> V)
{
    return Bench::MedianOf(std::move(V));
}

// A figure of /proc/self/status in MB: VmHWM the peak resident set,
// RssAnon the present resident memory that is no file's pages (the
// databases are read through a memory map, whose pages are the file's).
double StatusMB(const char* Name)
{
    const long KiB = Bench::StatusKiB(Name);
    return KiB < 0 ? -1 : KiB / 1024.0;
}

TClaimForm* Open(TMainForm& Main, int ClaimId)
{
    auto* C = CreateForm<TClaimForm>(&Main);
    C->OpenClaim(ClaimId);
    C->Window()->grab();  // the first paint
    return C;
}

void Close(TClaimForm* C)
{
    C->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The program's start over the folders at Base, as the main block makes it.
TMainForm& Start(Bench::TProgram& Program, const QString& Base)
{
    Program.SetNames();
    Program.Start(Base);
    TMainForm& Main = Program.ShowMainForm(1000, 700);
    delete FindMDIChild<TOrganizerForm>(&Main);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Main;
}

// A program of its own opens one claim and tells its peak resident memory,
// so that what the other runs left behind does not count.
struct TPeak {
    double Peak = 0, Anon = 0;
};

TPeak PeakOfOpening(const QString& Program, const QString& Base, int ClaimId)
{
    QProcess P;
    P.start(Program, {"--peak", Base, QString::number(ClaimId)});
    if (!P.waitForFinished(600000) || P.exitCode() != 0) {
        std::fprintf(stderr, "the peak run failed: %s\n", P.readAllStandardError().constData());
        std::exit(1);
    }
    const QList<QByteArray> Figures = P.readAllStandardOutput().trimmed().split(' ');
    return {Figures.value(0).toDouble(), Figures.value(1).toDouble()};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--peak") {
        // The data folder and registry are those of the calling run.
        const QString Base = QString::fromLocal8Bit(argv[2]);
        const int ClaimId = QByteArray(argv[3]).toInt();
        Bench::TProgram Program(argc, argv, Bench::TProgram::Windows, Bench::TProgram::InheritedRegistry);
        TClaimForm* C = Open(Start(Program, Base), ClaimId);
        std::printf("%.1f %.1f\n", StatusMB("VmHWM"), StatusMB("RssAnon"));
        Close(C);
        return 0;
    }
    Bench::TProgram Program(argc, argv);
    const QString& Base = Program.Base;

    // The schema first, then the claims written outside the program.
    Start(Program, Base);
    Program.Stop();
    FillClaims(Base + "Shared/tables.sqlite");
    TMainForm& Main = Start(Program, Base);
    TAppDataModule& M = *AppDataModule;

    // A first round warms the file cache for both sides alike.
    Close(Open(Main, BigClaim));

    std::vector<double> CheckOut, OpenTimes, CheckIn, SaveTimes;
    for (int I = 0; I < Runs; ++I) {
        M.EmptyClaimTables("Local");
        QElapsedTimer T;
        T.start();
        M.CheckOutClaim(BigClaim, "Shared", "Local");
        CheckOut.push_back(Ms(T));
        T.restart();
        M.CheckInClaim(BigClaim, "Local", "Shared");
        CheckIn.push_back(Ms(T));
        M.EmptyClaimTables("Local");

        T.restart();
        TClaimForm* C = Open(Main, BigClaim);
        OpenTimes.push_back(Ms(T));
        if (C->ActivityTable->RecordCount() != Activities || C->PhotoTable->RecordCount() != Photos)
            std::exit(1);
        C->ClaimTable->Edit();
        C->ClaimTable->FieldByName("FirstName").SetAsString("Run " + QString::number(I));
        T.restart();
        C->SaveClaim();
        SaveTimes.push_back(Ms(T));
        Close(C);
    }
    Program.Stop();

    const QString Self = QCoreApplication::applicationFilePath();
    const TPeak Empty = PeakOfOpening(Self, Base, EmptyClaim);
    const TPeak Big = PeakOfOpening(Self, Base, BigClaim);

    const double Out = Median(CheckOut), Opened = Median(OpenTimes), In = Median(CheckIn),
                 Saved = Median(SaveTimes);
    std::printf("claim: %d contacts, %d activities, %d photos of %d KB\n", Contacts, Activities, Photos,
                PhotoBytes / 1024);
    std::printf("  CheckOutClaim alone:             %.1f ms\n", Out);
    std::printf("  OpenClaim up to the first paint: %.1f ms\n", Opened);
    std::printf("  CheckInClaim alone:              %.1f ms\n", In);
    std::printf("  SaveClaim:                       %.1f ms\n", Saved);
    std::printf("OpenClaim / CheckOutClaim: %.2f (target at most 1.5)\n", Opened / Out);
    std::printf("SaveClaim / CheckInClaim: %.2f (target at most 1.2)\n", Saved / In);
    std::printf("a program opening a claim, empty / large:\n");
    std::printf("  peak resident memory:         %.1f MB / %.1f MB: %.1f MB more\n", Empty.Peak, Big.Peak,
                Big.Peak - Empty.Peak);
    std::printf("  of which no file's, at paint: %.1f MB / %.1f MB: %.1f MB more (target less than 64)\n",
                Empty.Anon, Big.Anon, Big.Anon - Empty.Anon);
    return 0;
}
