#include "lib/QVDB.h"

#include "QVDBTestFolder.h"
#include "lib/QVIEFile.h"
#include "platform/db/DBError.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class QVDBIETest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder.CreateClaimTables("Shared");
        Folder.CreateClaimTables("Local");
        Folder.Exec("Shared",
                    "INSERT INTO Claim (ClaimId, FileNumber, Amount, Closed) VALUES "
                    "(1, 'F-1', 1.25, 1), (2, 'F-2', 2, 0)");
        Folder.Exec("Shared",
                    "INSERT INTO Contact VALUES (1, 0, 'Agent'), (1, 1, 'O''Brien'), (2, 0, 'Other')");
        FileName = Folder.Path("claim.qve");
    }

    // Claim 1 and its contacts, the contacts under the file name "People".
    void ExportClaimOne()
    {
        TQVIEFile File;
        File.FileName = FileName;
        File.CreateIEFile();
        ExportTables("Shared", File, {"Claim", "Contact"}, {"", "People"}, {"ClaimId"}, {1});
        File.Close();
    }

    TQVDBTestFolder Folder;
    QString FileName;
};

TEST_F(QVDBIETest, ExportedTablesImportUnderTheirNamesWithTheOverrideValues)
{
    ExportClaimOne();
    {
        TQVIEFile File;
        File.FileName = FileName;
        File.OpenIEFile();
        EXPECT_EQ(File.TableCount(), 2);
        File.SeekTableByName("People");
        int Records = 0;
        while (!File.IsEndOfTable()) {
            File.ReadRecord();
            ++Records;
        }
        EXPECT_EQ(Records, 2);
        File.Close();
    }

    TQVIEFile File;
    File.FileName = FileName;
    File.OpenIEFile();
    // "Photo" is not in the file and is passed over.
    ImportTables("Local", File, {"Claim", "Photo", "People"}, {"", "", "Contact"}, {"ClaimId"}, {50});
    File.Close();
    EXPECT_EQ(Folder.Rows("Local", "SELECT * FROM Claim"), QStringList{"50|F-1|1.25|True"});
    EXPECT_EQ(Folder.Rows("Local", "SELECT * FROM Contact ORDER BY ContactId"),
              (QStringList{"50|0|Agent", "50|1|O'Brien"}));
}

TEST_F(QVDBIETest, ExportWithoutConditionsWritesEveryRow)
{
    {
        TQVIEFile File;
        File.FileName = FileName;
        File.CreateIEFile();
        ExportRecords("Shared", File, "Contact", "", {}, {});
        File.Close();
    }
    TQVIEFile File;
    File.FileName = FileName;
    File.OpenIEFile();
    ImportRecords("Local", File, "Contact", "", {}, {});
    File.Close();
    EXPECT_EQ(Folder.Rows("Local", "SELECT COUNT(*) FROM Contact"), QStringList{"3"});
}

TEST_F(QVDBIETest, ImportOfAFileCutShortRaisesInsteadOfPassingTablesOver)
{
    ExportClaimOne();
    QFile Whole(FileName);
    ASSERT_TRUE(Whole.open(QIODevice::ReadOnly));
    const QByteArray Bytes = Whole.readAll();
    Whole.close();

    // Cut inside the second table: its head cannot be read any more, which
    // is not the same as a table that the file does not hold.
    const qsizetype Cut = Bytes.indexOf("People") + 3;
    ASSERT_GT(Cut, 3);
    QFile Short(FileName);
    ASSERT_TRUE(Short.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Short.write(Bytes.left(Cut));
    Short.close();

    TQVIEFile File;
    File.FileName = FileName;
    File.OpenIEFile();
    EXPECT_THROW(ImportTables("Local", File, {"Claim", "People"}, {"", "Contact"}, {"ClaimId"}, {50}),
                 EQVIEFile);
    File.Close();
    EXPECT_EQ(Folder.Rows("Local", "SELECT COUNT(*) FROM Contact"), QStringList{"0"});
}

TEST_F(QVDBIETest, ImportErrorsOfAFoundTableReachTheCaller)
{
    ExportClaimOne();
    Folder.Exec("Local", "INSERT INTO Contact VALUES (50, 1, 'already there')");
    TQVIEFile File;
    File.FileName = FileName;
    File.OpenIEFile();
    try {
        ImportTables("Local", File, {"People"}, {"Contact"}, {"ClaimId"}, {50});
        FAIL() << "no error";
    } catch (const EDBEngineError& E) {
        EXPECT_EQ(E.LastErrorCode(), DBIERR_KEYVIOL);
    }
    // A file table whose database table does not exist.
    EXPECT_THROW(ImportTables("Local", File, {"Claim"}, {"NoSuchTable"}, {}, {}), EDatabaseError);
    File.Close();
}

}  // namespace
