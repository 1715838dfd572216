#include "SynchronizeFixture.h"

#include "data/AppData.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

TEST(ListingFileNameTest, TakesWhatFollowsTheFirstThreeFields)
{
    const struct {
        const char* Line;
        const char* Name;
    } Cases[] = {
        {"12-13-99  10:30AM  4096 CLAIM1.QVE", "CLAIM1.QVE"},
        {"12-13-99  10:30AM  512 my claim.qve", "my claim.qve"},
        {"12-13-99  10:30AM       <DIR>          Fieldbox", "Fieldbox"},
        {"   12-13-99  10:30AM   4096   CLAIM1.QVE   ", "CLAIM1.QVE"},
        {"12-13-99  10:30AM  4096 two  blanks.qve", "two  blanks.qve"},
        // Other layouts give what the rule gives.
        {"-rw-r--r--  1 owner group 4096 Dec 13 10:30 CLAIM1.QVE", "group 4096 Dec 13 10:30 CLAIM1.QVE"},
        {"total 8", "8"},
        {"a b", "b"},
        {"onlyone", "onlyone"},
        {"", ""},
        // Only the space counts as a blank.
        {"12-13-99\t10:30AM 4096 X.QVE", "X.QVE"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ListingFileName(C.Line).toStdString(), C.Name) << C.Line;
}

TEST(ListingFileNameTest, TrimsOnlySpaces)
{
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(TrimBlanks("\ta\t"), "\ta\t");
    EXPECT_EQ(TrimLeadingBlanks("  a  "), "a  ");
    EXPECT_EQ(TrimTrailingBlanks("  a  "), "  a");
    EXPECT_EQ(TrimBlanks("   "), "");
}

TEST(PackedFileTimeTest, PacksLocalTimeWithTwoSecondSteps)
{
    const QDateTime At(QDate(2026, 12, 26), QTime(15, 43, 21));
    EXPECT_EQ(PackedFileTime(At), (((46u << 9) | (12u << 5) | 26u) << 16) | (15u << 11) | (43u << 5) | 10u);
    EXPECT_EQ(PackedFileTime(At), PackedFileTime(At.addSecs(-1)));
    EXPECT_LT(PackedFileTime(At), PackedFileTime(At.addSecs(1)));
}

class SynchronizeNamesTest : public TSynchronizeTest {
protected:
    void Write(const QString& Name, const QDateTime& Time)
    {
        QFile F(Outbox() + Name);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("x");
        ASSERT_TRUE(F.flush());
        ASSERT_TRUE(F.setFileTime(Time, QFileDevice::FileModificationTime));
        F.close();
    }

    QStringList Listed(TSynchronizeForm& F)
    {
        F.ListOutboxFiles();
        QStringList Names;
        for (const TOutboxFile& O : F.OutboxFiles())
            Names << O.Name;
        return Names;
    }
};

TEST_F(SynchronizeNamesTest, ListOutboxFilesOldestFirst)
{
    const QDateTime T(QDate(2026, 5, 4), QTime(10, 0, 0));
    const struct {
        const char* Name;
        QList<std::pair<QString, QDateTime>> Files;
        QStringList Order;
    } Cases[] = {
        {"OutOfOrder",
         {{"UPD3.TMP", T.addSecs(10)}, {"UPD1.TMP", T}, {"UPD2.TMP", T.addSecs(5)}},
         {"UPD1.TMP", "UPD2.TMP", "UPD3.TMP"}},
        // Compared unsigned: years from 2044 set the top bit.
        {"LateYears",
         {{"B.TMP", QDateTime(QDate(2050, 1, 1), QTime(0, 0))},
          {"A.TMP", QDateTime(QDate(2030, 1, 1), QTime(0, 0))}},
         {"A.TMP", "B.TMP"}},
        {"Empty", {}, {}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        QDir(Outbox()).removeRecursively();
        QDir().mkpath(Outbox());
        for (const auto& [Name, Time] : C.Files)
            Write(Name, Time);
        auto F = OpenDialog();
        EXPECT_EQ(Listed(*F), C.Order);
    }
}

TEST_F(SynchronizeNamesTest, ListOutboxFilesTakesPlainFilesOnly)
{
    const QDateTime T(QDate(2026, 5, 4), QTime(10, 0, 0));
    Write("UPD1.TMP", T);
    Write("ReadOnly.TMP", T.addSecs(4));
    QFile::setPermissions(Outbox() + "ReadOnly.TMP", QFileDevice::ReadOwner);
    Write(".hidden", T);
    QDir(Outbox()).mkdir("folder");
    // Two files within one 2-second span have equal packed times; the
    // older still goes first, whatever the folder's order.
    Write("Same2.TMP", T.addMSecs(9500));
    Write("Same1.TMP", T.addMSecs(8200));
    auto F = OpenDialog();
    const QStringList Names = Listed(*F);
    ASSERT_EQ(Names.size(), 4);
    EXPECT_EQ(Names, QStringList({"UPD1.TMP", "ReadOnly.TMP", "Same1.TMP", "Same2.TMP"}));
    EXPECT_EQ(F->OutboxFiles()[2].Time, F->OutboxFiles()[3].Time);
}

TEST_F(SynchronizeNamesTest, NewRemoteFileNameDrawsAgainPastTakenNames)
{
    const struct {
        const char* Name;
        QStringList Remote;
        QList<quint32> Draws;
        QStringList Expected;  // one name per call
    } Cases[] = {
        {"NoLeadingZeros", {}, {42}, {"42.QVE"}},
        {"Zero", {}, {0}, {"0.QVE"}},
        {"Largest", {}, {99999999}, {"99999999.QVE"}},
        {"ListedNameInAnyCase", {"42.qve", "7.Qve"}, {42, 7, 8}, {"8.QVE"}},
        // Names drawn earlier in the dialog are kept clear of as well.
        {"DrawnBefore", {}, {5, 5, 5, 6}, {"5.QVE", "6.QVE"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto F = OpenDialog();
        F->RemoteFiles() = C.Remote;
        qsizetype Next = 0;
        F->RandomNumber = [&] { return C.Draws.at(Next++); };
        QStringList Names;
        for (qsizetype i = 0; i < C.Expected.size(); ++i)
            Names << F->NewRemoteFileName();
        EXPECT_EQ(Names, C.Expected);
        EXPECT_EQ(Next, C.Draws.size());
    }
}

TEST_F(SynchronizeNamesTest, TheRealDrawIsSeededOnceFromARandomSource)
{
    // Two dialogs opened in the same instant draw different names, and one
    // dialog never repeats a name.
    auto A = OpenDialog();
    auto B = OpenDialog();
    const QStringList FirstA = {A->NewRemoteFileName(), A->NewRemoteFileName(), A->NewRemoteFileName()};
    const QStringList FirstB = {B->NewRemoteFileName(), B->NewRemoteFileName(), B->NewRemoteFileName()};
    EXPECT_NE(FirstA, FirstB);
    QSet<QString> Names(FirstA.begin(), FirstA.end());
    const QRegularExpression Form("^(0|[1-9][0-9]{0,7})\\.QVE$");
    for (int i = 0; i < 2000; ++i) {
        const QString Name = A->NewRemoteFileName();
        EXPECT_TRUE(Form.match(Name).hasMatch()) << Name.toStdString();
        Names.insert(Name);
    }
    EXPECT_EQ(Names.size(), 2003);
}

}  // namespace
