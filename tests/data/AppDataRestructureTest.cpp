#include "AppDataFixture.h"

#include "lib/QVDB.h"
#include "platform/db/DBError.h"

namespace {

int EngineCode(const std::function<void()>& Call)
{
    try {
        Call();
    } catch (const EDBEngineError& E) {
        return E.LastErrorCode();
    } catch (...) {
        return -1;
    }
    return 0;
}

}  // namespace

// A restructure changes the fields and the indexes together or not at all.
TEST_F(TAppDataTest, ARestructureWhoseIndexFailsLeavesTheTableAsItWas)
{
    Start();
    TTable T;
    T.SetDatabaseName("Local");
    T.SetTableName("Odd");
    T.FieldDefs().Add("A", ftInteger, 0, true);
    T.FieldDefs().Add("B", ftString, 10);
    T.IndexDefs().Add("", "A", ixPrimary | ixUnique);
    T.CreateTable();
    Exec("Local", "INSERT INTO Odd (A, B) VALUES (1, 'same'), (2, 'same')");

    T.FieldDefs().Add("C", ftInteger);
    T.IndexDefs().Add("ByB", "B", ixUnique);  // the kept rows break it
    EXPECT_EQ(EngineCode([&] { RestructureTable(T, false, false, QString()); }), DBIERR_KEYVIOL);

    EXPECT_EQ(Columns("Local", "Odd"), (QStringList{"A", "B"}));
    EXPECT_EQ(Count("Local", "Odd"), 2);
    TTable Check;
    Check.SetDatabaseName("Local");
    Check.SetTableName("Odd");
    Check.UpdateIndexDefs();
    ASSERT_NE(Check.IndexDefs().FindPrimary(), nullptr);
    EXPECT_EQ(Check.IndexDefs().Count(), 1);
    EXPECT_EQ(EngineCode([&] { Exec("Local", "INSERT INTO Odd (A, B) VALUES (1, 'again')"); }),
              DBIERR_KEYVIOL);
}
