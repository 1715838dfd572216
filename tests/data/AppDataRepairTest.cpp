#include "AppDataFixture.h"

#include "lib/QVAppReg.h"
#include "platform/registry/RegHive.h"

#include <QFile>

class THeaderTest : public TAppDataTest {
protected:
    void SetUp() override
    {
        TAppDataTest::SetUp();
        AppRegistry->SetVendorKey("QFLD");
        AppRegistry->SetAppTitle("Stormledger");
    }
    void SetUser(const std::function<void(TRegistry&)>& Write)
    {
        ASSERT_TRUE(AppRegistry->OpenAppKey("", true, true));
        TRegKeyCloser Closer(*AppRegistry);
        Write(*AppRegistry);
    }
};

TEST_F(THeaderTest, LetterheadFromTheUserHive)
{
    TAppDataModule& M = Start();
    EXPECT_EQ(M.GetReportHeader(), "Quillmere Field Services");  // no key at all

    // The machine hive is never looked at.
    QFile Machine(HiveFileName(HKEY_LOCAL_MACHINE));
    ASSERT_TRUE(Machine.open(QIODevice::WriteOnly));
    Machine.write(
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\QFLD\\Stormledger]\n\"Header\"=\"Machine Co\"\n");
    Machine.close();
    SetUser([](TRegistry& R) { R.WriteString("Other", "x"); });
    EXPECT_EQ(M.GetReportHeader(), "Quillmere Field Services");

    SetUser([](TRegistry& R) { R.WriteString("Header", "Acme Adjusting"); });
    EXPECT_EQ(M.GetReportHeader(), "Acme Adjusting");
    SetUser([](TRegistry& R) { R.WriteString("Header", ""); });
    EXPECT_EQ(M.GetReportHeader(), "");

    SetUser([](TRegistry& R) { R.WriteInteger("Header", 5); });
    EXPECT_ANY_THROW(M.GetReportHeader());
    EXPECT_FALSE(AppRegistry->KeyIsOpen());
}

TEST_F(TAppDataTest, RepairRebuildsBothDatabasesKeepingTheirRows)
{
    TAppDataModule& M = Start();
    AddClaim("Shared", 1, "S");
    AddClaim("Local", 1, "L");
    Exec("Local", "UPDATE App SET AdjusterName = 'Ann'");
    M.RepairDatabases();
    EXPECT_EQ(Count("Shared", "Activity", "ClaimId = 1"), 3);
    EXPECT_EQ(Count("Shared", "CntType"), 4);
    EXPECT_EQ(Value("Local", "SELECT FileNumber FROM Claim").toString(), "L");
    EXPECT_EQ(Value("Local", "SELECT AdjusterName FROM App").toString(), "Ann");
    EXPECT_EQ(Value("Shared", "SELECT Photo FROM Photo").toByteArray(), QByteArray(64, 'a'));
    // The tables keep their definitions: a later start changes nothing.
    Stop();
    TAppDataModule& N = Start();
    EXPECT_FALSE(N.SchemaChanged);
    EXPECT_TRUE(Errors.isEmpty());
}
