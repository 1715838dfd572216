#include "DBFixture.h"

#include <QDir>
#include <csignal>
#include <cstring>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

// A child commits one transaction over both databases and is killed at each
// point of the commit in turn: every write, sync and delete of a file, which
// the child reports and then waits to be let on. Afterwards both files hold
// the old state or both the new one.

namespace {

// ---- a file system layer that reports each step of the child's files

int ReportFd = -1;
int GoFd = -1;

void Reached()
{
    if (ReportFd < 0)
        return;
    const char P = 'p';
    if (write(ReportFd, &P, 1) != 1)
        _exit(4);
    char Go = 0;
    if (read(GoFd, &Go, 1) != 1)
        _exit(4);
}

sqlite3_vfs* RealVfs = nullptr;
sqlite3_vfs ShimVfs;
sqlite3_io_methods ShimIo;

struct TShimFile {
    sqlite3_file Base;
    sqlite3_file* Real;
};

sqlite3_file* RealOf(sqlite3_file* F)
{
    return reinterpret_cast<TShimFile*>(F)->Real;
}

int ShimClose(sqlite3_file* F)
{
    return RealOf(F)->pMethods->xClose(RealOf(F));
}
int ShimRead(sqlite3_file* F, void* B, int N, sqlite3_int64 O)
{
    return RealOf(F)->pMethods->xRead(RealOf(F), B, N, O);
}
int ShimWrite(sqlite3_file* F, const void* B, int N, sqlite3_int64 O)
{
    Reached();
    return RealOf(F)->pMethods->xWrite(RealOf(F), B, N, O);
}
int ShimTruncate(sqlite3_file* F, sqlite3_int64 S)
{
    Reached();
    return RealOf(F)->pMethods->xTruncate(RealOf(F), S);
}
int ShimSync(sqlite3_file* F, int Flags)
{
    Reached();
    return RealOf(F)->pMethods->xSync(RealOf(F), Flags);
}
int ShimFileSize(sqlite3_file* F, sqlite3_int64* S)
{
    return RealOf(F)->pMethods->xFileSize(RealOf(F), S);
}
int ShimLock(sqlite3_file* F, int L)
{
    return RealOf(F)->pMethods->xLock(RealOf(F), L);
}
int ShimUnlock(sqlite3_file* F, int L)
{
    return RealOf(F)->pMethods->xUnlock(RealOf(F), L);
}
int ShimCheckReservedLock(sqlite3_file* F, int* R)
{
    return RealOf(F)->pMethods->xCheckReservedLock(RealOf(F), R);
}
int ShimFileControl(sqlite3_file* F, int Op, void* A)
{
    return RealOf(F)->pMethods->xFileControl(RealOf(F), Op, A);
}
int ShimSectorSize(sqlite3_file* F)
{
    return RealOf(F)->pMethods->xSectorSize(RealOf(F));
}
int ShimDeviceCharacteristics(sqlite3_file* F)
{
    return RealOf(F)->pMethods->xDeviceCharacteristics(RealOf(F));
}

int ShimOpen(sqlite3_vfs*, const char* Name, sqlite3_file* F, int Flags, int* OutFlags)
{
    auto* S = reinterpret_cast<TShimFile*>(F);
    S->Real = reinterpret_cast<sqlite3_file*>(S + 1);
    const int Rc = RealVfs->xOpen(RealVfs, Name, S->Real, Flags, OutFlags);
    F->pMethods = S->Real->pMethods ? &ShimIo : nullptr;
    return Rc;
}

int ShimDelete(sqlite3_vfs*, const char* Name, int SyncDir)
{
    Reached();
    return RealVfs->xDelete(RealVfs, Name, SyncDir);
}

void InstallShim()
{
    RealVfs = sqlite3_vfs_find(nullptr);
    ShimVfs = *RealVfs;
    ShimVfs.zName = "reporting";
    ShimVfs.pNext = nullptr;
    ShimVfs.szOsFile = static_cast<int>(sizeof(TShimFile)) + RealVfs->szOsFile;
    ShimVfs.xOpen = ShimOpen;
    ShimVfs.xDelete = ShimDelete;
    std::memset(&ShimIo, 0, sizeof ShimIo);
    ShimIo.iVersion = 1;  // no shared memory, no memory map: rollback journals only
    ShimIo.xClose = ShimClose;
    ShimIo.xRead = ShimRead;
    ShimIo.xWrite = ShimWrite;
    ShimIo.xTruncate = ShimTruncate;
    ShimIo.xSync = ShimSync;
    ShimIo.xFileSize = ShimFileSize;
    ShimIo.xLock = ShimLock;
    ShimIo.xUnlock = ShimUnlock;
    ShimIo.xCheckReservedLock = ShimCheckReservedLock;
    ShimIo.xFileControl = ShimFileControl;
    ShimIo.xSectorSize = ShimSectorSize;
    ShimIo.xDeviceCharacteristics = ShimDeviceCharacteristics;
    sqlite3_vfs_register(&ShimVfs, 1);
}

// ---- the test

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

    int Kills = 0, OldSeen = 0, NewSeen = 0;
    for (int Point = 0;; ++Point) {
        int Report[2], Go[2];
        ASSERT_EQ(pipe(Report), 0);
        ASSERT_EQ(pipe(Go), 0);
        const pid_t Child = fork();
        ASSERT_GE(Child, 0);
        if (Child == 0) {
            close(Report[0]);
            close(Go[1]);
            InstallShim();
            try {
                Session.SetPrivateDir(Private);
                Local->Open();
                Shared->Open();
                ReportFd = Report[1];
                GoFd = Go[0];
                Shared->StartTransaction();
                Shared->Execute("UPDATE Item SET Name = 'new'");
                Local->StartTransaction();
                Local->Execute("UPDATE Item SET Name = 'new'");
                Local->Commit();
                Shared->Commit();
            } catch (...) {
                _exit(3);
            }
            ReportFd = -1;
            const char Done = 'c';
            (void)!write(Report[1], &Done, 1);
            _exit(0);
        }
        close(Report[1]);
        close(Go[0]);
        // Let the child pass Point points; kill it on reaching the next one.
        bool Finished = false;
        for (int Passed = 0;; ++Passed) {
            char Byte = 0;
            if (read(Report[0], &Byte, 1) != 1 || Byte == 'c') {
                Finished = true;
                break;
            }
            if (Passed == Point) {
                kill(Child, SIGKILL);
                break;
            }
            const char G = 'g';
            ASSERT_EQ(write(Go[1], &G, 1), 1);
        }
        int Status = 0;
        waitpid(Child, &Status, 0);
        close(Report[0]);
        close(Go[1]);
        if (Finished) {
            EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0)
                << "the child failed at point " << Point;
            EXPECT_EQ(RawName(SharedFile), New);
            EXPECT_EQ(RawName(LocalFile), New);
            break;
        }
        ++Kills;
        // Opening the files rolls back what a hot journal holds.
        const QString S = RawName(SharedFile), L = RawName(LocalFile);
        EXPECT_TRUE(S == Old || S == New) << "point " << Point;
        EXPECT_EQ(S, L) << "killed at point " << Point;
        (S == New ? NewSeen : OldSeen) += 1;
        if (S == New) {
            // Start the next kill from the old state again.
            sqlite3* Db = nullptr;
            for (const QString& F : {SharedFile, LocalFile}) {
                ASSERT_EQ(sqlite3_open(F.toUtf8().constData(), &Db), SQLITE_OK);
                sqlite3_exec(Db, "UPDATE Item SET Name = 'old'", nullptr, nullptr, nullptr);
                sqlite3_close(Db);
            }
        }
        ASSERT_LT(Point, 1000) << "the commit never ends";
    }
    // The kills fell on both sides of the commit point.
    EXPECT_GT(Kills, 5);
    EXPECT_GT(OldSeen, 0);
    EXPECT_GT(NewSeen, 0);
}
