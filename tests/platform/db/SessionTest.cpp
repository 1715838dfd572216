#include "DBFixture.h"

#include <QDir>

using SessionTest = TDBTest;

TEST_F(SessionTest, StartupRunsOnceBeforeTheFirstConnection)
{
    int Calls = 0;
    bool ConnectedDuringStartup = true;
    Session.OnStartup = [&](TSession& S) {
        ++Calls;
        ConnectedDuringStartup = Local->Connected() || Shared->Connected();
        // The handler may still point a database elsewhere.
        S.SetNetFileDir(Dir.path() + "/NetDir");
        Shared->SetParamValue("path", Dir.path() + "/Shared");
    };
    Shared->Open();
    Local->Open();
    EXPECT_EQ(Calls, 1);
    EXPECT_FALSE(ConnectedDuringStartup);
    EXPECT_EQ(Session.NetFileDir(), Dir.path() + "/NetDir");
    // The "path=" entry was replaced, not duplicated.
    EXPECT_EQ(Shared->Params().size(), 1);
    EXPECT_EQ(Shared->Directory(), Dir.path() + "/Shared");
}

TEST_F(SessionTest, FailingStartupFailsTheConnectionAndRunsAgainNextTime)
{
    int Calls = 0;
    Session.OnStartup = [&](TSession&) {
        if (++Calls == 1)
            throw EDatabaseError("Invalid data type for 'NetFileDir'");
    };
    try {
        Shared->Open();
        FAIL() << "the connection should fail";
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Invalid data type for 'NetFileDir'");
    }
    EXPECT_FALSE(Shared->Connected());
    Shared->Open();
    EXPECT_TRUE(Shared->Connected());
    EXPECT_EQ(Calls, 2);
}

TEST_F(SessionTest, DatabasesInCreationOrderAndLookUpByName)
{
    ASSERT_EQ(Session.DatabaseCount(), 2);
    EXPECT_EQ(Session.Databases(0), Local.get());
    EXPECT_EQ(Session.Databases(1), Shared.get());
    EXPECT_EQ(Session.FindDatabase("shared"), Shared.get());
    EXPECT_EQ(Session.FindDatabase("Other"), nullptr);
    try {
        Session.DatabaseByName("Other");
        FAIL();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Database Other not found");
    }
    TTable T;
    T.SetDatabaseName("Other");
    T.SetTableName("Item");
    EXPECT_THROW(T.Open(), EDatabaseError);
}

TEST_F(SessionTest, MissingFolderFailsWithTheEngineError)
{
    Local->SetParamValue("PATH", Dir.path() + "/no/such/folder");
    EXPECT_GT(EngineCode([&] { Local->Open(); }), 0);
    EXPECT_FALSE(Local->Connected());
    Local->SetParamValue("PATH", "");
    EXPECT_TRUE(Local->Params().isEmpty());
}

TEST_F(SessionTest, TableNamesWithoutExtensionInStoredCaseAndNoSystemTables)
{
    MakeTable("Local", "CntctLoc", [](TFieldDefs& F, TIndexDefs& I) {
        F.Add("A", ftInteger);
        I.Add("", "A", ixPrimary);
    });
    MakeItems("Local");
    QStringList Names;
    Session.GetTableNames("Local", "", false, false, Names);
    EXPECT_EQ(Names, (QStringList{"CntctLoc", "Item"}));
    Session.GetTableNames("Local", "cn*", false, false, Names);
    EXPECT_EQ(Names, QStringList{"CntctLoc"});
    EXPECT_TRUE(QFile::exists(Dir.path() + "/Local/tables.sqlite"));

    TTable T;
    T.SetDatabaseName("Local");
    T.SetTableName("cntctloc");
    EXPECT_TRUE(T.Exists());
    T.SetTableName("CntctLoc.db");
    EXPECT_FALSE(T.Exists());
}

TEST_F(SessionTest, PasswordsAreKept)
{
    Session.AddPassword("secret");
    Session.AddPassword("secret");
    EXPECT_EQ(Session.Passwords(), QStringList{"secret"});
    Session.RemovePassword("secret");
    EXPECT_TRUE(Session.Passwords().isEmpty());
}

TEST_F(SessionTest, DataSetCountCountsOpenDataSetsAndCloseClosesThem)
{
    MakeItems("Local");
    EXPECT_EQ(Local->DataSetCount(), 0);
    auto A = OpenTable("Local", "Item");
    auto B = OpenTable("Local", "Item");
    TQuery Q;
    Q.SetDatabaseName("Local");
    Q.SetSQL("SELECT * FROM Item");
    Q.Open();
    EXPECT_EQ(Local->DataSetCount(), 3);
    EXPECT_EQ(Shared->DataSetCount(), 0);
    B->Close();
    EXPECT_EQ(Local->DataSetCount(), 2);
    Local->Close();
    EXPECT_FALSE(A->Active());
    EXPECT_FALSE(Q.Active());
    EXPECT_EQ(Local->DataSetCount(), 0);
}

// ---- transactions

using TransactionTest = TDBItemsTest;

TEST_F(TransactionTest, CommitKeepsAndRollbackUndoes)
{
    Local->StartTransaction();
    EXPECT_TRUE(Local->InTransaction());
    AddItem("Local", 1, 1, "a");
    Local->Commit();
    EXPECT_FALSE(Local->InTransaction());
    Local->StartTransaction();
    AddItem("Local", 1, 2, "b");
    EXPECT_EQ(Count("Local", "Item"), 2);
    Local->Rollback();
    EXPECT_EQ(Count("Local", "Item"), 1);
}

TEST_F(TransactionTest, StartingTwiceAndEndingOutOfOrderRaise)
{
    Local->StartTransaction();
    EXPECT_THROW(Local->StartTransaction(), EDBEngineError);
    Shared->StartTransaction();
    EXPECT_THROW(Local->Commit(), EDBEngineError);
    EXPECT_THROW(Local->Rollback(), EDBEngineError);
    EXPECT_TRUE(Local->InTransaction());
    Shared->Commit();
    Local->Commit();
    EXPECT_THROW(Local->Commit(), EDBEngineError);
    EXPECT_THROW(Shared->Rollback(), EDBEngineError);
}

TEST_F(TransactionTest, RollbackOfTheOuterUndoesTheCommittedInner)
{
    Shared->StartTransaction();
    AddItem("Shared", 1, 1, "outer");
    Local->StartTransaction();
    AddItem("Local", 1, 1, "inner");
    Local->Commit();
    Shared->Rollback();
    EXPECT_EQ(Count("Shared", "Item"), 0);
    EXPECT_EQ(Count("Local", "Item"), 0);
}

TEST_F(TransactionTest, CheckOutReadsTheUncommittedMarkOfTheSource)
{
    // A claim is marked in the source inside its transaction and copied into
    // the target inside the target's; the copy sees the mark.
    AddItem("Shared", 7, 1, "old");
    Shared->StartTransaction();
    TQuery Mark;
    Mark.SetDatabaseName("Shared");
    Mark.SetSQL(QStringList{"UPDATE Item", "SET Flag = True", "WHERE ClaimId = 7"});
    Mark.ExecSQL();
    EXPECT_EQ(Mark.RowsAffected(), 1);
    Local->StartTransaction();
    TQuery Copy;
    Copy.SetSQL(
        QStringList{"INSERT INTO \":Local:Item\" SELECT * FROM \":Shared:Item\"", " WHERE ClaimId = 7"});
    Copy.ExecSQL();
    Local->Commit();
    Shared->Commit();
    auto T = OpenTable("Local", "Item");
    ASSERT_EQ(T->RecordCount(), 1);
    EXPECT_TRUE(T->FieldByName("Flag").AsBoolean());
}

TEST_F(TransactionTest, OpenCursorSurvivesARollback)
{
    auto T = OpenTable("Local", "Item");
    Local->StartTransaction();
    T->Append();
    T->FieldByName("ClaimId").SetAsInteger(1);
    T->FieldByName("ItemId").SetAsInteger(1);
    T->Post();
    EXPECT_EQ(T->RecordCount(), 1);
    Local->Rollback();
    T->Refresh();
    EXPECT_EQ(T->RecordCount(), 0);
    EXPECT_TRUE(T->Eof());
}

TEST_F(TransactionTest, AFullDiskInsideNestedTransactionsStillEndsThemInOrder)
{
    AddItem("Local", 1, 1, "kept");
    Shared->StartTransaction();
    AddItem("Shared", 1, 1, "outer");
    Local->StartTransaction();
    AddItem("Local", 1, 2, "inner");
    // The engine gives up the whole transaction when the disk is full.
    Local->Execute("PRAGMA \"Local\".max_page_count = 1");
    const int Code = EngineCode(
        [&] { Local->Execute("INSERT INTO Item (ClaimId, ItemId, Notes) VALUES (1, 3, zeroblob(200000))"); });
    EXPECT_GT(Code, 0);
    EXPECT_NE(Code, DBIERR_KEYVIOL);
    Local->Execute("PRAGMA \"Local\".max_page_count = 1073741823");
    // Ending them is no second error, and both are over.
    EXPECT_NO_THROW(Local->Rollback());
    EXPECT_NO_THROW(Shared->Rollback());
    EXPECT_FALSE(Local->InTransaction());
    EXPECT_FALSE(Shared->InTransaction());
    EXPECT_EQ(Count("Local", "Item"), 1);
    EXPECT_EQ(Count("Shared", "Item"), 0);
    // The databases take new transactions.
    Local->StartTransaction();
    AddItem("Local", 1, 4, "after");
    Local->Commit();
    EXPECT_EQ(Count("Local", "Item"), 2);
}

TEST_F(TransactionTest, ACommitAfterTheEngineGaveUpTheTransactionFails)
{
    Local->StartTransaction();
    AddItem("Local", 1, 1, "lost");
    Local->Execute("PRAGMA \"Local\".max_page_count = 1");
    EXPECT_THROW(Local->Execute("INSERT INTO Item (ClaimId, ItemId, Notes) VALUES (1, 3, zeroblob(200000))"),
                 EDBEngineError);
    Local->Execute("PRAGMA \"Local\".max_page_count = 1073741823");
    EXPECT_THROW(Local->Commit(), EDBEngineError);  // the row is gone: no success
    EXPECT_TRUE(Local->InTransaction());
    EXPECT_NO_THROW(Local->Rollback());
    EXPECT_FALSE(Local->InTransaction());
    EXPECT_EQ(Count("Local", "Item"), 0);
}

TEST_F(TransactionTest, ClosingADatabaseRollsItsTransactionBack)
{
    Local->StartTransaction();
    AddItem("Local", 1, 1, "a");
    Local->Close();
    EXPECT_FALSE(Local->InTransaction());
    EXPECT_EQ(Count("Local", "Item"), 0);
}

TEST_F(SessionTest, AStartupHandlerThatConnectsIsRefused)
{
    Session.OnStartup = [&](TSession&) { Local->Open(); };
    EXPECT_THROW(Shared->Open(), EDatabaseError);
    EXPECT_FALSE(Local->Connected());
    EXPECT_FALSE(Shared->Connected());
    Session.OnStartup = nullptr;
    Shared->Open();
    EXPECT_TRUE(Shared->Connected());
}

TEST_F(SessionTest, NamesWithQuotesAreNamesNotSql)
{
    MakeTable("Local", "Odd\"Name; DROP", [](TFieldDefs& F, TIndexDefs& I) {
        F.Add("Key\"Field", ftInteger);
        F.Add("Text", ftString, 10);
        I.Add("", "Key\"Field", ixPrimary);
        I.Add("By\"Text", "Text", 0);
    });
    auto T = OpenTable("Local", "Odd\"Name; DROP", "By\"Text");
    T->AppendRecord({1, "b"});
    T->AppendRecord({2, "a"});
    EXPECT_EQ(Column(*T, "Text"), (QStringList{"a", "b"}));
    EXPECT_TRUE(T->FindKey({"b"}));
    T->Delete();
    EXPECT_EQ(T->RecordCount(), 1);
    QStringList Names;
    Session.GetTableNames("Local", "", false, false, Names);
    EXPECT_EQ(Names, QStringList{"Odd\"Name; DROP"});
}

TEST_F(SessionTest, ResetEndsNestedTransactionsInOrder)
{
    MakeItems("Local");
    MakeItems("Shared");
    Local->StartTransaction();
    AddItem("Local", 1, 1, "a");
    Shared->StartTransaction();
    AddItem("Shared", 1, 1, "b");
    Session.Reset();
    EXPECT_FALSE(Local->InTransaction());
    EXPECT_FALSE(Shared->InTransaction());
    EXPECT_FALSE(Local->Connected());
    EXPECT_EQ(Count("Local", "Item"), 0);
    EXPECT_EQ(Count("Shared", "Item"), 0);
}
