#pragma once

// Kills a child process at points that it reports itself: each write, sync,
// truncation and deletion of a file by SQLite (through a file system layer of
// its own) and each point the child's code names with Reached(). The child
// stops at every point until its parent lets it on, so a kill falls on a
// chosen step, however fast or slow the machine.

#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace reporting {

// ---- a file system layer that reports each step of the child's files

inline int ReportFd = -1;
inline int GoFd = -1;

inline void Reached()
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

inline sqlite3_vfs* RealVfs = nullptr;
inline sqlite3_vfs ShimVfs;
inline sqlite3_io_methods ShimIo;

struct TShimFile {
    sqlite3_file Base;
    sqlite3_file* Real;
};

inline sqlite3_file* RealOf(sqlite3_file* F)
{
    return reinterpret_cast<TShimFile*>(F)->Real;
}

inline int ShimClose(sqlite3_file* F)
{
    return RealOf(F)->pMethods->xClose(RealOf(F));
}
inline int ShimRead(sqlite3_file* F, void* B, int N, sqlite3_int64 O)
{
    return RealOf(F)->pMethods->xRead(RealOf(F), B, N, O);
}
inline int ShimWrite(sqlite3_file* F, const void* B, int N, sqlite3_int64 O)
{
    Reached();
    return RealOf(F)->pMethods->xWrite(RealOf(F), B, N, O);
}
inline int ShimTruncate(sqlite3_file* F, sqlite3_int64 S)
{
    Reached();
    return RealOf(F)->pMethods->xTruncate(RealOf(F), S);
}
inline int ShimSync(sqlite3_file* F, int Flags)
{
    Reached();
    return RealOf(F)->pMethods->xSync(RealOf(F), Flags);
}
inline int ShimFileSize(sqlite3_file* F, sqlite3_int64* S)
{
    return RealOf(F)->pMethods->xFileSize(RealOf(F), S);
}
inline int ShimLock(sqlite3_file* F, int L)
{
    return RealOf(F)->pMethods->xLock(RealOf(F), L);
}
inline int ShimUnlock(sqlite3_file* F, int L)
{
    return RealOf(F)->pMethods->xUnlock(RealOf(F), L);
}
inline int ShimCheckReservedLock(sqlite3_file* F, int* R)
{
    return RealOf(F)->pMethods->xCheckReservedLock(RealOf(F), R);
}
inline int ShimFileControl(sqlite3_file* F, int Op, void* A)
{
    return RealOf(F)->pMethods->xFileControl(RealOf(F), Op, A);
}
inline int ShimSectorSize(sqlite3_file* F)
{
    return RealOf(F)->pMethods->xSectorSize(RealOf(F));
}
inline int ShimDeviceCharacteristics(sqlite3_file* F)
{
    return RealOf(F)->pMethods->xDeviceCharacteristics(RealOf(F));
}

inline int ShimOpen(sqlite3_vfs*, const char* Name, sqlite3_file* F, int Flags, int* OutFlags)
{
    auto* S = reinterpret_cast<TShimFile*>(F);
    S->Real = reinterpret_cast<sqlite3_file*>(S + 1);
    const int Rc = RealVfs->xOpen(RealVfs, Name, S->Real, Flags, OutFlags);
    F->pMethods = S->Real->pMethods ? &ShimIo : nullptr;
    return Rc;
}

inline int ShimDelete(sqlite3_vfs*, const char* Name, int SyncDir)
{
    Reached();
    return RealVfs->xDelete(RealVfs, Name, SyncDir);
}

inline void InstallShim()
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

inline void Arm(int Report, int Go)
{
    ReportFd = Report;
    GoFd = Go;
}

// Runs Work in a child once for each point: the run for Point lets the child
// pass Point points and kills it on reaching the next. Work calls Arm() once
// its preparations are done; points before that are not counted. After each
// kill Check(Point) looks at the files; the runs end with the first in which
// Work finishes (Done(Point) is called then). Returns the number of kills.
inline int KillAtEachPoint(const std::function<void(const std::function<void()>& Arm)>& Work,
                           const std::function<void(int Point)>& Check,
                           const std::function<void(int Point)>& Done, int MaxPoints = 2000)
{
    int Kills = 0;
    for (int Point = 0; Point < MaxPoints; ++Point) {
        int Report[2], Go[2];
        if (pipe(Report) != 0 || pipe(Go) != 0) {
            ADD_FAILURE() << "pipe";
            return Kills;
        }
        const pid_t Child = fork();
        if (Child < 0) {
            ADD_FAILURE() << "fork";
            return Kills;
        }
        if (Child == 0) {
            close(Report[0]);
            close(Go[1]);
            InstallShim();
            try {
                Work([&] { Arm(Report[1], Go[0]); });
            } catch (...) {
                _exit(3);
            }
            ReportFd = -1;
            const char Finished = 'c';
            (void)!write(Report[1], &Finished, 1);
            _exit(0);
        }
        close(Report[1]);
        close(Go[0]);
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
            if (write(Go[1], &G, 1) != 1)
                break;
        }
        int Status = 0;
        waitpid(Child, &Status, 0);
        close(Report[0]);
        close(Go[1]);
        if (Finished) {
            EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0)
                << "the child failed before point " << Point;
            Done(Point);
            return Kills;
        }
        ++Kills;
        Check(Point);
    }
    ADD_FAILURE() << "the work never ends";
    return Kills;
}

}  // namespace reporting
