// The organizer's commands over a large list, each against its baseline
// measured in the same run:
// - Export of 100 selected claims (folder picker answered at once, new
//   files) against calling ExportClaim for the same 100 claims directly:
//   the command's own overhead.
// - Find over 100,000 claims for a last name that only the last row holds,
//   against one plain sqlite3 SELECT scanning the same column with the same
//   upper-case match.

#include "bench/BenchSupport.h"
#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "lib/QVAppSes.h"
#include "lib/QVForm.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MDIFrame.h"
#include "platform/ui/ScriptedFileDialogs.h"
#include "platform/ui/ScriptedMessages.h"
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
constexpr int ExportCount = 100;
constexpr int Runs = 7;

using Bench::TRawDatabase;
using Bench::TRawStatement;

// The claims, written outside the program; only the last one is "Zyzzyva".
void FillClaims(const QString& File)
{
    TRawDatabase Db(File);
    Db.Exec("BEGIN");
    TRawStatement S(Db,
                    "INSERT INTO Claim (ClaimId, FileNumber, ClaimNumber, LastName, FirstName, "
                    "DateTimeAssigned, LossAddress1, LossCity, LossState, LossPostalCode, Accessed) "
                    "VALUES (?,?,?,?,?,?,?,?,?,?,1)");
    const double Today = TClock::Instance().DateValue();
    for (int I = 1; I <= ClaimCount; ++I) {
        const QByteArray FileNumber = QByteArray::number(26000000 + I);
        const QByteArray Number = "HO-" + QByteArray::number(400000 + I * 7 % 99991);
        const QByteArray Last = I == ClaimCount ? "Zyzzyva" : "Insured" + QByteArray::number(I % 977);
        sqlite3_bind_int(S, 1, I);
        sqlite3_bind_text(S, 2, FileNumber.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(S, 3, Number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(S, 4, Last.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(S, 5, "Pat", -1, SQLITE_STATIC);
        sqlite3_bind_double(S, 6, Today - (I % 700) + 0.4);
        sqlite3_bind_text(S, 7, "12 Oak Street", -1, SQLITE_STATIC);
        sqlite3_bind_text(S, 8, "Mobile", -1, SQLITE_STATIC);
        sqlite3_bind_text(S, 9, "AL", -1, SQLITE_STATIC);
        sqlite3_bind_text(S, 10, "36602", -1, SQLITE_STATIC);
        S.Step("insert");
    }
    Db.Exec("COMMIT");
}

// The baseline of Find: the same column, upper-cased (SQLite's upper()
// maps a to z only, as Find does), searched for the text anywhere in it.
int RawFind(const QString& File, const char* Wanted)
{
    TRawDatabase Db(File, SQLITE_OPEN_READONLY);
    TRawStatement S(Db, "SELECT ClaimId FROM Claim WHERE instr(upper(LastName), upper(?)) > 0");
    sqlite3_bind_text(S, 1, Wanted, -1, SQLITE_STATIC);
    int Found = 0;
    while (sqlite3_step(S) == SQLITE_ROW)
        Found = sqlite3_column_int(S, 0);
    return Found;
}

double Ms(const std::function<void()>& Work)
{
    QElapsedTimer T;
    T.start();
    Work();
    return double(T.nsecsElapsed()) / 1e6;
}

using Bench::MedianOf;

}  // namespace

int main(int argc, char** argv)
{
    Bench::TProgram Program(argc, argv);
    const QString& Base = Program.Base;
    Program.SetNames();
    Program.MakeSchema(Base);
    const QString File = Base + "Shared/tables.sqlite";
    FillClaims(File);
    Program.Start(Base);

    TMainForm& Main = Program.ShowMainForm(1000, 700);
    auto* O = FindMDIChild<TOrganizerForm>(&Main);
    if (!O)
        return 1;
    TTable& T = *O->ClaimTable;
    TScriptedMessages Messages;
    Messages.OnProblem = [](const QString& P) {
        std::fprintf(stderr, "unexpected: %s\n", qPrintable(P));
        std::exit(1);
    };

    // Export: 100 claims spread over the list, into a new folder each run.
    std::vector<int> Ids;
    for (int I = 0; I < ExportCount; ++I)
        Ids.push_back(1 + I * (ClaimCount / ExportCount));
    for (int Id : Ids) {
        T.Locate("ClaimId", Id);
        O->ClaimDBGrid->SelectedRows().Select(T.GetBookmark(), true);
    }
    int Run = 0;
    std::vector<double> Direct, Command;
    for (int I = 0; I < Runs; ++I) {
        const QString A = Base + QStringLiteral("direct%1/").arg(I);
        QDir().mkpath(A);
        Direct.push_back(Ms([&] {
            for (int Id : Ids)
                AppDataModule->ExportClaim(Id, "Shared", A + QString::number(Id) + ".qve");
        }));
        const QString B = Base + QStringLiteral("command%1").arg(Run++);
        QDir().mkpath(B);
        TScriptedFileDialogs Dialogs;
        Dialogs.ExpectFolder(B);
        Command.push_back(Ms([&] { O->ExportAction->trigger(); }));
        if (QDir(B).entryList(QDir::Files).size() != ExportCount)
            return 1;
    }
    const double DirectMs = MedianOf(Direct), CommandMs = MedianOf(Command);

    // Find: "zyzzyva" in "Last Name", found in the last row.
    std::vector<double> Raw, Find;
    for (int I = 0; I < Runs; ++I) {
        int Found = 0;
        Raw.push_back(Ms([&] { Found = RawFind(File, "zyzzyva"); }));
        if (Found != ClaimCount)
            return 1;
        Find.push_back(Ms([&] {
            O->FFindField = T.FindField("LastName");
            O->FFindValue = "zyzzyva";
            O->FFindRestart = true;
            if (!O->FindNextMatch())
                std::exit(1);
        }));
        if (T.FieldByName("ClaimId").AsInteger() != ClaimCount)
            return 1;
    }
    const double RawMs = MedianOf(Raw), FindMs = MedianOf(Find);

    std::printf("export of %d selected claims:\n", ExportCount);
    std::printf("  ExportClaim called directly: %.3f ms\n", DirectMs);
    std::printf("  organizer's Export command:  %.3f ms\n", CommandMs);
    std::printf("export command / direct calls: %.2f (target at most 1.1)\n", CommandMs / DirectMs);
    std::printf("find over %d claims, match in the last row:\n", ClaimCount);
    std::printf("  sqlite3 SELECT with upper() and instr(): %.3f ms\n", RawMs);
    std::printf("  organizer's Find:                        %.3f ms\n", FindMs);
    std::printf("find / sqlite3 scan: %.2f (target at most 3)\n", FindMs / RawMs);
    return 0;
}
