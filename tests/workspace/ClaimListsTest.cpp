#include "ClaimPagesFixture.h"

#include "data/AppData.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBSession.h"
#include "platform/db/DBTable.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBControl.h"
#include "platform/ui/DBMemo.h"
#include "workspace/Claim.h"

#include <QSet>
#include <QTabWidget>

#include <functional>
#include <sqlite3.h>

// The list rules, shared by the photo and the attachment list: every case
// runs on both.

namespace {

struct TList {
    const char* Name;
    QString Table, Key, Order, DeleteQuestion;
    std::function<TTable&(TClaimForm&)> Data;
    std::function<QWidget*(TClaimForm&)> Page;
    std::function<TAction*(TClaimForm&)> New, Delete, Up, Down, Export;
    std::function<TDBMemo*(TClaimForm&)> Memo;
};

void PrintTo(const TList& L, std::ostream* Out)
{
    *Out << L.Name;
}

const TList Lists[] = {
    {"photos", "Photo", "PhotoId", "PhotoOrder", "Delete photo?",
     [](TClaimForm& C) -> TTable& { return *C.PhotoTable; }, [](TClaimForm& C) { return C.PhotoTab; },
     [](TClaimForm& C) { return C.PhotoNewAction; }, [](TClaimForm& C) { return C.PhotoDeleteAction; },
     [](TClaimForm& C) { return C.PhotoMoveUpAction; }, [](TClaimForm& C) { return C.PhotoMoveDownAction; },
     [](TClaimForm& C) { return C.PhotoExportAction; },
     [](TClaimForm& C) { return C.PhotoDescriptionDBMemo; }},
    {"attachments", "Attach", "AttachmentId", "AttachmentOrder", "Delete attachment?",
     [](TClaimForm& C) -> TTable& { return *C.AttachmentTable; },
     [](TClaimForm& C) { return C.AttachmentTab; }, [](TClaimForm& C) { return C.AttachmentNewAction; },
     [](TClaimForm& C) { return C.AttachmentDeleteAction; },
     [](TClaimForm& C) { return C.AttachmentMoveUpAction; },
     [](TClaimForm& C) { return C.AttachmentMoveDownAction; },
     [](TClaimForm& C) { return C.AttachmentExportAction; },
     [](TClaimForm& C) { return C.AttachmentDescriptionDBMemo; }},
};

using TOrders = QList<QPair<int, int>>;

class ClaimListsTest : public TClaimPagesTest, public ::testing::WithParamInterface<TList> {
protected:
    const TList& L() const { return GetParam(); }

    // Claim 7 with rows of the given ids, ordered 1..n, on the list's page.
    TClaimForm& OpenWith(const QList<int>& Ids)
    {
        AddClaimWithAdjuster(7, QStringLiteral("Pat Adjuster"));
        int Order = 0;
        for (int Id : Ids) {
            if (L().Table == QLatin1String("Photo"))
                AddPhoto(7, Id, ++Order, Jpeg(40, 30, Qt::red));
            else
                AddAttachment(7, Id, ++Order, QStringLiteral("file %1.txt").arg(Id), "plain", false);
        }
        TClaimForm& C = Open(7);
        C.PageControl->setCurrentWidget(L().Page(C));
        return C;
    }
    TOrders Rows() { return Orders(L().Table, L().Key, L().Order); }
    void GoTo(TClaimForm& C, int Id) { ASSERT_TRUE(L().Data(C).Locate(L().Key, Id)); }
    int Current(TClaimForm& C) { return L().Data(C).FieldByName(L().Key).AsInteger(); }

    // New rows as the list's New command makes them, from real files.
    void AddRows(TClaimForm& C, int Count)
    {
        TExpectedFileDialogs Dialogs;
        QStringList Names;
        for (int I = 0; I < Count; ++I)
            Names << WriteFile(QStringLiteral("new %1.jpg").arg(I), Jpeg(32, 24, Qt::blue));
        if (L().Table == QLatin1String("Photo")) {
            Dialogs.ExpectOpen(Names);
            L().New(C)->Execute();
        } else {
            for (const QString& Name : Names) {
                Dialogs.ExpectOpen({Name});
                L().New(C)->Execute();
            }
        }
    }

    void Delete(TClaimForm& C, TModalResult Answer)
    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtConfirmation, L().DeleteQuestion, {mbOK, mbCancel}, Answer);
        L().Delete(C)->Execute();
    }

    // A row of another claim in the working copy's table.
    void AddStrayRow(int ClaimId, int Id, int Order)
    {
        TTable T;
        T.SetDatabaseName(QStringLiteral("Local"));
        T.SetTableName(L().Table);
        T.Open();
        T.Append();
        T.FieldByName(QStringLiteral("ClaimId")).SetAsInteger(ClaimId);
        T.FieldByName(L().Key).SetAsInteger(Id);
        T.FieldByName(L().Order).SetAsInteger(Order);
        T.Post();
    }
};

}  // namespace

TEST_P(ClaimListsTest, AddThreeToTwo)
{
    // The claim came from the home office with the very ids this computer's
    // counter hands out next: they are passed over.
    TClaimForm& C = OpenWith({1, 2});
    AddRows(C, 3);
    const TOrders R = Rows();
    ASSERT_EQ(R.size(), 5);
    EXPECT_EQ(R.mid(0, 2), (TOrders{{1, 1}, {2, 2}}));
    QSet<int> NewIds;
    for (int I = 2; I < 5; ++I) {
        EXPECT_EQ(R[I].second, I + 1);
        EXPECT_GT(R[I].first, 2);
        NewIds << R[I].first;
    }
    EXPECT_EQ(NewIds.size(), 3);
    EXPECT_EQ(L().Data(C).State(), dsBrowse);  // each row posted
    EXPECT_TRUE(C.FModified);
    EXPECT_TRUE(L().Memo(C)->hasFocus() || QApplication::focusWidget() == nullptr);
}

TEST_P(ClaimListsTest, DeleteTwoOfFour)
{
    TClaimForm& C = OpenWith({11, 12, 13, 14});
    // A row of another claim left in the working copy is no part of the list.
    AddStrayRow(8, 99, 3);
    GoTo(C, 12);
    C.FModified = false;
    Delete(C, mrCancel);
    EXPECT_EQ(Rows(), (TOrders{{11, 1}, {12, 2}, {13, 3}, {14, 4}}));
    EXPECT_FALSE(C.FModified);
    Delete(C, mrOk);
    EXPECT_EQ(Rows(), (TOrders{{11, 1}, {13, 2}, {14, 3}}));
    EXPECT_EQ(Orders(L().Table, L().Key, L().Order, 8), (TOrders{{99, 3}}));
    EXPECT_TRUE(C.FModified);
    EXPECT_FALSE(L().Data(C).Database().InTransaction());
}

TEST_P(ClaimListsTest, StepsOneAfterAnotherReadTheNewOrders)
{
    // Each step starts from the row the last one left current, whose order
    // the step before has just changed.
    TClaimForm& C = OpenWith({11, 12, 13, 14, 15});
    GoTo(C, 12);
    Delete(C, mrOk);
    EXPECT_EQ(Current(C), 13);
    Delete(C, mrOk);
    EXPECT_EQ(Rows(), (TOrders{{11, 1}, {14, 2}, {15, 3}}));
    EXPECT_EQ(Current(C), 14);
    L().Up(C)->Execute();
    EXPECT_EQ(Rows(), (TOrders{{14, 1}, {11, 2}, {15, 3}}));
    L().Down(C)->Execute();
    L().Down(C)->Execute();
    EXPECT_EQ(Rows(), (TOrders{{11, 1}, {15, 2}, {14, 3}}));
    Delete(C, mrOk);
    EXPECT_EQ(Rows(), (TOrders{{11, 1}, {15, 2}}));
}

TEST_P(ClaimListsTest, DeleteOfAnUnpostedRowChangesNoOrder)
{
    TClaimForm& C = OpenWith({11, 12, 13});
    L().Data(C).Append();
    ASSERT_EQ(L().Data(C).State(), dsInsert);
    EXPECT_EQ(L().Data(C).FieldByName(L().Order).AsInteger(), 4);
    Delete(C, mrOk);
    EXPECT_EQ(L().Data(C).State(), dsBrowse);
    EXPECT_EQ(Rows(), (TOrders{{11, 1}, {12, 2}, {13, 3}}));
}

TEST_P(ClaimListsTest, MovesAtBothEndsAndBetween)
{
    TClaimForm& C = OpenWith({11, 12, 13});
    GoTo(C, 11);
    C.FModified = false;
    L().Up(C)->Execute();  // the first stays first
    EXPECT_EQ(Rows(), (TOrders{{11, 1}, {12, 2}, {13, 3}}));
    GoTo(C, 13);
    L().Down(C)->Execute();  // the last stays last: the data set only learns it is at its end
    EXPECT_EQ(Rows(), (TOrders{{11, 1}, {12, 2}, {13, 3}}));
    EXPECT_TRUE(L().Data(C).Eof());
    EXPECT_FALSE(Enabled(L().Down(C)));
    EXPECT_FALSE(C.FModified);

    GoTo(C, 13);
    L().Up(C)->Execute();
    EXPECT_EQ(Rows(), (TOrders{{11, 1}, {13, 2}, {12, 3}}));
    EXPECT_EQ(Current(C), 13);  // on the moved row at its new place
    EXPECT_TRUE(C.FModified);
    EXPECT_TRUE(Enabled(C.ClaimSaveAction));

    GoTo(C, 11);
    EXPECT_FALSE(L().Data(C).Eof());
    EXPECT_TRUE(Enabled(L().Down(C)));
    L().Down(C)->Execute();
    EXPECT_EQ(Rows(), (TOrders{{13, 1}, {11, 2}, {12, 3}}));
    EXPECT_EQ(Current(C), 11);
}

TEST_P(ClaimListsTest, MoveFromAnUnpostedRowKeepsTheOrders)
{
    // A new row left blank (a failed add, or New then a move) is dropped by
    // the move, as by any scroll: no neighbour may take its order.
    TClaimForm& C = OpenWith({11, 12, 13});
    for (TAction* Move : {L().Up(C), L().Down(C)}) {
        SCOPED_TRACE(Move->objectName().toStdString());
        GoTo(C, 11);
        L().Data(C).Append();
        ASSERT_EQ(L().Data(C).State(), dsInsert);
        Move->Execute();
        EXPECT_EQ(L().Data(C).State(), dsBrowse);
        EXPECT_EQ(Rows(), (TOrders{{11, 1}, {12, 2}, {13, 3}}));
    }
}

TEST_P(ClaimListsTest, FailingSecondMoveStatementLeavesTheOrders)
{
    TClaimForm& C = OpenWith({11, 12, 13});
    // The engine refuses the second statement of the move (the moved row's
    // new order), as a full disk would.
    const QByteArray Trigger = "CREATE TEMP TRIGGER FailMove BEFORE UPDATE ON \"Local\"." + L().Table.toUtf8()
        + " WHEN OLD." + L().Key.toUtf8()
        + " = 13 BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END";
    char* Error = nullptr;
    ASSERT_EQ(sqlite3_exec(Session.Handle(), Trigger.constData(), nullptr, nullptr, &Error), SQLITE_OK)
        << Error;
    GoTo(C, 13);
    {
        TExpectedPrompts Prompts;
        Prompts.ExpectError(QStringLiteral("database or disk is full."));
        Guarded([&] { L().Up(C)->Execute(); });
    }
    EXPECT_EQ(Rows(), (TOrders{{11, 1}, {12, 2}, {13, 3}}));
    EXPECT_FALSE(L().Data(C).Database().InTransaction());
    sqlite3_exec(Session.Handle(), "DROP TRIGGER temp.FailMove", nullptr, nullptr, nullptr);
}

TEST_P(ClaimListsTest, FailingDeleteLeavesTheRenumberingUndone)
{
    TClaimForm& C = OpenWith({11, 12, 13});
    // The renumbering runs, then the engine refuses the delete itself.
    const QByteArray Trigger = "CREATE TEMP TRIGGER FailDelete BEFORE DELETE ON \"Local\"."
        + L().Table.toUtf8() + " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END";
    char* Error = nullptr;
    ASSERT_EQ(sqlite3_exec(Session.Handle(), Trigger.constData(), nullptr, nullptr, &Error), SQLITE_OK)
        << Error;
    GoTo(C, 11);
    {
        TExpectedPrompts Prompts;
        Prompts.Expect(mtConfirmation, L().DeleteQuestion, {mbOK, mbCancel}, mrOk);
        Prompts.ExpectError(QStringLiteral("database or disk is full."));
        Guarded([&] { L().Delete(C)->Execute(); });
    }
    EXPECT_EQ(Rows(), (TOrders{{11, 1}, {12, 2}, {13, 3}}));
    EXPECT_FALSE(L().Data(C).Database().InTransaction());
    EXPECT_EQ(L().Data(C).RecordCount(), 3);
    sqlite3_exec(Session.Handle(), "DROP TRIGGER temp.FailDelete", nullptr, nullptr, nullptr);
    // Once the disk has room the delete goes through, renumbered.
    GoTo(C, 11);
    Delete(C, mrOk);
    EXPECT_EQ(Rows(), (TOrders{{12, 1}, {13, 2}}));
}

TEST_P(ClaimListsTest, EnablingFollowsTheListAndThePage)
{
    TClaimForm& C = OpenWith({});
    EXPECT_TRUE(Enabled(L().New(C)));
    for (TAction* A : {L().Delete(C), L().Export(C)})
        EXPECT_FALSE(Enabled(A)) << A->objectName().toStdString();
    // Typing into the panel of an empty list starts no row.
    TDBMemo* Memo = L().Memo(C);
    ASSERT_TRUE(Memo->OnEnter);
    Memo->OnEnter(*Memo);
    EXPECT_FALSE(Memo->DataSource()->AutoEdit);

    AddRows(C, 1);
    Memo->OnEnter(*Memo);
    EXPECT_TRUE(Memo->DataSource()->AutoEdit);
    for (TAction* A : {L().New(C), L().Delete(C), L().Export(C)})
        EXPECT_TRUE(Enabled(A)) << A->objectName().toStdString();
    C.PageControl->setCurrentWidget(C.AssignmentTab);
    for (TAction* A : {L().New(C), L().Delete(C), L().Up(C), L().Down(C), L().Export(C)})
        EXPECT_FALSE(Enabled(A)) << A->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lists, ClaimListsTest, ::testing::ValuesIn(Lists),
                         [](const auto& Info) { return std::string(Info.param.Name); });
