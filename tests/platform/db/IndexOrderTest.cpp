#include "DBFixture.h"

#include <sqlite3.h>

// A secondary index carries the primary key after its own fields, so that
// the cursor's order (ties by primary key) is read from it without a sort;
// its definition reads back as it was given.

namespace {

QStringList Plan(const QString& SQL)
{
    QStringList Out;
    sqlite3_stmt* S = nullptr;
    if (sqlite3_prepare_v2(Session.Handle(), ("EXPLAIN QUERY PLAN " + SQL).toUtf8().constData(), -1, &S,
                           nullptr)
        != SQLITE_OK)
        return {"error: " + QString::fromUtf8(sqlite3_errmsg(Session.Handle()))};
    while (sqlite3_step(S) == SQLITE_ROW)
        Out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(S, 3)));
    sqlite3_finalize(S);
    return Out;
}

class IndexOrderTest : public TDBTest { };

}  // namespace

TEST_F(IndexOrderTest, ASecondaryIndexOrdersWithoutASortAndReadsBackAsDefined)
{
    MakeItems("Local");
    auto T = OpenTable("Local", "Item", "ByName");
    T->Close();
    const QString Order
        = "SELECT rowid FROM \"Local\".\"Item\" ORDER BY \"Name\", \"ClaimId\", \"ItemId\", rowid";
    EXPECT_FALSE(Plan(Order).join('\n').contains("TEMP B-TREE")) << Plan(Order).join('\n').toStdString();

    T->UpdateIndexDefs();
    const TIndexDef* D = T->IndexDefs().Find("ByName");
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->Fields, "Name");
    EXPECT_EQ(D->Options, 0u);
    QStringList Names;
    T->GetIndexNames(Names);
    EXPECT_EQ(Names, (QStringList{"", "ByName"}));

    // Added, restructured and dropped by its own name.
    T->AddIndex("ByAmount", "Amount;Name", ixDescending);
    const QString ByAmount = "SELECT rowid FROM \"Local\".\"Item\" ORDER BY \"Amount\" DESC, \"Name\" DESC, "
                             "\"ClaimId\", \"ItemId\", rowid";
    EXPECT_FALSE(Plan(ByAmount).join('\n').contains("TEMP B-TREE"))
        << Plan(ByAmount).join('\n').toStdString();
    TFieldDefs Fields = T->FieldDefs();
    T->UpdateFieldDefs();
    T->RestructureFields(T->FieldDefs(), {});
    T->UpdateIndexDefs();
    ASSERT_NE(T->IndexDefs().Find("ByAmount"), nullptr);
    EXPECT_EQ(T->IndexDefs().Find("ByAmount")->Fields, "Amount;Name");
    EXPECT_EQ(T->IndexDefs().Find("ByAmount")->Options, static_cast<TIndexOptions>(ixDescending));
    T->DeleteIndex("ByAmount");
    T->DeleteIndex("ByName");
    T->UpdateIndexDefs();
    EXPECT_EQ(T->IndexDefs().Count(), 1);
    // A unique secondary index keeps its own fields only: its uniqueness stays.
    T->AddIndex("ByNameOnce", "Name", ixUnique);
    AddItem("Local", 1, 1, "same");
    EXPECT_EQ(EngineCode([&] { AddItem("Local", 1, 2, "same"); }), DBIERR_KEYVIOL);
}
