#include "AppDataFixture.h"

#include "lib/QVIEFile.h"
#include "platform/db/DBError.h"
#include "platform/sys/Clock.h"
#include "tests/fixtures/ClaimFileHeader.h"

#include <QDir>
#include <QFile>

namespace {

struct TFileTable {
    QString Name;
    QStringList Fields;
    QList<int> Types;
    int Rows = 0;
};

std::vector<TFileTable> ReadLayout(const QString& FileName)
{
    TQVIEFile F;
    F.FileName = FileName;
    F.OpenIEFile();
    std::vector<TFileTable> Out;
    for (int T = 0; T < F.TableCount(); ++T) {
        F.SeekTable(T);
        TFileTable Table{F.CurrentTableName(), {}, {}, 0};
        for (int I = 0; I < F.FieldCount(); ++I) {
            Table.Fields << F.FieldDef(I)->Name;
            Table.Types << F.FieldDef(I)->DataType;
        }
        while (!F.IsEndOfTable()) {
            F.ReadRecord();
            ++Table.Rows;
        }
        Out.push_back(Table);
    }
    return Out;
}

int Counter(TAppDataTest&, const QString& Table)
{
    TQuery Q;
    Q.SetSQL("SELECT Counter FROM \":Shared:Generate\" WHERE TableName = '" + Table + "'");
    Q.Open();
    return Q.IsEmpty() ? 0 : Q.Fields(0).AsInteger();
}

}  // namespace

class TExchangeTest : public TAppDataTest {
protected:
    QString File(const QString& Name) { return Base() + Name; }

    // A claim holding a value of every field type the files carry.
    void AddRichClaim(int ClaimId)
    {
        AddClaim("Shared", ClaimId, "R", 1, 2, 2, 3000);
        Exec("Shared",
             "UPDATE Claim SET SendUpdates = TRUE, DirtyReserves = TRUE WHERE ClaimId = "
                 + QString::number(ClaimId));
        TTable C;
        C.SetDatabaseName("Shared");
        C.SetTableName("Claim");
        C.Open();
        ASSERT_TRUE(C.FindKey({ClaimId}));
        C.Edit();
        C.FieldByName("DateTimeAssigned").SetAsDateTime(45123.75);
        C.FieldByName("ClaimNumber").SetAsString("CN-1");
        C.FieldByName("Salvage").SetAsBoolean(true);
        C.FieldByName("SalvageDescription").SetAsString(QString("Caf\u00e9 roof, ") + QString(3000, 'x'));
        C.FieldByName("FinalBldIns").SetAsCurrency(1234.56);
        C.FieldByName("Photos").SetAsInteger(17);
        C.FieldByName("Mileage").SetAsFloat(12.125);
        C.FieldByName("DateInception").SetAsDateTime(44927);
        QByteArray Blob;
        for (int I = 0; I < 600; ++I)
            Blob.append(char(I % 256));
        C.FieldByName("Estimate").SetAsBytes(Blob);
        C.Post();
        Exec("Shared",
             "UPDATE CntctLoc SET CLocTimeFrom = 0.375 WHERE ClaimId = " + QString::number(ClaimId));
    }
};

TEST_F(TExchangeTest, ExportWritesTheClaimTablesWithTheirTypes)
{
    TAppDataModule& M = Start();
    AddClaim("Shared", 3, "Before", 3, 4, 3);
    AddRichClaim(4);
    AddClaim("Shared", 5, "After", 3, 4, 3);
    M.ExportClaim(4, "Shared", File("c.qve"));
    const std::vector<TFileTable> L = ReadLayout(File("c.qve"));
    ASSERT_EQ(L.size(), 7u);
    EXPECT_EQ(L[0].Name, "QVE");
    EXPECT_EQ(L[0].Fields, (QStringList{"Version", "Type"}));
    EXPECT_EQ(L[0].Types, (QList<int>{3, 3}));
    EXPECT_EQ(L[0].Rows, 1);
    const QStringList Names = {"Claim", "Contact", "CntctLoc", "Activity", "Photo", "Attach"};
    const QList<int> Rows = {1, 1, 1, 2, 2, 1};
    for (int I = 0; I < 6; ++I) {
        const TFileTable& T = L[static_cast<size_t>(I + 1)];
        EXPECT_EQ(T.Name, Names[I]);
        EXPECT_EQ(T.Fields, Columns("Shared", Names[I])) << Names[I].toStdString();
        EXPECT_EQ(T.Rows, Rows[I]) << Names[I].toStdString();
    }
    const TFileTable& Claim = L[1];
    const auto Type = [&](const TFileTable& T, const char* F) { return T.Types[T.Fields.indexOf(F)]; };
    EXPECT_EQ(Type(Claim, "ClaimId"), 3);
    EXPECT_EQ(Type(Claim, "FileNumber"), 1);
    EXPECT_EQ(Type(Claim, "Salvage"), 5);
    EXPECT_EQ(Type(Claim, "Mileage"), 6);
    EXPECT_EQ(Type(Claim, "FinalBldIns"), 7);
    EXPECT_EQ(Type(Claim, "DateInception"), 9);
    EXPECT_EQ(Type(Claim, "DateTimeAssigned"), 11);
    EXPECT_EQ(Type(Claim, "Estimate"), 15);
    EXPECT_EQ(Type(Claim, "SalvageDescription"), 16);
    EXPECT_EQ(Type(L[3], "CLocTimeFrom"), 10);
    EXPECT_EQ(Type(L[5], "Photo"), 17);
    EXPECT_EQ(Type(L[5], "PhotoDescription"), 16);
    EXPECT_EQ(Type(L[4], "ActivityDescription"), 16);
    EXPECT_EQ(Type(L[6], "Attachment"), 15);

    TQVIEFile F;
    F.FileName = File("c.qve");
    F.OpenIEFile();
    F.SeekTableByName("QVE");
    F.ReadRecord();
    EXPECT_EQ(F.ReadFieldValue("Version").toInt(), 7);
    EXPECT_EQ(F.ReadFieldValue("Type").toInt(), 0);

    // A claim the database does not hold: the header and six empty tables.
    M.ExportClaim(99, "Shared", File("none.qve"));
    const std::vector<TFileTable> E = ReadLayout(File("none.qve"));
    ASSERT_EQ(E.size(), 7u);
    for (size_t I = 1; I < 7; ++I)
        EXPECT_EQ(E[I].Rows, 0);
}

TEST_F(TExchangeTest, RoundTripKeepsEveryValueUnderANewId)
{
    TAppDataModule& M = Start();
    AddRichClaim(4);
    Exec("Shared", "UPDATE Claim SET Accessed = TRUE");
    M.ExportClaim(4, "Shared", File("c.qve"));
    const int First = M.ImportClaimFile("Shared", File("c.qve"));
    const int Second = M.ImportClaimFile("Shared", File("c.qve"));
    EXPECT_EQ(First, 1);
    EXPECT_EQ(Second, 2);
    for (int Id : {First, Second}) {
        const QString Where = " WHERE ClaimId = " + QString::number(Id);
        for (const char* T : {"Claim", "Contact", "CntctLoc", "Activity", "Photo", "Attach"}) {
            const QStringList Cols = Columns("Shared", T);
            QStringList Compare;
            for (const QString& C : Cols)
                if (C != "ClaimId" && !(QString(T) == "Claim" && C == "Accessed"))
                    Compare << C;
            // Row for row equal to the source, but for ClaimId.
            TQuery A, B;
            A.SetSQL("SELECT " + Compare.join(", ") + " FROM \":Shared:" + T
                     + "\" WHERE ClaimId = 4 ORDER BY 1, 2");
            B.SetSQL("SELECT " + Compare.join(", ") + " FROM \":Shared:" + T + "\"" + Where
                     + " ORDER BY 1, 2");
            A.Open();
            B.Open();
            ASSERT_EQ(A.RecordCount(), B.RecordCount()) << T;
            for (A.First(), B.First(); !A.Eof(); A.Next(), B.Next())
                for (int I = 0; I < A.FieldCount(); ++I)
                    EXPECT_EQ(A.Fields(I).Value(), B.Fields(I).Value())
                        << T << "." << A.Fields(I).FieldName().toStdString();
        }
        EXPECT_FALSE(Value("Shared", "SELECT Accessed FROM Claim" + Where).toBool());
    }
    EXPECT_EQ(Value("Shared", "SELECT SalvageDescription FROM Claim WHERE ClaimId = 1").toString().left(10),
              QString("Caf\u00e9 roof,"));
}

TEST_F(TExchangeTest, HeaderDecidesWhatIsImported)
{
    TAppDataModule& M = Start();
    WriteHeaderOnly(File("upd.qve"), 7, 1);
    WriteHeaderOnly(File("odd.qve"), 7, 5);
    EXPECT_EQ(M.ImportClaimFile("Shared", File("upd.qve")), -1);
    EXPECT_EQ(M.ImportClaimFile("Shared", File("odd.qve")), -1);
    EXPECT_EQ(Counter(*this, "Claim"), 0);

    WriteHeaderOnly(File("new.qve"), 8, 0);
    try {
        M.ImportClaimFile("Shared", File("new.qve"));
        FAIL();
    } catch (const std::exception& E) {
        EXPECT_STREQ(E.what(),
                     "This file was created by a newer version of this program.\r\n"
                     "You must upgrade this program to open this file");
    }
    EXPECT_EQ(Counter(*this, "Claim"), 0);

    {
        TQVIEFile F;
        F.FileName = File("nohead.qve");
        F.CreateIEFile();
        F.BeginTable("Claim");
        F.AddField("ClaimId", ftInteger);
        F.EndTable();
        F.Close();
    }
    try {
        M.ImportClaimFile("Shared", File("nohead.qve"));
        FAIL();
    } catch (const std::exception& E) {
        EXPECT_STREQ(E.what(), "TQVIEFile.SeekTableByName: Invalid table name");
    }
    EXPECT_EQ(Counter(*this, "Claim"), 0);
    EXPECT_EQ(Count("Shared", "Claim"), 0);

    QFile Garbage(File("garbage.qve"));
    ASSERT_TRUE(Garbage.open(QIODevice::WriteOnly));
    Garbage.write("qvie and more");
    Garbage.close();
    try {
        M.ImportClaimFile("Shared", File("garbage.qve"));
        FAIL();
    } catch (const std::exception& E) {
        EXPECT_STREQ(
            E.what(),
            "This is not a valid import/export file.\r\nYou must upgrade this program to open this file");
    }
    EXPECT_EQ(Counter(*this, "Claim"), 0);

    // An assignment without a claim row: nothing of it stays, the id is used.
    WriteHeaderOnly(File("empty.qve"), 7, 2);
    try {
        M.ImportClaimFile("Shared", File("empty.qve"));
        FAIL();
    } catch (const std::exception& E) {
        EXPECT_STREQ(E.what(), "ClaimId 1 not found");
    }
    EXPECT_EQ(Counter(*this, "Claim"), 1);
    EXPECT_EQ(Count("Shared", "Claim"), 0);
    Exec("Shared", "DELETE FROM Generate");

    // A claim file of only a header and a claim row: what it has is imported.
    {
        TQVIEFile F;
        F.FileName = File("short.qve");
        F.CreateIEFile();
        WriteHeaderTable(F, 3, 0);
        F.BeginTable("Claim");
        F.AddField("ClaimId", ftInteger);
        F.AddField("FileNumber", ftString);
        F.BeginRecord();
        F.WriteFieldValue("ClaimId", 77);
        F.WriteFieldValue("FileNumber", "F-9");
        F.EndRecord();
        F.EndTable();
        F.Close();
    }
    const int Id = M.ImportClaimFile("Shared", File("short.qve"));
    EXPECT_EQ(Id, 1);
    EXPECT_EQ(Value("Shared", "SELECT FileNumber FROM Claim WHERE ClaimId = 1").toString(), "F-9");
    EXPECT_EQ(Count("Shared", "Photo"), 0);
}

TEST_F(TExchangeTest, AssignmentTakesTheSettingsAndAFirstActivity)
{
    TAppDataModule& M = Start();
    Exec("Local",
         "UPDATE App SET MileageRate = 0.5, MileageDeduction = 20, BillingName = 'Field Co', "
         "BillingCity = 'Tulsa', FirstActivity = 'Received assignment.'");
    AddClaim("Shared", 4, "H", 1, 0, 0);
    Exec("Shared", "UPDATE Claim SET BillingState = 'TX', SendUpdates = TRUE");
    // The home office's activity ids: 1 is what this installation draws first.
    AppendRow("Shared", "Activity", {{"ClaimId", 4}, {"ActivityId", 1}, {"ActivityDescription", "office"}});
    AppendRow("Shared", "Activity", {{"ClaimId", 4}, {"ActivityId", 2}, {"ActivityDescription", "office"}});
    M.ExportClaim(4, "Shared", File("a.qve"));
    // Turn the claim file into an assignment.
    QFile F(File("a.qve"));
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    QByteArray Bytes = F.readAll();
    // The header's Type value: tag 1 and an Int32 right after the Version pair.
    const int At = Bytes.indexOf(QByteArray("\x01\x00\x00\x00\x00\xff", 6));
    ASSERT_GT(At, 0);
    Bytes[At + 1] = 2;
    F.seek(0);
    F.write(Bytes);
    F.close();

    TClockOverride Clock(QDateTime(QDate(2026, 3, 4), QTime(9, 30)));
    const int Id = M.ImportClaimFile("Shared", File("a.qve"));
    const QString W = " WHERE ClaimId = " + QString::number(Id);
    EXPECT_DOUBLE_EQ(Value("Shared", "SELECT MileageRate FROM Claim" + W).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(Value("Shared", "SELECT MileageDeduction FROM Claim" + W).toDouble(), 20);
    EXPECT_EQ(Value("Shared", "SELECT BillingName FROM Claim" + W).toString(), "Field Co");
    EXPECT_TRUE(Value("Shared", "SELECT BillingState FROM Claim" + W).isNull());  // empty setting empties it
    EXPECT_EQ(Count("Shared", "Activity", "ClaimId = " + QString::number(Id)), 3);
    // Ids 1 and 2 are the file's; the first activity draws past them.
    TQuery Q;
    Q.SetSQL("SELECT ActivityId, ActivityDateTime, DirtyActivity FROM \":Shared:Activity\"" + W
             + " AND ActivityDescription = 'Received assignment.'");
    Q.Open();
    ASSERT_EQ(Q.RecordCount(), 1);
    EXPECT_EQ(Q.Fields(0).AsInteger(), 3);
    EXPECT_DOUBLE_EQ(Q.Fields(1).AsFloat(), DateTimeToValue(QDateTime(QDate(2026, 3, 4), QTime(9, 30))));
    EXPECT_TRUE(Q.Fields(2).AsBoolean());

    // Without a first-activity text no entry is added.
    Exec("Local", "UPDATE App SET FirstActivity = NULL");
    const int Next = M.ImportClaimFile("Shared", File("a.qve"));
    EXPECT_EQ(Count("Shared", "Activity", "ClaimId = " + QString::number(Next)), 2);
}

TEST_F(TExchangeTest, AFailedExportLeavesTheEarlierFile)
{
    TAppDataModule& M = Start();
    AddClaim("Shared", 4, "First");
    M.ExportClaim(4, "Shared", File("c.qve"));
    QFile Before(File("c.qve"));
    ASSERT_TRUE(Before.open(QIODevice::ReadOnly));
    const QByteArray Old = Before.readAll();
    Before.close();
    Exec("Shared", "UPDATE Claim SET FileNumber = 'Second'");
    Exec("Shared", "DROP TABLE Photo");
    EXPECT_THROW(M.ExportClaim(4, "Shared", File("c.qve")), EDBEngineError);
    QFile After(File("c.qve"));
    ASSERT_TRUE(After.open(QIODevice::ReadOnly));
    EXPECT_EQ(After.readAll(), Old);
    EXPECT_EQ(QDir(Base()).entryList(QDir::Files), QStringList{"c.qve"});
    EXPECT_THROW(M.ExportClaim(4, "Shared", File("d.qve")), EDBEngineError);
    EXPECT_FALSE(QFile::exists(File("d.qve")));
}

TEST_F(TExchangeTest, AFailedImportLeavesNoRowButUsesTheId)
{
    TAppDataModule& M = Start();
    AddClaim("Shared", 4, "I");
    M.ExportClaim(4, "Shared", File("c.qve"));
    // Make the file's Photo rows collide: two rows with the same key.
    Exec("Shared", "DELETE FROM Photo");
    TQVIEFile F;
    F.FileName = File("dup.qve");
    F.CreateIEFile();
    WriteHeaderTable(F, 7, 0);
    F.BeginTable("Claim");
    F.AddField("FileNumber", ftString);
    F.BeginRecord();
    F.WriteFieldValue("FileNumber", "D");
    F.EndRecord();
    F.EndTable();
    F.BeginTable("Photo");
    F.AddField("PhotoId", ftInteger);
    for (int I = 0; I < 2; ++I) {
        F.BeginRecord();
        F.WriteFieldValue("PhotoId", 5);
        F.EndRecord();
    }
    F.EndTable();
    F.Close();
    EXPECT_THROW(M.ImportClaimFile("Shared", File("dup.qve")), EDBEngineError);
    EXPECT_EQ(Count("Shared", "Claim"), 1);
    EXPECT_EQ(Count("Shared", "Photo"), 0);
    EXPECT_EQ(Counter(*this, "Claim"), 1);
    EXPECT_FALSE(M.SharedDatabase->InTransaction());
}
