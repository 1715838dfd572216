// The organizer opening over 100,000 claims and painting its first screen,
// against the same organizer opening over 50 claims, measured in the same
// run: the cost of the window must not grow with the number of claims.
// Beside it, the former figure: the same opening against plain sqlite3
// reading the first 50 rows of the table in key order. The organizer's
// figures include its status-due check at opening and the switch back to
// "All Claims".

#include "bench/BenchSupport.h"
#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "lib/QVAppSes.h"
#include "lib/QVForm.h"
#include "platform/db/DBSession.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/MDIFrame.h"
#include "platform/ui/FormTypes.h"
#include "platform/ui/DBGrid.h"
#include "platform/db/DBTable.h"
#include "workspace/Main.h"
#include "workspace/Organize.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int ClaimCount = 100000;
constexpr int FewClaims = 50;
constexpr int Runs = 7;

using Bench::TRawDatabase;
using Bench::TRawStatement;

// Claims over two years: most closed, none status-due (the open ones were
// reported on lately), so the alarm's check at opening reads every claim.
void FillClaims(const QString& File, int Count)
{
    TRawDatabase Db(File);
    Db.Exec("BEGIN");
    TRawStatement S(Db,
                    "INSERT INTO Claim (ClaimId, FileNumber, ClaimNumber, LastName, FirstName, "
                    "DateTimeAssigned, DateTimeContacted, DateClosed, DateTimeStatus, Accessed) "
                    "VALUES (?,?,?,?,?,?,?,?,?,?)");
    const double Today = TClock::Instance().DateValue();
    for (int I = 1; I <= Count; ++I) {
        const double Assigned = Today - 730 + (I % 730) + 0.4;
        const bool Closed = I % 10 < 8;
        const QByteArray File = QByteArray::number(26000000 + I);
        const QByteArray Number = "HO-" + QByteArray::number(400000 + I * 7 % 99991);
        const QByteArray Last = "Insured" + QByteArray::number(I % 977);
        sqlite3_bind_int(S, 1, I);
        sqlite3_bind_text(S, 2, File.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(S, 3, Number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(S, 4, Last.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(S, 5, "Pat", -1, SQLITE_STATIC);
        sqlite3_bind_double(S, 6, Assigned);
        sqlite3_bind_double(S, 7, Assigned + 1);
        if (Closed)
            sqlite3_bind_double(S, 8, std::min(Today, Assigned + 40));
        else
            sqlite3_bind_null(S, 8);
        // Open claims mostly reported on lately; every 50th is due.
        sqlite3_bind_double(S, 9, I % 50 == 0 ? Today - 30 : Today - (I % 15));
        sqlite3_bind_int(S, 10, 1);
        S.Step("insert");
    }
    Db.Exec("COMMIT");
}

// The baseline: a connection, the first 50 rows in key order, the columns
// the list shows read as text.
void RawFirstRows(const QString& File)
{
    size_t Bytes = 0;
    {
        TRawDatabase Db(File, SQLITE_OPEN_READONLY);
        TRawStatement S(Db,
                        "SELECT FileNumber, ClaimNumber, LastName, FirstName, DateTimeAssigned, "
                        "DateTimeContacted, DateClosed, DateTimeStatus FROM Claim ORDER BY ClaimId LIMIT 50");
        while (sqlite3_step(S) == SQLITE_ROW)
            for (int C = 0; C < 8; ++C)
                if (const unsigned char* T = sqlite3_column_text(S, C))
                    Bytes += std::strlen(reinterpret_cast<const char*>(T));
    }
    if (Bytes == 0)
        std::exit(1);
}

double Median(const std::function<void()>& Work)
{
    return Bench::MedianMs(Runs, Work);
}

// A data folder made by the program with Count claims written into it.
void MakeData(Bench::TProgram& Program, const QString& Base, int Count)
{
    Program.MakeSchema(Base);
    FillClaims(Base + "Shared/tables.sqlite", Count);
}

// The median time of the organizer opening and painting its first screen
// over the data folder Base; Also runs with the program started there.
double OrganizerOpening(Bench::TProgram& Program, const QString& Base, int Count,
                        const std::function<void()>& Also = {})
{
    Program.Start(Base);
    // The main form opens an organizer of its own; the runs make their own.
    TMainForm& Main = Program.ShowMainForm(1000, 700);
    delete FindMDIChild<TOrganizerForm>(&Main);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing (which writes the window placement) is not part of the figure.
    std::vector<double> Times;
    for (int I = 0; I < Runs; ++I) {
        QElapsedTimer T;
        T.start();
        auto* O = CreateForm<TOrganizerForm>(&Main);
        O->ClaimDBGrid->grab();  // paints the first screen
        Times.push_back(double(T.nsecsElapsed()) / 1e6);
        if (O->ClaimDBGrid->model()->rowCount() != Count)
            std::exit(1);
        delete O;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (Also)
        Also();
    Program.Stop();
    return Bench::MedianOf(std::move(Times));
}

}  // namespace

int main(int argc, char** argv)
{
    Bench::TProgram Program(argc, argv);
    Program.SetNames();

    const QString Many = Program.Base + "many/";
    const QString Few = Program.Base + "few/";
    MakeData(Program, Many, ClaimCount);
    MakeData(Program, Few, FewClaims);
    const QString File = Many + "Shared/tables.sqlite";

    const double Raw = Median([&] { RawFirstRows(File); });
    double PlainOpen = 0, FilterOpen = 0;
    const double Organizer = OrganizerOpening(Program, Many, ClaimCount, [&] {
        PlainOpen = Median([&] {
            TTable T;
            T.SetDatabaseName("Shared");
            T.SetTableName("Claim");
            T.Open();
        });
        FilterOpen = Median([&] {
            TTable T;
            T.SetDatabaseName("Shared");
            T.SetTableName("Claim");
            T.SetFilter("DateClosed IS NULL AND DateTimeAssigned IS NOT NULL");
            T.SetFiltered(true);
            T.Open();
        });
    });
    const double Small = OrganizerOpening(Program, Few, FewClaims);
    std::printf("  plain table open: %.3f ms, filtered open %.3f ms\n", PlainOpen, FilterOpen);
    std::printf("  sqlite3, first 50 rows in key order:          %.3f ms\n", Raw);
    std::printf("  organizer open and first screen, %d claims:     %.3f ms\n", FewClaims, Small);
    std::printf("  organizer open and first screen, %d claims: %.3f ms\n", ClaimCount, Organizer);
    std::printf("organizer over %d / over %d claims: %.2f (target at most 1.5); "
                "former figure, over sqlite3 first 50 rows: %.2f\n",
                ClaimCount, FewClaims, Organizer / Small, Organizer / Raw);
    return 0;
}
