#include "DBFixture.h"
#include "ReportingKill.h"

#include <QDir>
#include <sqlite3.h>

// A child commits one transaction over both databases and is killed at each
// point of the commit in turn: every write, sync and delete of a file.
// Afterwards both files hold the old state or both the new one.

namespace {

QString RawName(const QString& File)
{
    sqlite3* Db = nullptr;
    QString Out = "?";
    if (sqlite3_open(File.toUtf8().constData(), &Db) == SQLITE_OK) {
        sqlite3_stmt* S = nullptr;
        if (sqlite3_prepare_v2(Db, "SELECT group_concat(Name) FROM Item", -1, &S, nullptr) == SQLITE_OK
            && sqlite3_step(S) == SQLITE_ROW)
            Out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(S, 0)));
        sqlite3_finalize(S);
    }
    sqlite3_close(Db);
    return Out;
}

class TwoDatabaseKillTest : public TDBTest { };

}  // namespace

TEST_F(TwoDatabaseKillTest, KilledAtEveryPointOfACommitBothFilesHoldTheOldOrTheNewState)
{
    const QString Private = QDir(Dir.path()).filePath("Private");
    ASSERT_TRUE(QDir().mkdir(Private));
    MakeItems("Local");
    MakeItems("Shared");
    // Rows enough that each file's commit writes several pages.
    for (int I = 1; I <= 40; ++I) {
        AddItem("Local", 1, I, "old");
        AddItem("Shared", 1, I, "old");
    }
    const QString LocalFile = Local->FileName(), SharedFile = Shared->FileName();
    const QString Old = QStringList(40, "old").join(','), New = QStringList(40, "new").join(',');
    Session.Reset();

    int OldSeen = 0, NewSeen = 0;
    const int Kills = reporting::KillAtEachPoint(
        [&](const std::function<void()>& Arm) {
            Session.SetPrivateDir(Private);
            Local->Open();
            Shared->Open();
            Arm();
            Shared->StartTransaction();
            Shared->Execute("UPDATE Item SET Name = 'new'");
            Local->StartTransaction();
            Local->Execute("UPDATE Item SET Name = 'new'");
            Local->Commit();
            Shared->Commit();
        },
        [&](int Point) {
            // Opening the files rolls back what a hot journal holds.
            const QString S = RawName(SharedFile), L = RawName(LocalFile);
            EXPECT_TRUE(S == Old || S == New) << "point " << Point;
            EXPECT_EQ(S, L) << "killed at point " << Point;
            (S == New ? NewSeen : OldSeen) += 1;
            if (S == New) {
                // The next kill starts from the old state again.
                for (const QString& F : {SharedFile, LocalFile}) {
                    sqlite3* Db = nullptr;
                    ASSERT_EQ(sqlite3_open(F.toUtf8().constData(), &Db), SQLITE_OK);
                    sqlite3_exec(Db, "UPDATE Item SET Name = 'old'", nullptr, nullptr, nullptr);
                    sqlite3_close(Db);
                }
            }
        },
        [&](int) {
            EXPECT_EQ(RawName(SharedFile), New);
            EXPECT_EQ(RawName(LocalFile), New);
        });
    // The kills fell on both sides of the commit point.
    EXPECT_GT(Kills, 5);
    EXPECT_GT(OldSeen, 0);
    EXPECT_GT(NewSeen, 0);
}
