#include "AppDataFixture.h"

#include "lib/QVIEFile.h"

#include <QDir>
#include <QRegularExpression>
#include <sqlite3.h>

namespace {

struct TUpdateFile {
    QStringList Tables;
    QStringList ClaimFields;
    QList<int> ClaimTypes;
    QVariantMap Claim;
    QList<int> ActivityTypes;
    QStringList ActivityFields;
    QList<QVariantList> Activities;
};

TUpdateFile ReadUpdateFile(const QString& FileName)
{
    TUpdateFile U;
    TQVIEFile F;
    F.FileName = FileName;
    F.OpenIEFile();
    for (int T = 0; T < F.TableCount(); ++T) {
        F.SeekTable(T);
        U.Tables << F.CurrentTableName();
    }
    F.SeekTableByName("QVE");
    F.ReadRecord();
    U.Claim["Version"] = F.ReadFieldValue("Version");
    U.Claim["Type"] = F.ReadFieldValue("Type");
    F.SeekTableByName("Claim");
    for (int I = 0; I < F.FieldCount(); ++I) {
        U.ClaimFields << F.FieldDef(I)->Name;
        U.ClaimTypes << F.FieldDef(I)->DataType;
    }
    F.ReadRecord();
    for (const QString& N : U.ClaimFields)
        U.Claim[N] = F.ReadFieldValue(N);
    EXPECT_TRUE(F.IsEndOfTable());
    if (U.Tables.contains("ActivityClaim")) {
        F.SeekTableByName("ActivityClaim");
        for (int I = 0; I < F.FieldCount(); ++I) {
            U.ActivityTypes << F.FieldDef(I)->DataType;
            U.ActivityFields << F.FieldDef(I)->Name;
        }
        while (!F.IsEndOfTable()) {
            F.ReadRecord();
            // The memo is not to be read as a variant; its presence is enough here.
            U.Activities << QVariantList{F.ReadFieldValue(F.FieldDef(0)->Name),
                                         F.ReadFieldValue("ActivityId")};
        }
    }
    return U;
}

}  // namespace

class TUpdatesTest : public TAppDataTest {
protected:
    QStringList Outbox()
    {
        return QDir(Base() + "Outbox").entryList(QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    }
    QString OutboxFile(int I) { return Base() + "Outbox/" + Outbox().value(I); }
    void Due(int ClaimId, const QString& Sets)
    {
        AddClaim("Shared", ClaimId, "F" + QString::number(ClaimId), 0, 2, 0);
        Exec("Shared",
             "UPDATE Activity SET DirtyActivity = FALSE WHERE ClaimId = " + QString::number(ClaimId));
        Exec("Shared", "UPDATE Claim SET " + Sets + " WHERE ClaimId = " + QString::number(ClaimId));
    }
};

TEST_F(TUpdatesTest, NothingDueWritesNothing)
{
    TAppDataModule& M = Start();
    Due(1, "SendUpdates = FALSE, DirtyInspected = TRUE");
    M.ExportPendingUpdates();
    EXPECT_TRUE(Outbox().isEmpty());
    EXPECT_TRUE(Value("Shared", "SELECT DirtyInspected FROM Claim").toBool());
}

TEST_F(TUpdatesTest, OneFilePerDueClaimWithTheFixedLayout)
{
    TAppDataModule& M = Start();
    Due(1, "SendUpdates = TRUE, DateTimeInspected = 45100.25, InitialReserve = 2500, Reserves = 'B 10000'");
    Exec("Shared", "UPDATE Activity SET DirtyActivity = TRUE WHERE ActivityId = 1001");
    Due(2, "SendUpdates = TRUE, DirtyInspected = TRUE, DateTimeInspected = 45200.5");
    Due(3, "SendUpdates = FALSE, DirtyReserves = TRUE");
    M.ExportPendingUpdates();
    ASSERT_EQ(Outbox().size(), 2);
    for (const QString& N : Outbox())
        EXPECT_TRUE(QRegularExpression("^UPD[0-9A-F]+\\.TMP$").match(N).hasMatch()) << N.toStdString();

    std::map<QString, TUpdateFile> ByNumber;
    for (int I = 0; I < 2; ++I) {
        TUpdateFile U = ReadUpdateFile(OutboxFile(I));
        ByNumber[U.Claim["FileNumber"].toString()] = U;
    }
    ASSERT_EQ(ByNumber.count("F1"), 1u);
    ASSERT_EQ(ByNumber.count("F2"), 1u);
    const TUpdateFile& A = ByNumber["F1"];
    EXPECT_EQ(A.Tables, (QStringList{"QVE", "Claim", "ActivityClaim"}));
    EXPECT_EQ(A.Claim["Version"].toInt(), 7);
    EXPECT_EQ(A.Claim["Type"].toInt(), 1);
    EXPECT_EQ(A.ClaimFields,
              (QStringList{"FileNumber", "DateTimeContacted", "DateTimeInspected", "DateTimeAppointment",
                           "InitialReserve", "Reserves", "DirtyContacted", "DirtyInspected",
                           "DirtyAppointment", "DirtyInitialReserve", "DirtyReserves"}));
    EXPECT_EQ(A.ClaimTypes, (QList<int>{1, 11, 11, 11, 7, 1, 5, 5, 5, 5, 5}));
    EXPECT_DOUBLE_EQ(A.Claim["DateTimeInspected"].toDouble(), 45100.25);
    EXPECT_DOUBLE_EQ(A.Claim["InitialReserve"].toDouble(), 2500);
    EXPECT_EQ(A.Claim["Reserves"].toString(), "B 10000");
    for (const char* Flag :
         {"DirtyContacted", "DirtyInspected", "DirtyAppointment", "DirtyInitialReserve", "DirtyReserves"})
        EXPECT_FALSE(A.Claim[Flag].toBool()) << Flag;
    EXPECT_EQ(A.ActivityTypes, (QList<int>{1, 3, 11, 16}));
    // The first column is the selected parameter, named as the engine names it.
    EXPECT_EQ(A.ActivityFields,
              (QStringList{":FileNumber", "ActivityId", "ActivityDateTime", "ActivityDescription"}));
    ASSERT_EQ(A.Activities.size(), 1);
    EXPECT_EQ(A.Activities[0][0].toString(), "F1");
    EXPECT_EQ(A.Activities[0][1].toInt(), 1001);

    const TUpdateFile& B = ByNumber["F2"];
    EXPECT_EQ(B.Tables, (QStringList{"QVE", "Claim"}));
    EXPECT_TRUE(B.Claim["DirtyInspected"].toBool());
    EXPECT_FALSE(B.Claim["DirtyContacted"].toBool());

    // Flags cleared for the claims written, kept for the one that takes no part.
    EXPECT_EQ(Count("Shared", "Activity", "DirtyActivity = TRUE AND ClaimId IN (1, 2)"), 0);
    EXPECT_FALSE(Value("Shared", "SELECT DirtyInspected FROM Claim WHERE ClaimId = 2").toBool());
    EXPECT_TRUE(Value("Shared", "SELECT DirtyReserves FROM Claim WHERE ClaimId = 3").toBool());
    M.ExportPendingUpdates();
    EXPECT_EQ(Outbox().size(), 2);
}

TEST_F(TUpdatesTest, AFailingClaimKeepsTheFilesBeforeIt)
{
    TAppDataModule& M = Start();
    Due(1, "SendUpdates = TRUE, DirtyContacted = TRUE");
    Due(2, "SendUpdates = TRUE, DirtyContacted = TRUE");
    Due(3, "SendUpdates = TRUE, DirtyContacted = TRUE");
    // The engine refuses to clear the second claim's activity flags.
    char* Msg = nullptr;
    ASSERT_EQ(sqlite3_exec(Session.Handle(),
                           "CREATE TRIGGER \"Shared\".Refuse BEFORE UPDATE ON Activity WHEN OLD.ClaimId = 2 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, &Msg),
              SQLITE_OK)
        << Msg;
    EXPECT_ANY_THROW(M.ExportPendingUpdates());
    ASSERT_EQ(Outbox().size(), 1);
    EXPECT_EQ(ReadUpdateFile(OutboxFile(0)).Claim["FileNumber"].toString(), "F1");
    EXPECT_FALSE(Value("Shared", "SELECT DirtyContacted FROM Claim WHERE ClaimId = 1").toBool());
    EXPECT_TRUE(Value("Shared", "SELECT DirtyContacted FROM Claim WHERE ClaimId = 2").toBool());
    EXPECT_TRUE(Value("Shared", "SELECT DirtyContacted FROM Claim WHERE ClaimId = 3").toBool());
    EXPECT_TRUE(QDir(Base() + "Outbox/.pending").entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(M.SharedDatabase->InTransaction());
}

TEST_F(TUpdatesTest, UnknownClaimIsAnError)
{
    TAppDataModule& M = Start();
    try {
        M.ExportClaimUpdates(99, "Shared", Base() + "u.tmp");
        FAIL();
    } catch (const std::exception& E) {
        EXPECT_STREQ(E.what(), "ClaimId 99 not found");
    }
    EXPECT_FALSE(QFile::exists(Base() + "u.tmp"));
}
