#include "DBFixture.h"

class TableTest : public TDBTest {
protected:
    void SetUp() override
    {
        TDBTest::SetUp();
        MakeItems("Local");
    }
    void Fill()
    {
        AddItem("Local", 2, 1, "pear", 3);
        AddItem("Local", 1, 2, "apple", 1);
        AddItem("Local", 1, 1, "fig", 2);
        AddItem("Local", 3, 1, "", 4);  // Name Null
    }
    QStringList Keys(TDataSet& T)
    {
        QStringList Out;
        T.First();
        while (!T.Eof()) {
            Out << T.FieldByName("ClaimId").AsString() + "." + T.FieldByName("ItemId").AsString();
            T.Next();
        }
        return Out;
    }
};

TEST_F(TableTest, RowsFollowTheActiveIndexTiesByPrimaryKeyNullsFirst)
{
    Fill();
    AddItem("Local", 0, 9, "fig");
    auto T = OpenTable("Local", "Item");
    EXPECT_EQ(Keys(*T), (QStringList{"0.9", "1.1", "1.2", "2.1", "3.1"}));
    T->SetIndexName("ByName");
    EXPECT_EQ(Column(*T, "Name"), (QStringList{"", "apple", "fig", "fig", "pear"}));
    EXPECT_EQ(Keys(*T), (QStringList{"3.1", "1.2", "0.9", "1.1", "2.1"}));
    T->SetIndexFieldNames("Amount");
    EXPECT_EQ(Column(*T, "Name"), (QStringList{"fig", "apple", "fig", "pear", ""}));
    EXPECT_EQ(T->IndexFields(), QStringList{"Amount"});
}

TEST_F(TableTest, BofAndEofFollowTheClassLibrary)
{
    auto T = OpenTable("Local", "Item");
    EXPECT_TRUE(T->Bof());
    EXPECT_TRUE(T->Eof());
    EXPECT_TRUE(T->IsEmpty());
    T->Next();
    EXPECT_TRUE(T->Eof());
    T->Close();
    Fill();
    T->Open();
    EXPECT_TRUE(T->Bof());
    EXPECT_FALSE(T->Eof());
    T->Prior();
    EXPECT_TRUE(T->Bof());
    T->Next();
    EXPECT_FALSE(T->Bof());
    EXPECT_FALSE(T->Eof());
    T->Last();
    EXPECT_TRUE(T->Eof());
    EXPECT_FALSE(T->Bof());
    EXPECT_EQ(T->RecNo(), 4);
    T->Prior();
    EXPECT_FALSE(T->Eof());
    EXPECT_EQ(T->MoveBy(10), 1);
    EXPECT_TRUE(T->Eof());
    EXPECT_EQ(T->MoveBy(1), 0);
    EXPECT_EQ(T->MoveBy(-10), -3);
    EXPECT_TRUE(T->Bof());
    EXPECT_EQ(T->RecordCount(), 4);
    EXPECT_EQ(T->FieldByName("ClaimId").AsInteger(), 1);
}

TEST_F(TableTest, APostedRowMovesToItsPlaceAndStaysCurrent)
{
    Fill();
    auto T = OpenTable("Local", "Item", "ByName");
    T->Append();
    T->FieldByName("ClaimId").SetAsInteger(5);
    T->FieldByName("ItemId").SetAsInteger(1);
    T->FieldByName("Name").SetAsString("banana");
    T->Post();
    EXPECT_EQ(T->FieldByName("Name").AsString(), "banana");
    EXPECT_EQ(T->RecNo(), 3);
    T->Edit();
    T->FieldByName("Name").SetAsString("zucchini");
    T->Post();
    EXPECT_EQ(T->FieldByName("Name").AsString(), "zucchini");
    EXPECT_EQ(T->RecNo(), 5);
    T->Edit();
    T->FieldByName("Name").SetAsString("aa");
    T->Post();
    EXPECT_EQ(T->RecNo(), 2);
    EXPECT_EQ(Column(*T, "Name"), (QStringList{"", "aa", "apple", "fig", "pear"}));
}

TEST_F(TableTest, APostedRowThatLeavesTheRangeGivesWayToItsNeighbour)
{
    Fill();
    auto T = OpenTable("Local", "Item");
    T->SetRange({1}, {1});
    ASSERT_EQ(Keys(*T), (QStringList{"1.1", "1.2"}));
    T->First();
    T->Edit();
    T->FieldByName("ClaimId").SetAsInteger(9);
    T->Post();
    // The fields show the row the cursor is on, not the one that went.
    EXPECT_EQ(T->RecordCount(), 1);
    EXPECT_EQ(T->FieldByName("ClaimId").AsInteger(), 1);
    EXPECT_EQ(T->FieldByName("ItemId").AsInteger(), 2);
    T->Edit();
    T->FieldByName("ClaimId").SetAsInteger(9);
    T->Post();
    EXPECT_TRUE(T->IsEmpty());
    EXPECT_TRUE(T->FieldByName("ClaimId").IsNull());
    EXPECT_TRUE(T->Bof());
    EXPECT_TRUE(T->Eof());
    T->CancelRange();
    EXPECT_EQ(Keys(*T), (QStringList{"2.1", "3.1", "9.1", "9.2"}));
}

TEST_F(TableTest, APostDoesNotWriteOverAFieldChangedSinceTheEditBegan)
{
    AddItem("Local", 1, 1, "counter", 5);
    auto T = OpenTable("Local", "Item");
    TQuery Other;  // another program drawing from the same counter
    Other.SetDatabaseName("Local");
    Other.SetSQL("UPDATE Item SET Amount = Amount + 1, Notes = 'drawn' WHERE ItemId = 1");

    T->Edit();
    const double Read = T->FieldByName("Amount").AsFloat();
    Other.ExecSQL();
    T->FieldByName("Amount").SetAsFloat(Read + 1);
    EXPECT_EQ(EngineCode([&] { T->Post(); }), DBIERR_RECCHANGED);
    EXPECT_EQ(T->State(), dsEdit);
    EXPECT_EQ(T->FieldByName("Amount").AsFloat(), 6.0);  // the buffer as it was
    T->Cancel();
    T->Edit();
    EXPECT_EQ(T->FieldByName("Amount").AsFloat(), 6.0);
    T->FieldByName("Amount").SetAsFloat(7);
    T->Post();
    EXPECT_EQ(T->FieldByName("Amount").AsFloat(), 7.0);

    // A change to other fields is no conflict, and both changes stay.
    T->Edit();
    T->FieldByName("Name").SetAsString("renamed");
    Other.SetSQL("UPDATE Item SET Notes = 'theirs' WHERE ItemId = 1");
    Other.ExecSQL();
    T->Post();
    T->Refresh();
    EXPECT_EQ(T->FieldByName("Name").AsString(), "renamed");
    EXPECT_EQ(T->FieldByName("Notes").AsString(), "theirs");
}

TEST_F(TableTest, ValuesWrittenByStatementsAreNoConflictForAnEdit)
{
    // Stored forms the fields read differently: empty text, a whole number in
    // a float column, a Boolean as a number, a date as a whole day, Null.
    Local->Execute("INSERT INTO Item (ClaimId, ItemId, Name, Amount, Stamp, Flag, Notes) "
                   "VALUES (1, 1, '', 3, 45000, 2, NULL)");
    auto T = OpenTable("Local", "Item");
    const struct {
        const char* Field;
        QVariant Value;
    } Cases[] = {
        {"Name", QString("named")}, {"Amount", 4.5}, {"Stamp", 45001.25}, {"Flag", false},
        {"Notes", QString("memo")},
    };
    for (const auto& C : Cases) {
        T->Edit();
        T->FieldByName(C.Field).SetValue(C.Value);
        EXPECT_NO_THROW(T->Post()) << C.Field;
        if (T->State() != dsBrowse)
            T->Cancel();
    }
    EXPECT_EQ(T->FieldByName("Name").AsString(), "named");
    EXPECT_EQ(T->FieldByName("Amount").AsFloat(), 4.5);
    EXPECT_FALSE(T->FieldByName("Flag").AsBoolean());
}

TEST_F(TableTest, DeleteRemovesByKeyAndKeepsThePosition)
{
    Fill();
    auto T = OpenTable("Local", "Item");
    T->Next();  // 1.2
    T->Delete();
    EXPECT_EQ(T->FieldByName("ClaimId").AsString() + "." + T->FieldByName("ItemId").AsString(), "2.1");
    T->Last();
    T->Delete();
    EXPECT_EQ(T->FieldByName("ClaimId").AsInteger(), 2);
    EXPECT_EQ(Keys(*T), (QStringList{"1.1", "2.1"}));
    EXPECT_EQ(Count("Local", "Item"), 2);
    T->Delete();
    T->Delete();
    EXPECT_TRUE(T->IsEmpty());
    EXPECT_THROW(T->Delete(), EDatabaseError);
}

TEST_F(TableTest, CursorsOnOneTableSeeEachOthersPostsAfterRefresh)
{
    Fill();
    auto A = OpenTable("Local", "Item");
    auto B = OpenTable("Local", "Item");
    B->Last();
    A->Append();
    A->FieldByName("ClaimId").SetAsInteger(9);
    A->FieldByName("ItemId").SetAsInteger(9);
    A->Post();
    A->First();
    A->Edit();
    A->FieldByName("Name").SetAsString("changed");
    A->Post();
    // The count is what the table holds, without a refresh.
    EXPECT_EQ(B->RecordCount(), 5);
    EXPECT_EQ(B->FieldByName("ClaimId").AsInteger(), 3);  // stays on its row
    B->First();
    EXPECT_EQ(B->FieldByName("Name").AsString(), "changed");
    // An edit starts from the row as stored now.
    B->Last();
    A->Last();
    A->Delete();
    EXPECT_EQ(EngineCode([&] { B->Edit(); }), 8708);
    EXPECT_EQ(B->State(), dsBrowse);
    B->Refresh();
    EXPECT_EQ(B->RecordCount(), 4);
}

TEST_F(TableTest, LocateFindKeyBookmarksAndGotoCurrent)
{
    Fill();
    auto T = OpenTable("Local", "Item");
    EXPECT_TRUE(T->Locate("Name", "APP", loCaseInsensitive | loPartialKey));
    EXPECT_EQ(T->FieldByName("Name").AsString(), "apple");
    EXPECT_FALSE(T->Locate("Name", "APP", loPartialKey));
    EXPECT_EQ(T->FieldByName("Name").AsString(), "apple");
    EXPECT_TRUE(T->Locate("ClaimId;ItemId", QVariantList{2, 1}));
    EXPECT_EQ(T->FieldByName("Name").AsString(), "pear");
    EXPECT_TRUE(T->Locate("Name", QVariant()));
    EXPECT_EQ(T->FieldByName("ClaimId").AsInteger(), 3);
    EXPECT_EQ(T->Lookup("ClaimId;ItemId", {1, 1}, "Name"), QVariant("fig"));
    EXPECT_EQ(T->FieldByName("ClaimId").AsInteger(), 3);  // Lookup does not move

    EXPECT_TRUE(T->FindKey({"1", "2"}));
    EXPECT_EQ(T->FieldByName("Name").AsString(), "apple");
    EXPECT_FALSE(T->FindKey({7, 7}));
    EXPECT_EQ(T->FieldByName("Name").AsString(), "apple");
    EXPECT_TRUE(T->FindKey({2}));
    EXPECT_EQ(T->FieldByName("Name").AsString(), "pear");

    const TBookmark Mark = T->GetBookmark();
    T->First();
    T->GotoBookmark(Mark);
    EXPECT_EQ(T->FieldByName("Name").AsString(), "pear");
    T->Delete();
    EXPECT_FALSE(T->BookmarkValid(Mark));
    EXPECT_THROW(T->GotoBookmark(Mark), EDatabaseError);

    auto Other = OpenTable("Local", "Item", "ByName");
    T->First();
    Other->GotoCurrent(*T);
    EXPECT_EQ(Other->FieldByName("Name").AsString(), "fig");
}

TEST_F(TableTest, SearchesFindRowsWrittenSinceTheCursorOpened)
{
    Fill();
    TQuery Q;
    Q.SetDatabaseName("Local");
    Q.SetSQL("INSERT INTO Item (ClaimId, ItemId, Name) VALUES (:C, :I, :N)");
    const auto Insert = [&](int C, int I, const QString& N) {
        Q.ParamByName("C").SetAsInteger(C);
        Q.ParamByName("I").SetAsInteger(I);
        Q.ParamByName("N").SetAsString(N);
        Q.ExecSQL();
    };
    auto T = OpenTable("Local", "Item");
    // Each row is written after T read its keys, by a statement or another cursor.
    const struct {
        const char* What;
        std::function<void()> Write;
        std::function<bool()> Search;
        QString Name;
    } Cases[] = {
        {"FindKey", [&] { Insert(4, 1, "late"); },
         [&] {
             return T->FindKey({4, 1});
         },
         "late"},
        {"FindKey, new row ahead of held ones", [&] { AddItem("Local", 1, 0, "early"); },
         [&] { return T->FindKey({1}); }, "early"},
        {"Locate", [&] { Insert(3, 7, "between"); }, [&] { return T->Locate("Name", "between"); }, "between"},
        {"FindNearest", [&] { Insert(3, 5, "near"); },
         [&] {
             T->FindNearest({3, 4});
             return true;
         },
         "near"},
    };
    for (const auto& C : Cases) {
        T->Refresh();
        ASSERT_TRUE(T->FindKey({2, 1})) << C.What;
        C.Write();
        EXPECT_EQ(T->FieldByName("Name").AsString(), "pear") << C.What;
        EXPECT_TRUE(C.Search()) << C.What;
        EXPECT_EQ(T->FieldByName("Name").AsString(), C.Name) << C.What;
    }
    EXPECT_EQ(Keys(*T), (QStringList{"1.0", "1.1", "1.2", "2.1", "3.1", "3.5", "3.7", "4.1"}));

    // A key that is nowhere leaves the cursor where it was.
    ASSERT_TRUE(T->FindKey({2, 1}));
    Insert(6, 1, "six");
    EXPECT_FALSE(T->FindKey({7, 7}));
    EXPECT_EQ(T->FieldByName("Name").AsString(), "pear");
    EXPECT_EQ(T->RecNo(), 4);
}

TEST_F(TableTest, RequiredIsCheckedByPostAfterBeforePost)
{
    auto T = OpenTable("Local", "Item");
    QStringList Log;
    T->BeforePost = [&](TDataSet& D) {
        Log << "before post";
        if (D.FieldByName("Name").AsString() == "fill")
            D.FieldByName("ItemId").SetAsInteger(1);
    };
    T->Append();
    T->FieldByName("ClaimId").SetAsInteger(1);
    T->FieldByName("Name").SetAsString("x");
    try {
        T->Post();
        FAIL();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Field 'ItemId' must have a value");
        EXPECT_EQ(dynamic_cast<const EDBEngineError*>(&E), nullptr);
    }
    EXPECT_EQ(Log, QStringList{"before post"});
    EXPECT_EQ(T->State(), dsInsert);
    EXPECT_EQ(T->FieldByName("Name").AsString(), "x");
    T->FieldByName("Name").SetAsString("fill");
    T->Post();
    EXPECT_EQ(T->State(), dsBrowse);
    EXPECT_EQ(T->FieldByName("ItemId").AsInteger(), 1);
}

TEST_F(TableTest, KeyViolationsAreCode9729AndNothingElseIs)
{
    Fill();
    MakeTable("Local", "Uniq", [](TFieldDefs& F, TIndexDefs& I) {
        F.Add("A", ftInteger);
        F.Add("B", ftString, 5);
        I.Add("", "A", ixPrimary);
        I.Add("ByB", "B", ixUnique);
    });
    AddItem("Local", 8, 1, "x");
    auto U = OpenTable("Local", "Uniq");
    U->AppendRecord({1, "a"});
    struct TCase {
        const char* What;
        std::function<void()> Call;
        int Code;
    };
    const TCase Cases[] = {
        {"duplicate primary key", [&] { AddItem("Local", 1, 1, "dup"); }, DBIERR_KEYVIOL},
        {"duplicate unique key",
         [&] {
             U->AppendRecord({2, "a"});
         },
         DBIERR_KEYVIOL},
        {"edit into a taken key",
         [&] {
             auto T = OpenTable("Local", "Item");
             T->FindKey({8, 1});
             T->Edit();
             T->FieldByName("ClaimId").SetAsInteger(1);
             T->Post();
         },
         DBIERR_KEYVIOL},
        {"missing table", [&] { OpenTable("Local", "Nothing"); }, 10024},
        {"bad SQL",
         [&] {
             TQuery Q;
             Q.SetDatabaseName("Local");
             Q.SetSQL("SELEC 1");
             Q.Open();
         },
         -2},
        {"exclusive open of a table in use",
         [&] {
             TTable X;
             X.SetDatabaseName("Local");
             X.SetTableName("Uniq");
             X.SetExclusive(true);
             X.Open();
         },
         DBIERR_LOCKED},
    };
    for (const TCase& C : Cases) {
        const int Code = EngineCode(C.Call);
        if (C.Code == -2)
            EXPECT_TRUE(Code > 0 && Code != DBIERR_KEYVIOL) << C.What << " " << Code;
        else
            EXPECT_EQ(Code, C.Code) << C.What;
    }
    // A failed post keeps the row in its state with its values.
    EXPECT_EQ(U->State(), dsInsert);
    U->Cancel();
    U->Append();
    U->FieldByName("A").SetAsInteger(1);
    U->FieldByName("B").SetAsString("new");
    EXPECT_EQ(EngineCode([&] { U->Post(); }), DBIERR_KEYVIOL);
    EXPECT_EQ(U->State(), dsInsert);
    EXPECT_EQ(U->FieldByName("B").AsString(), "new");
    U->FieldByName("A").SetAsInteger(2);
    U->Post();
    EXPECT_EQ(U->RecordCount(), 2);
}

TEST_F(TableTest, ExclusiveOpenFailsWhileAnotherHasTheTableAndKeepsOthersOut)
{
    auto Shared1 = OpenTable("Local", "Item");
    TTable X;
    X.SetDatabaseName("Local");
    X.SetTableName("item");
    X.SetExclusive(true);
    EXPECT_EQ(EngineCode([&] { X.Open(); }), DBIERR_LOCKED);
    Shared1->Close();
    X.Open();
    EXPECT_EQ(EngineCode([&] { OpenTable("Local", "Item"); }), DBIERR_LOCKED);
    X.Close();
    EXPECT_NO_THROW(OpenTable("Local", "Item"));
}

// ---- states and events

struct TEventLog {
    QStringList Lines;
    void Attach(TDataSet& D)
    {
        auto Add = [this](const char* Name) { return [this, Name](TDataSet&) { Lines << Name; }; };
        D.BeforeOpen = Add("BeforeOpen");
        D.AfterOpen = Add("AfterOpen");
        D.BeforeInsert = Add("BeforeInsert");
        D.OnNewRecord = Add("OnNewRecord");
        D.AfterInsert = Add("AfterInsert");
        D.BeforeEdit = Add("BeforeEdit");
        D.AfterEdit = Add("AfterEdit");
        D.BeforePost = Add("BeforePost");
        D.AfterPost = Add("AfterPost");
        D.BeforeCancel = Add("BeforeCancel");
        D.AfterCancel = Add("AfterCancel");
        D.BeforeDelete = Add("BeforeDelete");
        D.AfterDelete = Add("AfterDelete");
        D.AfterScroll = Add("AfterScroll");
    }
    QString Take()
    {
        const QString S = Lines.join(' ');
        Lines.clear();
        return S;
    }
};

TEST_F(TableTest, StateTransitionsAndTheirEvents)
{
    Fill();
    TTable T;
    T.SetDatabaseName("Local");
    T.SetTableName("Item");
    TEventLog Log;
    Log.Attach(T);
    int NextId = 10;
    auto OnNew = T.OnNewRecord;
    T.OnNewRecord = [&](TDataSet& D) {
        OnNew(D);
        D.FieldByName("ClaimId").SetAsInteger(7);
        D.FieldByName("ItemId").SetAsInteger(NextId++);
    };
    struct TStep {
        const char* What;
        std::function<void()> Do;
        TDataSetState State;
        const char* Events;
    };
    const TStep Steps[] = {
        {"open", [&] { T.Open(); }, dsBrowse, "BeforeOpen AfterOpen AfterScroll"},
        {"edit", [&] { T.Edit(); }, dsEdit, "BeforeEdit AfterEdit"},
        {"edit again", [&] { T.Edit(); }, dsEdit, ""},
        {"cancel", [&] { T.Cancel(); }, dsBrowse, "BeforeCancel AfterCancel"},
        {"insert", [&] { T.Insert(); }, dsInsert, "BeforeInsert OnNewRecord AfterInsert AfterScroll"},
        {"edit in insert", [&] { T.Edit(); }, dsInsert, ""},
        {"post", [&] { T.Post(); }, dsBrowse, "BeforePost AfterPost"},
        {"post in browse", [&] { T.Post(); }, dsBrowse, ""},
        {"append", [&] { T.Append(); }, dsInsert, "BeforeInsert OnNewRecord AfterInsert AfterScroll"},
        {"delete in insert", [&] { T.Delete(); }, dsBrowse, "BeforeCancel AfterCancel"},
        {"delete", [&] { T.Delete(); }, dsBrowse, "BeforeDelete AfterDelete AfterScroll"},
        {"edit, then next posts",
         [&] {
             T.Edit();
             T.FieldByName("Name").SetAsString("moved");
             T.Next();
         },
         dsBrowse, "BeforeEdit AfterEdit BeforePost AfterPost AfterScroll"},
        {"edit unchanged, then next cancels",
         [&] {
             T.Edit();
             T.Prior();
         },
         dsBrowse, "BeforeEdit AfterEdit BeforeCancel AfterCancel AfterScroll"},
    };
    for (const TStep& S : Steps) {
        S.Do();
        EXPECT_EQ(T.State(), S.State) << S.What;
        EXPECT_EQ(Log.Take(), S.Events) << S.What;
    }
}

TEST_F(TableTest, EditOnAnEmptyTableInserts)
{
    auto T = OpenTable("Local", "Item");
    int Edits = 0;
    T->BeforeEdit = [&](TDataSet&) { ++Edits; };
    T->Edit();
    EXPECT_EQ(T->State(), dsInsert);
    EXPECT_EQ(Edits, 0);
}

TEST_F(TableTest, NewRecordFailureUndoesTheInsertAndModifiedStartsFalse)
{
    Fill();
    auto T = OpenTable("Local", "Item");
    T->Last();
    T->OnNewRecord = [](TDataSet&) { throw EDatabaseError("no new rows"); };
    EXPECT_THROW(T->Append(), EDatabaseError);
    EXPECT_EQ(T->State(), dsBrowse);
    EXPECT_EQ(T->FieldByName("ClaimId").AsInteger(), 3);
    T->OnNewRecord = [](TDataSet& D) { D.FieldByName("Name").SetAsString("default"); };
    T->Append();
    EXPECT_FALSE(T->Modified());
    EXPECT_EQ(T->FieldByName("Name").AsString(), "default");
    // Unmodified: leaving the row drops it.
    T->CheckBrowseMode();
    EXPECT_EQ(T->State(), dsBrowse);
    EXPECT_EQ(T->RecordCount(), 4);
    T->Append();
    T->FieldByName("ClaimId").SetAsInteger(4);
    EXPECT_TRUE(T->Modified());
}

TEST_F(TableTest, ClosingInEditOrInsertDropsTheRow)
{
    Fill();
    auto T = OpenTable("Local", "Item");
    T->Edit();
    T->FieldByName("Name").SetAsString("never");
    T->Close();
    T->Open();
    T->Append();
    T->FieldByName("ClaimId").SetAsInteger(9);
    T->FieldByName("ItemId").SetAsInteger(9);
    T->Close();
    EXPECT_EQ(Count("Local", "Item"), 4);
    T->Open();
    EXPECT_EQ(Column(*T, "Name").count("never"), 0);
}

TEST_F(TableTest, CalcFieldsRunForEveryRecordAndAfterEachAssignment)
{
    Fill();
    TTable T;
    T.SetDatabaseName("Local");
    T.SetTableName("Item");
    T.AddField("ClaimId");
    T.AddField("ItemId");
    T.AddField("Amount");
    TField& Double = T.AddCalcField("Double", ftCurrency);
    int Calls = 0;
    T.OnCalcFields = [&](TDataSet& D) {
        ++Calls;
        EXPECT_EQ(D.State(), dsCalcFields);
        D.FieldByName("Double").SetAsFloat(D.FieldByName("Amount").AsFloat() * 2);
    };
    T.Open();
    EXPECT_EQ(T.FieldCount(), 4);
    EXPECT_EQ(T.FindField("Name"), nullptr);
    EXPECT_DOUBLE_EQ(Double.AsFloat(), 4);
    Calls = 0;
    T.Next();
    T.Next();
    EXPECT_EQ(Calls, 2);
    T.Edit();
    T.FieldByName("Amount").SetAsFloat(10);
    EXPECT_DOUBLE_EQ(Double.AsFloat(), 20);
    EXPECT_THROW(Double.SetAsFloat(1), EDatabaseError);
    T.Post();
    EXPECT_DOUBLE_EQ(Double.AsFloat(), 20);
    // Columns the persistent list leaves out stay untouched.
    auto All = OpenTable("Local", "Item");
    EXPECT_EQ(Column(*All, "Name"), (QStringList{"fig", "apple", "pear", ""}));
}

TEST_F(TableTest, PersistentFieldNotInTheTableFailsTheOpen)
{
    TTable T;
    T.SetDatabaseName("Local");
    T.SetTableName("Item");
    T.AddField("Nope");
    try {
        T.Open();
        FAIL();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Field 'Nope' not found");
    }
    EXPECT_FALSE(T.Active());
    EXPECT_EQ(Local->DataSetCount(), 0);
}

TEST_F(TableTest, LookupFieldsShowTheValueOfAnotherDataSet)
{
    Fill();
    MakeTable("Local", "Kind", [](TFieldDefs& F, TIndexDefs& I) {
        F.Add("Code", ftInteger);
        F.Add("Label", ftString, 20);
        I.Add("", "Code", ixPrimary);
    });
    auto Kinds = OpenTable("Local", "Kind");
    Kinds->AppendRecord({1, "one"});
    Kinds->AppendRecord({2, "two"});
    TTable T;
    T.SetDatabaseName("Local");
    T.SetTableName("Item");
    T.AddField("ClaimId");
    T.AddField("ItemId");
    TField& Label = T.AddLookupField("KindLabel", ftString, 20, Kinds.get(), "ClaimId", "Code", "Label");
    T.Open();
    EXPECT_EQ(Column(T, "KindLabel"), (QStringList{"one", "one", "two", ""}));
    T.First();
    T.Edit();
    T.FieldByName("ClaimId").SetAsInteger(2);
    EXPECT_EQ(Label.AsString(), "two");
    T.Cancel();
}

TEST_F(TableTest, ReadRecordShowsAnotherRowWithoutMoving)
{
    Fill();
    TTable T;
    T.SetDatabaseName("Local");
    T.SetTableName("Item");
    T.AddField("ClaimId");
    T.AddField("Name");
    T.AddCalcField("Upper", ftString, 10);
    T.OnCalcFields
        = [](TDataSet& D) { D.FieldByName("Upper").SetAsString(D.FieldByName("Name").AsString().toUpper()); };
    T.Open();
    int Scrolls = 0;
    T.AfterScroll = [&](TDataSet&) { ++Scrolls; };
    QStringList Seen;
    for (int R = 1; R <= T.RecordCount(); ++R)
        T.ReadRecord(R, [&] { Seen << T.FieldByName("Upper").DisplayText(); });
    EXPECT_EQ(Seen, (QStringList{"FIG", "APPLE", "PEAR", ""}));
    EXPECT_EQ(T.FieldByName("Name").AsString(), "fig");
    EXPECT_EQ(Scrolls, 0);
    T.Edit();
    EXPECT_THROW(T.ReadRecord(2, [&] { T.FieldByName("Name").SetAsString("x"); }), EDatabaseError);
    EXPECT_EQ(T.FieldByName("Name").AsString(), "fig");
    EXPECT_THROW(T.ReadRecord(9, [] {}), EDatabaseError);
}
