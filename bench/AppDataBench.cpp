// Whole-claim operations of the data module on one claim of 100 contacts,
// 2,000 activities and 200 photos of 1 MB: CheckOutClaim and CheckInClaim
// against the same statements run through SQLite's C API in one
// transaction, and ExportClaim against copying as many bytes with plain file
// I/O (on the freshly written claim, and again after the check-ins). Prints
// each as a ratio of its baseline, measured in the same run.

#include "bench/BenchSupport.h"
#include "data/AppData.h"
#include "lib/QVAppSes.h"
#include "platform/db/DBQuery.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

constexpr int Rounds = 5;
const QStringList ClaimTables = {"Claim", "Contact", "CntctLoc", "Activity", "Photo", "Attach"};

double Seconds(const std::function<void()>& Work)
{
    const auto Start = std::chrono::steady_clock::now();
    Work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// The best of some rounds of each, taken in turns so that both see the same
// state of the machine; Prepare runs untimed before each.
std::pair<double, double> Best(const std::function<void()>& Prepare, const std::function<void()>& Baseline,
                               const std::function<void()>& Work)
{
    double B = 1e30, W = 1e30;
    for (int I = 0; I < Rounds; ++I) {
        Prepare();
        B = std::min(B, Seconds(Baseline));
        Prepare();
        W = std::min(W, Seconds(Work));
    }
    return {B, W};
}

void Raw(sqlite3* Db, const QString& SQL)
{
    char* Msg = nullptr;
    if (sqlite3_exec(Db, SQL.toUtf8().constData(), nullptr, nullptr, &Msg) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(SQL), Msg);
        sqlite3_free(Msg);
        std::exit(1);
    }
}

QString ColumnList(const QString& DatabaseName, const QString& Table)
{
    TTable T;
    T.SetDatabaseName(DatabaseName);
    T.SetTableName(Table);
    T.UpdateFieldDefs();
    QStringList Names;
    for (const TFieldDef& D : T.FieldDefs())
        Names << '"' + D.Name + '"';
    return Names.join(", ");
}

void Append(const QString& Table, const QVariantMap& Values, TTable& T)
{
    if (T.TableName() != Table) {
        T.Close();
        T.SetDatabaseName("Shared");
        T.SetTableName(Table);
        T.Open();
    }
    T.Append();
    for (auto It = Values.begin(); It != Values.end(); ++It)
        T.FieldByName(It.key()).SetValue(It.value());
    T.Post();
}

void FillClaim(int ClaimId)
{
    TDatabase& Db = Session.DatabaseByName("Shared");
    Db.StartTransaction();
    TTable T;
    Append("Claim", {{"ClaimId", ClaimId}, {"FileNumber", "F-1"}, {"LastName", "Insured"}}, T);
    for (int C = 0; C < 100; ++C)
        Append("Contact", {{"ClaimId", ClaimId}, {"ContactId", C}, {"ContactLastName", "Contact"}}, T);
    for (int C = 0; C < 100; ++C)
        Append("CntctLoc",
               {{"ClaimId", ClaimId}, {"ContactId", C}, {"ContactLocationId", 0}, {"CLocCity", "Tulsa"}}, T);
    for (int A = 0; A < 2000; ++A)
        Append("Activity",
               {{"ClaimId", ClaimId},
                {"ActivityId", A + 1},
                {"ActivityDateTime", 45000.0 + A},
                {"ActivityDescription", QString("Called the insured about the roof, entry %1.").arg(A)}},
               T);
    for (int P = 0; P < 200; ++P) {
        QByteArray Photo(1 << 20, Qt::Uninitialized);
        for (int I = 0; I < Photo.size(); ++I)
            Photo[I] = char((I * 131 + P) & 0xff);
        Append("Photo", {{"ClaimId", ClaimId}, {"PhotoId", P + 1}, {"PhotoOrder", P + 1}, {"Photo", Photo}},
               T);
    }
    Append("Attach", {{"ClaimId", ClaimId}, {"AttachmentId", 1}, {"AttachmentFileName", "a.txt"}}, T);
    T.Close();
    Db.Commit();
}

void CopyFile(const QString& From, const QString& To)
{
    {
        const int In = ::open(QFile::encodeName(From).constData(), O_RDONLY);
        const int Out = ::open(QFile::encodeName(To).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char> Buffer(1 << 20);
        for (ssize_t N; (N = ::read(In, Buffer.data(), Buffer.size())) > 0;)
            if (::write(Out, Buffer.data(), static_cast<size_t>(N)) != N)
                std::exit(1);
        ::fsync(Out);
        ::close(In);
        ::close(Out);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Bench::TProgram Program(argc, argv, Bench::TProgram::Console);
    const QString& Base = Program.Base;
    Program.Start(Base);
    TAppDataModule& M = *AppDataModule;
    FillClaim(1);

    const QString Export = Base + "claim.qve";
    M.ExportClaim(1, "Shared", Export);
    const qint64 Bytes = QFileInfo(Export).size();
    // Each timed run starts with nothing left to write back, so that neither
    // side pays for the other's (or the check-ins') dirty pages.
    const auto [PlainTime, ExportTime] = Best([] { ::sync(); }, [&] { CopyFile(Export, Base + "copy.bin"); },
                                              [&] { M.ExportClaim(1, "Shared", Export); });


    // The raw side: its own connection on the same two files.
    sqlite3* Db = nullptr;
    sqlite3_open(":memory:", &Db);
    sqlite3_busy_timeout(Db, 5000);
    for (const char* Name : {"Local", "Shared"}) {
        Raw(Db, QString("ATTACH DATABASE '%1%2/tables.sqlite' AS %2").arg(Base, Name));
        Raw(Db, QString("PRAGMA %1.journal_mode = DELETE").arg(Name));
        Raw(Db, QString("PRAGMA %1.synchronous = FULL").arg(Name));
    }
    QStringList OutStatements, InStatements;
    for (const QString& T : ClaimTables) {
        const QString Cols = ColumnList("Shared", T);
        OutStatements << QString(
                             "INSERT INTO Local.\"%1\" (%2) SELECT %2 FROM Shared.\"%1\" WHERE ClaimId = 1")
                             .arg(T, Cols);
        InStatements << QString("DELETE FROM Shared.\"%1\" WHERE ClaimId = 1").arg(T);
    }
    for (const QString& T : ClaimTables) {
        const QString Cols = ColumnList("Shared", T);
        InStatements << QString(
                            "INSERT INTO Shared.\"%1\" (%2) SELECT %2 FROM Local.\"%1\" WHERE ClaimId = 1")
                            .arg(T, Cols);
    }
    const auto EmptyLocal = [&] { M.EmptyClaimTables("Local"); };

    const auto [OutRaw, OutModule] = Best(
        EmptyLocal,
        [&] {
            Raw(Db, "BEGIN");
            Raw(Db, "UPDATE Shared.Claim SET Accessed = 1 WHERE ClaimId = 1");
            for (const QString& S : OutStatements)
                Raw(Db, S);
            Raw(Db, "COMMIT");
        },
        [&] { M.CheckOutClaim(1, "Shared", "Local"); });

    const auto [InRaw, InModule] = Best([] {},
                                        [&] {
                                            Raw(Db, "BEGIN");
                                            for (const QString& S : InStatements)
                                                Raw(Db, S);
                                            Raw(Db, "COMMIT");
                                        },
                                        [&] { M.CheckInClaim(1, "Local", "Shared"); });
    sqlite3_close(Db);

    // The same export once the claim has been checked in again and again: its
    // photo pages now come from the free list, scattered over the file.
    const auto [PlainAfter, ExportAfter]
        = Best([] { ::sync(); }, [&] { CopyFile(Export, Base + "copy.bin"); },
               [&] { M.ExportClaim(1, "Shared", Export); });

    std::printf("CheckOutClaim  %.3f s, raw C API %.3f s: %.2fx raw (target at most 1.2x)\n", OutModule,
                OutRaw, OutModule / OutRaw);
    std::printf("CheckInClaim   %.3f s, raw C API %.3f s: %.2fx raw (target at most 1.2x)\n", InModule, InRaw,
                InModule / InRaw);
    std::printf(
        "ExportClaim    %.1f MB/s, plain copy %.1f MB/s: %.2fx plain throughput (target at least 0.7x)\n",
        Bytes / ExportTime / 1e6, Bytes / PlainTime / 1e6, PlainTime / ExportTime);
    std::printf("  after the check-ins: %.1f MB/s, plain copy %.1f MB/s: %.2fx plain throughput\n",
                Bytes / ExportAfter / 1e6, Bytes / PlainAfter / 1e6, PlainAfter / ExportAfter);
    return 0;
}
