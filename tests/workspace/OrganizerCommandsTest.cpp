#include "WorkspaceFixture.h"

#include "data/AppData.h"
#include "lib/QVAppReg.h"
#include "lib/QVIEFile.h"
#include "platform/db/DBFormat.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DBGrid.h"
#include "tests/fixtures/ClaimFileHeader.h"
#include "workspace/Find.h"
#include "workspace/Organize.h"

#include <QComboBox>
#include <QDir>
#include <QTest>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <sqlite3.h>

namespace {

class OrganizerCommandsTest : public TOrganizerTest {
protected:
    static int CurrentId(TOrganizerForm& O) { return O.ClaimTable->FieldByName("ClaimId").AsInteger(); }

    static QList<int> SelectedIds(TOrganizerForm& O)
    {
        QList<int> Ids;
        TTable& T = *O.ClaimTable;
        const TBookmark Here = T.GetBookmark();
        for (const TBookmark& B : O.ClaimDBGrid->SelectedRows().InOrder()) {
            T.GotoBookmark(B);
            Ids << CurrentId(O);
        }
        T.GotoBookmark(Here);
        return Ids;
    }

    QList<int> SharedIds()
    {
        TTable T;
        T.SetDatabaseName("Shared");
        T.SetTableName("Claim");
        T.Open();
        QList<int> Ids;
        for (T.First(); !T.Eof(); T.Next())
            Ids << T.FieldByName("ClaimId").AsInteger();
        return Ids;
    }

    // Another program's write on the real file, behind the list's back.
    static void OtherProgram(const char* Sql)
    {
        sqlite3* Db = nullptr;
        ASSERT_EQ(sqlite3_open(sqlite3_db_filename(Session.Handle(), "Shared"), &Db), SQLITE_OK);
        char* Msg = nullptr;
        EXPECT_EQ(sqlite3_exec(Db, Sql, nullptr, nullptr, &Msg), SQLITE_OK) << (Msg ? Msg : "");
        sqlite3_free(Msg);
        sqlite3_close(Db);
    }
    // Claim Id saved anew, as the claim window saves it: its row taken out
    // and written again.
    static void SaveAgainElsewhere(int ClaimId, const char* LastName)
    {
        const QString Id = QString::number(ClaimId);
        OtherProgram(
            QStringLiteral("BEGIN; CREATE TEMP TABLE Again AS SELECT * FROM Claim WHERE ClaimId = %1;"
                           " DELETE FROM Claim WHERE ClaimId = %1; UPDATE Again SET LastName = '%2';"
                           " INSERT INTO Claim SELECT * FROM Again; DROP TABLE Again; COMMIT")
                .arg(Id, LastName)
                .toUtf8()
                .constData());
    }

    static void ExecSQL(const char* Sql)
    {
        char* Msg = nullptr;
        ASSERT_EQ(sqlite3_exec(Session.Handle(), Sql, nullptr, nullptr, &Msg), SQLITE_OK) << Msg;
    }

    // Whether File holds a claim file of that claim.
    static QString FileNumberIn(const QString& File)
    {
        TQVIEFile F;
        F.FileName = File;
        F.OpenIEFile();
        F.SeekTableByName("Claim");
        if (F.IsEndOfTable())
            return QString();
        F.ReadRecord();
        return F.ReadFieldValue("FileNumber").toString();
    }

    // Answers the find dialog once it is up: the entry Field (by its
    // title; empty keeps the preselected one), the Value, and OK or Cancel.
    void AnswerFind(const QString& Field, const QString& Value, bool Ok, QString* Preselected = nullptr)
    {
        WhenModalShown([=](QWidget* W) {
            auto* F = qobject_cast<TFindForm*>(W);
            if (!F) {
                ADD_FAILURE() << "not the find dialog";
                W->close();
                return;
            }
            if (Preselected)
                *Preselected = F->FieldComboBox->currentText();
            if (!Field.isEmpty())
                F->FieldComboBox->setCurrentIndex(F->FieldComboBox->findText(Field));
            F->ValueEdit->setText(Value);
            (Ok ? F->OKBtn : F->CancelBtn)->click();
        });
    }
};

}  // namespace

TEST_F(OrganizerCommandsTest, DeleteAsksThenDeletesTheSelectedRowsOrTheCurrentOne)
{
    for (int Id = 1; Id <= 5; ++Id)
        AddClaim(Id);
    TOrganizerForm& O = Open();

    // Declined: nothing goes.
    Select(O, {4, 2});
    {
        TExpectedPrompts P;
        P.Expect(mtConfirmation, "Delete 2 claim(s)?", {mbOK, mbCancel}, mrCancel);
        O.ClaimDeleteAction->trigger();
    }
    EXPECT_EQ(SharedIds(), (QList<int>{1, 2, 3, 4, 5}));

    // Several: in list order; the selection keeps only what is left.
    {
        TExpectedPrompts P;
        P.Expect(mtConfirmation, "Delete 2 claim(s)?", {mbOK, mbCancel}, mrOk);
        O.ClaimDeleteAction->trigger();
    }
    EXPECT_EQ(SharedIds(), (QList<int>{1, 3, 5}));
    EXPECT_EQ(O.ClaimTable->RecordCount(), 3);
    EXPECT_EQ(O.ClaimDBGrid->model()->rowCount(), 3);
    EXPECT_EQ(O.ClaimDBGrid->SelectedRows().Count(), 0);
    EXPECT_FALSE(O.ClaimTable->ControlsDisabled());

    // None selected: the current row.
    ASSERT_TRUE(O.ClaimTable->Locate("ClaimId", 3));
    {
        TExpectedPrompts P;
        P.Expect(mtConfirmation, "Delete claim?", {mbOK, mbCancel}, mrOk);
        O.ClaimDeleteAction->trigger();
    }
    EXPECT_EQ(SharedIds(), (QList<int>{1, 5}));
    EXPECT_EQ(O.ClaimTable->RecordCount(), 2);
    EXPECT_EQ(ScreenCursor(), Qt::ArrowCursor);
}

TEST_F(OrganizerCommandsTest, ADeleteFailingPartWayKeepsWhatWasDoneAndShowsTheListAsItIs)
{
    for (int Id = 1; Id <= 4; ++Id)
        AddClaim(Id);
    TOrganizerForm& O = Open();
    ExecSQL("CREATE TRIGGER \"Shared\".Refuse BEFORE DELETE ON Claim WHEN OLD.ClaimId = 3 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Select(O, {1, 3, 4});
    TExpectedPrompts P;
    P.Expect(mtConfirmation, "Delete 3 claim(s)?", {mbOK, mbCancel}, mrOk);
    P.ExpectError("refused.");
    O.ClaimDeleteAction->trigger();
    EXPECT_EQ(SharedIds(), (QList<int>{2, 3, 4})) << "the first stays deleted, the last is not tried";
    EXPECT_EQ(O.ClaimTable->RecordCount(), 3) << "the list is refreshed all the same";
    EXPECT_EQ(SelectedIds(O), (QList<int>{3, 4}));
    EXPECT_FALSE(O.ClaimTable->ControlsDisabled());
    EXPECT_EQ(ScreenCursor(), Qt::ArrowCursor);
}

TEST_F(OrganizerCommandsTest, FindAndFindAgain)
{
    AddClaim(1, {{"LastName", "Goldsmith"}, {"DateTimeAssigned", DayValue(Today.addDays(-20), 9)}});
    AddClaim(2, {{"LastName", "MÜLLER"}, {"DateTimeAssigned", DayValue(Today.addDays(-3))}});
    AddClaim(3, {{"LastName", "SMITH"}, {"FirstName", "Grün"}});
    AddClaim(4, {{"LastName", "Smithers"}});
    TOrganizerForm& O = Open();
    const QString Assigned = DateTimeToStr(DayValue(Today.addDays(-20), 9));

    struct TCase {
        const char* Name;
        const char* Field;
        QString Value;
        int Found;  // 0: "No matches found."
    };
    const TCase Cases[] = {
        {"empty value", "Last Name", "", 0},
        {"lower case finds capitals", "Last Name", "smith", 1},
        {"inside a word", "Last Name", "MITH", 1},
        {"capitals find lower case", "Last Name", "SMITHERS", 4},
        {"letters outside a to z: unchanged, no match", "Last Name", "müller", 0},
        {"letters outside a to z: the same letter matches", "First Name", "grün", 3},
        {"letters outside a to z: other case of ü", "First Name", "GRÜN", 0},
        {"a date as the list shows it", "Assigned", Assigned, 1},
        {"a part of the date", "Assigned", DateToStr(DayValue(Today.addDays(-3))), 2},
        {"a calculated number", "Age", "20", 1},
        {"nothing there", "File Number", "zz", 0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TExpectedPrompts P;
        if (C.Found == 0)
            P.Expect(mtInformation, "No matches found.", {mbOK}, mrOk);
        AnswerFind(C.Field, C.Value, true);
        O.FindAction->trigger();
        EXPECT_EQ(CurrentId(O), C.Found == 0 ? 4 : C.Found) << "no match leaves the last row current";
        ASSERT_NE(O.FFindField, nullptr);
        EXPECT_EQ(O.FFindValue, C.Value);
    }

    // Again: the next match, then the end, and the end once more.
    {
        AnswerFind("Last Name", "smith", true);
        O.FindAction->trigger();
        EXPECT_EQ(CurrentId(O), 1);
        O.FindAgainAction->Update();
        ASSERT_TRUE(O.FindAgainAction->Enabled());
        O.FindAgainAction->trigger();
        EXPECT_EQ(CurrentId(O), 3);
        O.FindAgainAction->trigger();
        EXPECT_EQ(CurrentId(O), 4);
        TExpectedPrompts P;
        P.Expect(mtInformation, "No more matches found.", {mbOK}, mrOk);
        P.Expect(mtInformation, "No more matches found.", {mbOK}, mrOk);
        O.FindAgainAction->trigger();
        EXPECT_EQ(CurrentId(O), 4);
        O.FindAgainAction->trigger();
        EXPECT_EQ(CurrentId(O), 4);
    }

    // Find starts over at the first row, and only in the view shown.
    {
        AddClaim(5, {{"LastName", "Smith Closed"}, {"DateClosed", DayValue(Today)}});
        O.DoActivate();
        O.ViewComboBox->setCurrentIndex(ovClosedClaims);
        emit O.ViewComboBox->activated(ovClosedClaims);
        AnswerFind("Last Name", "smith", true);
        O.FindAction->trigger();
        EXPECT_EQ(CurrentId(O), 5);
        O.ViewComboBox->setCurrentIndex(ovAllClaims);
        emit O.ViewComboBox->activated(ovAllClaims);
    }

    // The focused column is offered first; Cancel forgets the search.
    {
        O.ClaimDBGrid->SetSelectedIndex(3);
        QString Offered;
        AnswerFind("", "x", false, &Offered);
        O.FindAction->trigger();
        EXPECT_EQ(Offered, "First Name");
        EXPECT_EQ(O.FFindField, nullptr);
        EXPECT_TRUE(O.FFindValue.isEmpty());
        O.FindAgainAction->Update();
        EXPECT_FALSE(O.FindAgainAction->Enabled());
    }
}

TEST_F(OrganizerCommandsTest, TheFindDialogOffersTheNineColumns)
{
    AddClaim(1);
    TOrganizerForm& O = Open();
    TFindForm Dialog(&O);
    EXPECT_EQ(Dialog.Caption(), "Find");
    QStringList Items;
    WhenModalShown([&](QWidget*) {
        for (int I = 0; I < Dialog.FieldComboBox->count(); ++I)
            Items << Dialog.FieldComboBox->itemText(I);
        EXPECT_EQ(Dialog.FieldComboBox->currentIndex(), 0) << "none given: the first";
        // The focus arrives with the window's activation, which a loaded
        // machine may deliver a little after the dialog shows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Dialog.ValueEdit; }, 5000));
        Dialog.ValueEdit->setText("typed");
        Dialog.CancelBtn->click();
    });
    TField* Field = nullptr;
    QString Value = "kept";
    EXPECT_FALSE(ExecuteFindDialog(Dialog, *O.ClaimTable, Field, Value));
    EXPECT_EQ(Items,
              (QStringList{"File Number", "Claim Number", "Last Name", "First Name", "Assigned", "Contacted",
                           "Closed", "Age", "Days Till Status"}));
    EXPECT_EQ(Field, nullptr);
    EXPECT_EQ(Value, "kept");
}

TEST_F(OrganizerCommandsTest, ExportOfOneClaim)
{
    AddClaim(1, {{"FileNumber", "26/001"}, {"LastName", "O:Brien"}});
    AddClaim(2);
    TOrganizerForm& O = Open();
    const QString Folder = Base() + "out";
    ASSERT_TRUE(QDir().mkpath(Folder));
    const QString F = Folder + "/260001.qve";

    struct TCase {
        const char* Name;
        bool Exists;
        TModalResult Answer;  // to "Overwrite "; mrNone: not asked
        bool Written;
    };
    const TCase Cases[] = {
        {"a new file", false, mrNone, true},
        {"an existing file, Cancel", true, mrCancel, false},
        {"an existing file, OK", true, mrOk, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        QFile::remove(F);
        if (C.Exists)
            PutFile(F, "old");
        Select(O, {1});
        ASSERT_TRUE(O.ClaimTable->Locate("ClaimId", 2));
        TExpectedFileDialogs D;
        D.ExpectSave(F);
        TExpectedPrompts P;
        if (C.Answer != mrNone)
            P.Expect(mtConfirmation, "Overwrite " + F, {mbOK, mbCancel}, C.Answer);
        O.ExportAction->trigger();
        ASSERT_EQ(D.Requests().size(), 1);
        const TFileDialogRequest& R = D.Requests()[0];
        EXPECT_EQ(R.FileName, "26001,OBrien,1") << "the selected row, its name without . / :";
        EXPECT_EQ(R.DefaultExt, "qve");
        EXPECT_EQ(R.Filter, "Claims (*.qve)|*.qve");
        EXPECT_FALSE(R.OverwritePrompt);
        if (C.Written)
            EXPECT_EQ(FileNumberIn(F), "26/001");
        else
            EXPECT_EQ(FileBytes(F), "old");
        EXPECT_EQ(LastDir("Export"), QDir::toNativeSeparators(Folder)) << "without the final separator";
        EXPECT_EQ(R.InitialDir, &C == Cases ? QString() : QDir::toNativeSeparators(Folder));
    }

    // No selection: the current row. Cancelling the dialog changes nothing.
    O.ClaimDBGrid->SelectedRows().Clear();
    ASSERT_TRUE(O.ClaimTable->Locate("ClaimId", 2));
    {
        TExpectedFileDialogs D;
        D.ExpectCancel(fdSave);
        O.ExportAction->trigger();
        EXPECT_EQ(D.Requests()[0].FileName, "F2,Insured 2,2");
    }
}

TEST_F(OrganizerCommandsTest, ExportOfSeveralClaimsAndTheOverwriteQuestions)
{
    for (int Id = 1; Id <= 3; ++Id)
        AddClaim(Id);
    TOrganizerForm& O = Open();
    const QString Folder = QDir::toNativeSeparators(Base() + "several");
    auto FileOf = [&](int Id) { return Folder + QStringLiteral("/F%1,Insured %1,%1.qve").arg(Id); };

    struct TCase {
        const char* Name;
        QList<TModalResult> Answers;  // to the questions, in order
        QList<bool> Written;
    };
    const TCase Cases[] = {
        {"All at the first question", {mrAll}, {true, true, true}},
        {"No, Yes, Cancel", {mrNo, mrYes, mrCancel}, {false, true, false}},
        {"Yes, Yes, Yes", {mrYes, mrYes, mrYes}, {true, true, true}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        ASSERT_TRUE(QDir().mkpath(Folder));
        for (int Id = 1; Id <= 3; ++Id)
            PutFile(FileOf(Id), "old");
        Select(O, {3, 1, 2});
        ASSERT_TRUE(O.ClaimTable->Locate("ClaimId", 2));
        TExpectedFileDialogs D;
        D.ExpectFolder(Folder);
        TExpectedPrompts P;
        for (int I = 0; I < C.Answers.size(); ++I)
            P.Expect(mtConfirmation, "Overwrite " + FileOf(I + 1), {mbYes, mbNo, mbCancel, mbAll},
                     C.Answers[I]);
        O.ExportAction->trigger();
        for (int Id = 1; Id <= 3; ++Id)
            EXPECT_EQ(FileBytes(FileOf(Id)) != "old", C.Written[Id - 1]) << Id;
        EXPECT_EQ(CurrentId(O), 2) << "back on the row it started on";
        EXPECT_FALSE(O.ClaimTable->ControlsDisabled());
        EXPECT_EQ(LastDir("Export"), Folder + QDir::separator()) << "with the final separator";
        EXPECT_EQ(D.Requests()[0].Title, "Select Directory");
    }

    // A typed folder that is not there is made after asking; new files are
    // written without a question.
    const QString Typed = QDir::toNativeSeparators(Base() + "typed/deeper");
    TExpectedFileDialogs D;
    D.ExpectFolder(Typed);
    TExpectedPrompts P;
    P.Expect(mtConfirmation, "The specified directory does not exist. Create it?", {mbYes, mbNo}, mrYes);
    O.ExportAction->trigger();
    EXPECT_EQ(D.Requests()[0].InitialDir, Folder + QDir::separator());
    EXPECT_EQ(FileNumberIn(Typed + "/F1,Insured 1,1.qve"), "F1");
    EXPECT_EQ(FileNumberIn(Typed + "/F3,Insured 3,3.qve"), "F3");
    EXPECT_EQ(LastDir("Export"), Typed + QDir::separator());
}

TEST_F(OrganizerCommandsTest, AFailedExportKeepsWhatWasWrittenAndLeavesTheFolderUnremembered)
{
    for (int Id = 1; Id <= 3; ++Id)
        AddClaim(Id);
    TOrganizerForm& O = Open();
    Select(O, {1, 2, 3});
    ASSERT_TRUE(O.ClaimTable->Locate("ClaimId", 3));
    const QString Folder = QDir::toNativeSeparators(Base() + "blocked");
    // A folder in the place of the second claim's file: its export fails.
    const QString Second = Folder + "/F2,Insured 2,2.qve";
    ASSERT_TRUE(QDir().mkpath(Second));
    TExpectedFileDialogs D;
    D.ExpectFolder(Folder);
    TExpectedPrompts P;
    P.Expect(mtConfirmation, "Overwrite " + Second, {mbYes, mbNo, mbCancel, mbAll}, mrYes);
    P.ExpectError("Cannot create file " + Second + ".");
    O.ExportAction->trigger();
    EXPECT_EQ(FileNumberIn(Folder + "/F1,Insured 1,1.qve"), "F1") << "the first stays written";
    EXPECT_FALSE(QFile::exists(Folder + "/F3,Insured 3,3.qve")) << "the third is not tried";
    EXPECT_EQ(LastDir("Export"), "<no key>");
    EXPECT_EQ(CurrentId(O), 3);
    EXPECT_FALSE(O.ClaimTable->ControlsDisabled());
    EXPECT_EQ(ScreenCursor(), Qt::ArrowCursor);
}

TEST_F(OrganizerCommandsTest, ImportOfSeveralFiles)
{
    AddClaim(1, {{"FileNumber", "A"}});
    AddClaim(2, {{"FileNumber", "B"}});
    AddClaim(3, {{"FileNumber", "C"}});
    const QString In = Base() + "in";
    ASSERT_TRUE(QDir().mkpath(In));
    for (int Id = 1; Id <= 3; ++Id)
        AppDataModule->ExportClaim(Id, "Shared", In + QStringLiteral("/%1.qve").arg(Id));
    // An update file: a claim file of a kind the import passes over.
    AppDataModule->ExportClaimUpdates(2, "Shared", In + "/upd.qve");
    // A claim file of a newer program: refused.
    WriteHeaderOnly(In + "/new.qve", 8, 0);
    for (int Id = 1; Id <= 3; ++Id)
        AppDataModule->DeleteClaim(Id, "Shared");
    TOrganizerForm& O = Open();
    ASSERT_EQ(O.ClaimTable->RecordCount(), 0);

    auto FileNumbers = [&] {
        QStringList L;
        for (O.ClaimTable->First(); !O.ClaimTable->Eof(); O.ClaimTable->Next())
            L << O.ClaimTable->FieldByName("FileNumber").AsString();
        return L;
    };
    // The second refused: the first stays imported, the third is not tried,
    // and the list shows the first.
    {
        TExpectedFileDialogs D;
        D.ExpectOpen({In + "/3.qve", In + "/new.qve", In + "/1.qve"});
        TExpectedPrompts P;
        P.ExpectError("This file was created by a newer version of this program.\r\n"
                      "You must upgrade this program to open this file.");
        O.ImportAction->trigger();
        const TFileDialogRequest& R = D.Requests()[0];
        EXPECT_TRUE(R.AllowMultiSelect);
        EXPECT_EQ(R.DefaultExt, "qve");
        EXPECT_EQ(R.Filter, "Claims (*.qve)|*.qve");
        EXPECT_EQ(FileNumbers(), QStringList{"C"});
        EXPECT_EQ(LastDir("Export"), "<no key>");
        EXPECT_EQ(ScreenCursor(), Qt::ArrowCursor);
    }
    // The second passed over: the others are imported in the dialog's
    // order, and the user is told which file was not.
    {
        TExpectedFileDialogs D;
        D.ExpectOpen({In + "/2.qve", In + "/upd.qve", In + "/1.qve"});
        TExpectedPrompts P;
        P.Expect(mtInformation,
                 "These files hold neither a claim nor a new assignment and were not imported:\n" + In
                     + "/upd.qve",
                 {mbOK}, mrOk);
        O.ImportAction->trigger();
        EXPECT_EQ(FileNumbers(), (QStringList{"C", "B", "A"}));
        EXPECT_EQ(LastDir("Export"), QDir::toNativeSeparators(In)) << "without the final separator";
    }
    TTable Claims;
    Claims.SetDatabaseName("Shared");
    Claims.SetTableName("Claim");
    Claims.Open();
    for (Claims.First(); !Claims.Eof(); Claims.Next())
        EXPECT_FALSE(Claims.FieldByName("Accessed").AsBoolean());
}

TEST_F(OrganizerCommandsTest, FindAndFindAgainOverALongList)
{
    // Enough rows for the column to be read in one pass.
    for (int Id = 1; Id <= 400; ++Id)
        AddClaim(Id, {{"DateTimeAssigned", DayValue(Today.addDays(-(Id % 30)), 9)}});
    TOrganizerForm& O = Open();
    auto Walk = [&](const char* Field, const QString& Value) {
        QList<int> Found;
        AnswerFind(Field, Value, true);
        O.FindAction->trigger();
        Found << CurrentId(O);
        TExpectedPrompts P;
        P.Expect(mtInformation, "No more matches found.", {mbOK}, mrOk);
        while (P.Shown().isEmpty()) {
            O.FindAgainAction->trigger();
            if (P.Shown().isEmpty())
                Found << CurrentId(O);
        }
        EXPECT_EQ(CurrentId(O), 400) << "the end leaves the last row current";
        return Found;
    };
    EXPECT_EQ(Walk("Last Name", "insured 39"),
              (QList<int>{39, 390, 391, 392, 393, 394, 395, 396, 397, 398, 399}));
    QList<int> Day7;
    for (int Id = 7; Id <= 400; Id += 30)
        Day7 << Id;
    EXPECT_EQ(Walk("Assigned", DateTimeToStr(DayValue(Today.addDays(-7), 9))), Day7);
}

TEST_F(OrganizerCommandsTest, DeleteTakesOnlyTheClaimsShownEvenWhenOthersChangedTheFileMeanwhile)
{
    for (int Id = 1; Id <= 4; ++Id)
        AddClaim(Id);
    TOrganizerForm& O = Open();

    // The current claim deleted by another program: no other claim goes in
    // its place.
    ASSERT_TRUE(O.ClaimTable->Locate("ClaimId", 2));
    OtherProgram("DELETE FROM Claim WHERE ClaimId = 2");
    {
        TExpectedPrompts P;
        P.Expect(mtConfirmation, "Delete claim?", {mbOK, mbCancel}, mrOk);
        O.ClaimDeleteAction->trigger();
    }
    EXPECT_EQ(SharedIds(), (QList<int>{1, 3, 4}));
    EXPECT_EQ(O.ClaimTable->RecordCount(), 3);

    // A selected claim saved again meanwhile is still the claim selected.
    Select(O, {1, 3});
    SaveAgainElsewhere(1, "Saved Again");
    {
        TExpectedPrompts P;
        P.Expect(mtConfirmation, "Delete 2 claim(s)?", {mbOK, mbCancel}, mrOk);
        O.ClaimDeleteAction->trigger();
    }
    EXPECT_EQ(SharedIds(), (QList<int>{4}));
    EXPECT_EQ(O.ClaimTable->RecordCount(), 1);
    EXPECT_EQ(O.ClaimDBGrid->SelectedRows().Count(), 0);
}

TEST_F(OrganizerCommandsTest, ExportWritesTheClaimShownOrNothing)
{
    for (int Id = 1; Id <= 3; ++Id)
        AddClaim(Id);
    TOrganizerForm& O = Open();
    const QString F = QDir::toNativeSeparators(Base() + "one.qve");

    // The current claim deleted by another program: its neighbour is not
    // written under its name, and the user is told.
    ASSERT_TRUE(O.ClaimTable->Locate("ClaimId", 2));
    OtherProgram("DELETE FROM Claim WHERE ClaimId = 2");
    {
        TExpectedFileDialogs D;
        D.ExpectSave(F);
        TExpectedPrompts P;
        P.ExpectError("This claim is no longer there and was not exported.");
        O.ExportAction->trigger();
        EXPECT_EQ(D.Requests()[0].FileName, "F2,Insured 2,2");
    }
    EXPECT_FALSE(QFile::exists(F));
    EXPECT_EQ(LastDir("Export"), "<no key>");
    EXPECT_EQ(O.ClaimTable->RecordCount(), 2) << "the list shows what is there";

    // The one selected claim gone: not the current one instead.
    Select(O, {1});
    ASSERT_TRUE(O.ClaimTable->Locate("ClaimId", 3));
    OtherProgram("DELETE FROM Claim WHERE ClaimId = 1");
    {
        TExpectedFileDialogs D;
        TExpectedPrompts P;
        P.ExpectError("This claim is no longer there and was not exported.");
        O.ExportAction->trigger();
    }
    EXPECT_FALSE(QFile::exists(F));

    // Selected claims saved again meanwhile are written, as they are now.
    AddClaim(4);
    AddClaim(5);
    O.DoActivate();
    Select(O, {4, 5});
    SaveAgainElsewhere(4, "Saved Again");
    const QString Folder = QDir::toNativeSeparators(Base() + "several");
    ASSERT_TRUE(QDir().mkpath(Folder));
    {
        TExpectedFileDialogs D;
        D.ExpectFolder(Folder);
        O.ExportAction->trigger();
    }
    EXPECT_EQ(QDir(Folder).entryList(QDir::Files),
              (QStringList{"F4,Saved Again,4.qve", "F5,Insured 5,5.qve"}));
}

TEST_F(OrganizerCommandsTest, AClaimFileWithoutAClaimIsPassedOverAndLeavesNothingBehind)
{
    TOrganizerForm& O = Open();
    // Claim files with the header of a claim but no claim row: none at all,
    // and a contact of no claim.
    auto Write = [&](const QString& Name, bool WithContact) {
        TQVIEFile F;
        F.FileName = Base() + Name;
        F.CreateIEFile();
        WriteHeaderTable(F, 1, 0);
        if (WithContact) {
            F.BeginTable("Contact");
            F.AddField("ContactId", ftInteger);
            F.AddField("LastName", ftString);
            F.BeginRecord();
            F.WriteFieldValue("ContactId", 1);
            F.WriteFieldValue("LastName", "Orphan");
            F.EndRecord();
            F.EndTable();
        }
        F.Close();
    };
    Write("empty.qve", false);
    Write("contact.qve", true);
    TExpectedFileDialogs D;
    D.ExpectOpen({Base() + "empty.qve", Base() + "contact.qve"});
    TExpectedPrompts P;
    P.Expect(mtInformation,
             "These files hold neither a claim nor a new assignment and were not imported:\n" + Base()
                 + "empty.qve\n" + Base() + "contact.qve",
             {mbOK}, mrOk);
    O.ImportAction->trigger();
    EXPECT_EQ(SharedClaimCount(), 0);
    TTable Contacts;
    Contacts.SetDatabaseName("Shared");
    Contacts.SetTableName("Contact");
    Contacts.Open();
    EXPECT_EQ(Contacts.RecordCount(), 0) << "no contact of no claim";
}

TEST_F(OrganizerCommandsTest, FindAgainAfterTheMatchWasDeletedGoesOnWithTheRowInItsPlace)
{
    for (int Id = 1; Id <= 5; ++Id)
        AddClaim(Id, {{"FirstName", Id == 2 || Id == 3 || Id == 5 ? "Smith" : "Jones"}});
    TOrganizerForm& O = Open();
    AnswerFind("First Name", "smith", true);
    O.FindAction->trigger();
    ASSERT_EQ(CurrentId(O), 2);

    // Deleted here: the next match is the row now in its place.
    {
        TExpectedPrompts P;
        P.Expect(mtConfirmation, "Delete claim?", {mbOK, mbCancel}, mrOk);
        O.ClaimDeleteAction->trigger();
    }
    O.FindAgainAction->trigger();
    EXPECT_EQ(CurrentId(O), 3);

    // Deleted by another program, the list having taken it in.
    OtherProgram("DELETE FROM Claim WHERE ClaimId = 3");
    ASSERT_EQ(O.ClaimTable->RecordCount(), 3);
    O.FindAgainAction->trigger();
    EXPECT_EQ(CurrentId(O), 5);

    // The last match deleted: nothing more, and not a match found before.
    OtherProgram("DELETE FROM Claim WHERE ClaimId = 5");
    ASSERT_EQ(O.ClaimTable->RecordCount(), 2);
    TExpectedPrompts P;
    P.Expect(mtInformation, "No more matches found.", {mbOK}, mrOk);
    O.FindAgainAction->trigger();
}
