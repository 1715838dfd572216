#include "AppDataFixture.h"

#include "lib/QVIEFile.h"
#include "tests/platform/db/ReportingKill.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <dlfcn.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

// A child process works on the store and is killed at each point of its work
// in turn; after each kill the files must hold a whole state, never a mix or
// a part.

// The program's own renames and syncs are points of the work too.
extern "C" int rename(const char* From, const char* To)
{
    reporting::Reached();
    using TRename = int (*)(const char*, const char*);
    static const auto Real = reinterpret_cast<TRename>(dlsym(RTLD_NEXT, "rename"));
    return Real(From, To);
}

extern "C" int fsync(int Fd)
{
    reporting::Reached();
    using TFsync = int (*)(int);
    static const auto Real = reinterpret_cast<TFsync>(dlsym(RTLD_NEXT, "fsync"));
    return Real(Fd);
}

namespace {


const std::vector<std::pair<QString, QString>> MarkerFields
    = {{"Claim", "FileNumber"},         {"Contact", "ContactLastName"},
       {"CntctLoc", "CLocDescription"}, {"Activity", "ActivityDescription"},
       {"Photo", "PhotoTakenBy"},       {"Attach", "AttachmentFileName"}};

}  // namespace

TEST_F(TAppDataTest, CheckInKilledAtEachPointLeavesTheOldOrTheNewClaim)
{
    TAppDataModule& M = Start();
    AddClaim("Local", 1, "A", 3, 20, 2, 20000);
    for (const auto& [T, F] : MarkerFields)
        Exec("Local", "UPDATE " + T + " SET " + F + " = 'A'");
    M.CheckInClaim(1, "Local", "Shared");
    std::map<QString, int> Rows;
    for (const auto& [T, F] : MarkerFields)
        Rows[T] = Count("Shared", T, "ClaimId = 1");
    for (const auto& [T, F] : MarkerFields)
        Exec("Local", "UPDATE " + T + " SET " + F + " = 'B'");
    Stop();

    const auto Markers = [&](int Point) {
        EXPECT_EQ(RawQuery(DbFile("Shared"), "PRAGMA integrity_check"), QStringList{"ok"})
            << "point " << Point;
        QStringList Seen;
        for (const auto& [T, F] : MarkerFields) {
            const QStringList R = RawQuery(
                DbFile("Shared"),
                QString("SELECT COUNT(*), COUNT(DISTINCT %2), MIN(%2) FROM %1 WHERE ClaimId = 1").arg(T, F));
            const QStringList Cells = R.value(0).split('|');
            EXPECT_EQ(Cells.value(0).toInt(), Rows[T]) << T.toStdString() << " at point " << Point;
            EXPECT_EQ(Cells.value(1), "1") << T.toStdString() << " at point " << Point;
            Seen << Cells.value(2);
        }
        Seen.removeDuplicates();
        EXPECT_EQ(Seen.size(), 1) << Seen.join(',').toStdString() << " at point " << Point;
        return Seen.value(0);
    };
    std::set<QString> Seen;
    const int Kills = reporting::KillAtEachPoint(
        [&](const std::function<void()>& Arm) {
            TAppDataModule& C = Start();
            Arm();
            C.CheckInClaim(1, "Local", "Shared");
        },
        [&](int Point) {
            const QString Marker = Markers(Point);
            Seen.insert(Marker);
            if (Marker == "B")
                for (const auto& [T, F] : MarkerFields)
                    RawExec(DbFile("Shared"), "UPDATE " + T + " SET " + F + " = 'A'");
        },
        [&](int Point) { EXPECT_EQ(Markers(Point), "B"); });
    EXPECT_GT(Kills, 5);
    EXPECT_TRUE(Seen.count("A"));
}

TEST_F(TAppDataTest, UpdateFileKilledAtEachPointIsWholeOrAbsentAndNoChangeIsLost)
{
    Start();
    AddClaim("Shared", 1, "U", 0, 50, 0);
    Exec("Shared", "UPDATE Activity SET ActivityDescription = '" + QString(1000, 'd') + "'");
    Exec("Shared", "UPDATE Claim SET SendUpdates = TRUE, DirtyContacted = TRUE");
    Exec("Shared", "UPDATE Activity SET DirtyActivity = TRUE");
    Stop();
    const QString Outbox = Base() + "Outbox/";
    const auto Files = [&] { return QDir(Outbox).entryList(QDir::Files | QDir::Hidden); };
    const auto FlagsRaised = [&] {
        const QStringList R = RawQuery(DbFile("Shared"),
                                       "SELECT DirtyContacted, (SELECT COUNT(*) FROM Activity WHERE "
                                       "DirtyActivity) FROM Claim WHERE ClaimId = 1");
        return R.value(0);
    };
    const auto CheckWhole = [&](const QString& N) {
        TQVIEFile F;
        F.FileName = Outbox + N;
        try {
            F.OpenIEFile();
            EXPECT_EQ(F.TableCount(), 3) << N.toStdString();
            F.SeekTableByName("ActivityClaim");
            int Records = 0;
            while (!F.IsEndOfTable()) {
                F.ReadRecord();
                ++Records;
            }
            EXPECT_EQ(Records, 50) << N.toStdString();
        } catch (const std::exception& E) {
            ADD_FAILURE() << "partial file " << N.toStdString() << ": " << E.what();
        }
    };
    int Published = 0, Pending = 0, Twice = 0;
    const int Kills = reporting::KillAtEachPoint(
        [&](const std::function<void()>& Arm) {
            TAppDataModule& C = Start();
            Arm();
            C.ExportPendingUpdates();
        },
        [&](int Point) {
            const QString Flags = FlagsRaised();
            const QStringList Now = Files();
            for (const QString& N : Now)
                CheckWhole(N);
            // Flags cleared only with their file in the outbox; raised ones
            // are written again next time (a file may then go twice).
            if (Flags == "0|0") {
                EXPECT_EQ(Now.size(), 1) << "an update lost at point " << Point;
                ++Published;
            } else {
                EXPECT_EQ(Flags, "1|50") << "point " << Point;
                EXPECT_LE(Now.size(), 1) << "point " << Point;
                ++Pending;
                Twice += static_cast<int>(Now.size());
            }
            for (const QString& N : Now)
                QFile::remove(Outbox + N);
            RawExec(DbFile("Shared"), "UPDATE Claim SET DirtyContacted = 1");
            RawExec(DbFile("Shared"), "UPDATE Activity SET DirtyActivity = 1");
        },
        [&](int) {
            ASSERT_EQ(Files().size(), 1);
            CheckWhole(Files().value(0));
            EXPECT_EQ(FlagsRaised(), "0|0");
        });
    EXPECT_GT(Kills, 5);
    EXPECT_EQ(Pending + Published, Kills);
    // Some kills fell between the file's publishing and the commit.
    EXPECT_GT(Twice, 0);
}
