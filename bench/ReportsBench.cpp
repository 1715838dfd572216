// The progress report over 10,000 open claims written to a PDF, against
// plain sqlite3 running the report's own query; and the file activity
// sheet of a claim with 2,000 activities to a PDF, against plain sqlite3
// reading those rows. Both measured in the same run.

#include "bench/BenchSupport.h"
#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "lib/QVAppSes.h"
#include "platform/db/DBSession.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Application.h"
#include "reports/ActivityRpt.h"
#include "reports/ProgressRpt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int ClaimCount = 10000;
constexpr int ActivityCount = 2000;
constexpr int Runs = 5;

using Bench::TRawDatabase;
using Bench::TRawStatement;

void Fill(const QString& SharedFile, const QString& LocalFile)
{
    const double Today = TClock::Instance().DateValue();
    {
        TRawDatabase Db(SharedFile);
        Db.Exec("BEGIN");
        TRawStatement S(Db,
                        "INSERT INTO Claim (ClaimId, FileNumber, ClaimNumber, LastName, FirstName, Adjuster, "
                        "AdjusterCode, DateTimeAssigned, DateTimeContacted, DateTimeInspected, "
                        "DateTimeAppointment, DateTimeStatus) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        for (int I = 1; I <= ClaimCount; ++I) {
            const double Assigned = Today - (I % 400) + 0.4;
            const QByteArray File = QByteArray::number(26000000 + I);
            const QByteArray Number = "HO-" + QByteArray::number(400000 + I * 7 % 99991);
            const QByteArray Last = "Insured" + QByteArray::number(I % 977);
            sqlite3_bind_int(S, 1, I);
            sqlite3_bind_text(S, 2, File.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(S, 3, Number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(S, 4, Last.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(S, 5, "Pat", -1, SQLITE_STATIC);
            sqlite3_bind_text(S, 6, "Jo Adjuster", -1, SQLITE_STATIC);
            sqlite3_bind_text(S, 7, "JA1", -1, SQLITE_STATIC);
            sqlite3_bind_double(S, 8, Assigned);
            sqlite3_bind_double(S, 9, Assigned + 1);
            if (I % 3)
                sqlite3_bind_double(S, 10, Assigned + 2);
            else
                sqlite3_bind_null(S, 10);
            sqlite3_bind_double(S, 11, Assigned + 2.5);
            sqlite3_bind_double(S, 12, Today - (I % 45));
            S.Step("insert");
        }
        Db.Exec("COMMIT");
    }

    TRawDatabase Db(LocalFile);
    Db.Exec("BEGIN");
    Db.Exec("INSERT INTO Claim (ClaimId, FileNumber, LastName) VALUES (1, '26000001', 'Lee')");
    {
        TRawStatement S(Db,
                        "INSERT INTO Activity (ClaimId, ActivityId, ActivityDateTime, ActivityDescription) "
                        "VALUES (1,?,?,?)");
        for (int I = 1; I <= ActivityCount; ++I) {
            const QByteArray Text = "Called the insured about the roof, left a message; entry "
                + QByteArray::number(I) + (I % 5 == 0 ? "\nSecond line of notes." : "");
            sqlite3_bind_int(S, 1, I);
            sqlite3_bind_double(S, 2, Today - 400 + I / 5.0);
            sqlite3_bind_text(S, 3, Text.constData(), -1, SQLITE_TRANSIENT);
            S.Step("insert");
        }
    }
    Db.Exec("COMMIT");
}

// Every column of every row, as the engine would hand them on.
size_t RawRead(const QString& File, const char* SQL, double Bind)
{
    size_t Bytes = 0;
    {
        TRawDatabase Db(File, SQLITE_OPEN_READONLY);
        TRawStatement S(Db, SQL);
        sqlite3_bind_double(S, 1, Bind);
        while (sqlite3_step(S) == SQLITE_ROW)
            for (int C = 0; C < sqlite3_column_count(S); ++C)
                if (const unsigned char* T = sqlite3_column_text(S, C))
                    Bytes += std::strlen(reinterpret_cast<const char*>(T));
    }
    if (Bytes == 0)
        std::exit(1);
    return Bytes;
}

double Median(const std::function<void()>& Work)
{
    return Bench::MedianMs(Runs, Work);
}

template <class TForm> void ToPDF(TppReport TForm::*Report, const QString& File)
{
    auto Form = TReportForm::Create<TForm>(nullptr);
    TppReport& R = (*Form).*Report;
    R.DeviceType = dtPDF;
    R.PDFFileName = File;
    R.Print();
}

}  // namespace

int main(int argc, char** argv)
{
    Bench::TProgram Program(argc, argv);
    const QString& Base = Program.Base;
    Program.SetNames();
    Program.MakeSchema(Base);
    const QString Shared = Base + "Shared/tables.sqlite";
    const QString Local = Base + "Local/tables.sqlite";
    Fill(Shared, Local);
    Program.Start(Base);

    const double Today = TClock::Instance().DateValue();
    // The report's query as the engine runs it, the date part taken by a cast.
    const double RawProgress = Median([&] {
        RawRead(Shared,
                "SELECT Claim.*, ?1 - CAST(DateTimeAssigned AS INTEGER) AS Age FROM Claim "
                "WHERE DateClosed IS NULL ORDER BY Age DESC",
                Today);
    });
    const QString ProgressPDF = Base + "progress.pdf";
    const double Progress = Median([&] { ToPDF(&TProgressReportForm::ProgressReport, ProgressPDF); });

    const double RawActivity = Median(
        [&] { RawRead(Local, "SELECT * FROM Activity WHERE ClaimId = ?1 ORDER BY ActivityDateTime", 1); });
    const QString ActivityPDF = Base + "activity.pdf";
    const double Activity = Median([&] { ToPDF(&TActivityReportForm::ActivityReport, ActivityPDF); });

    const double QueryOpen = Median([&] {
        auto Form = TReportForm::Create<TProgressReportForm>(nullptr);
        Form->ClaimQuery.Open();
    });
    const double Generate = Median([&] {
        auto Form = TReportForm::Create<TProgressReportForm>(nullptr);
        Form->ProgressReport.Generate();
    });
    const double ActGenerate = Median([&] {
        auto Form = TReportForm::Create<TActivityReportForm>(nullptr);
        Form->ActivityReport.Generate();
    });
    const double ActOpen = Median([&] {
        auto Form = TReportForm::Create<TActivityReportForm>(nullptr);
        Form->ClaimTable.Open();
        Form->ActivityTable.Open();
        for (Form->ActivityTable.First(); !Form->ActivityTable.Eof(); Form->ActivityTable.Next())
            Form->ActivityTable.FieldByName("ActivityDescription").AsString();
    });
    std::printf("progress report, %d open claims\n", ClaimCount);
    std::printf("  sqlite3, the report's query:  %.3f ms\n", RawProgress);
    std::printf("  report to PDF (%lld bytes):  %.3f ms\n",
                static_cast<long long>(QFileInfo(ProgressPDF).size()), Progress);
    std::printf("    of which the query opened: %.3f ms, the pages made (two passes): %.3f ms\n", QueryOpen,
                Generate);
    std::printf("progress PDF / sqlite3 query: %.2f (target at most 3)\n", Progress / RawProgress);
    std::printf("file activity sheet, %d activities\n", ActivityCount);
    std::printf("  sqlite3, the activity rows:  %.3f ms\n", RawActivity);
    std::printf("  sheet to PDF (%lld bytes):   %.3f ms\n",
                static_cast<long long>(QFileInfo(ActivityPDF).size()), Activity);
    std::printf("    of which the rows walked: %.3f ms, the pages made (two passes): %.3f ms\n", ActOpen,
                ActGenerate);
    std::printf("activity PDF / sqlite3 rows: %.2f (target at most 3)\n", Activity / RawActivity);
    return 0;
}
