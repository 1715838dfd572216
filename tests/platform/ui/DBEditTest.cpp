#include "platform/db/DBError.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/testing/ScriptedUi.h"

#include "DBUiFixture.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QLineEdit>

namespace {

class DBEditTest : public TDBUiTest {
protected:
    void SetUp() override
    {
        TDBUiTest::SetUp();
        Application().SetTitle("Stormledger");
        MakeClaims();
        Table = OpenTable("Claim");
        Table->AppendRecord({1, "ab", "Smith", true, 0, 0, "first\r\nsecond"});
        Table->First();
        Source = std::make_unique<TDataSource>(Table.get());
    }
    void TearDown() override
    {
        Form.reset();  // the controls go before their source
        Source.reset();
        Table.reset();
        TDBUiTest::TearDown();
    }
    TDBEdit& AddEdit(const QString& Field)
    {
        auto* E = new TDBEdit(Form.get());  // owned by the form
        Form->layout()->addWidget(E);
        E->SetDataSource(Source.get());
        E->SetDataField(Field);
        return *E;
    }
    QWidget& Other() { return *Form->findChild<QLineEdit*>("Other"); }
    QString Stored(const QString& Field)
    {
        auto T = OpenTable("Claim");
        return T->FieldByName(Field).AsString();
    }

    std::unique_ptr<TCountingTable> Table;
    std::unique_ptr<TDataSource> Source;
};

TEST_F(DBEditTest, TypingEditsTheRowAndPostingStoresTheCutUpperCaseText)
{
    TDBEdit& Code = AddEdit("Code");
    Code.SetCharCase(ecUpperCase);
    EXPECT_EQ(Code.text(), "ab");
    EXPECT_EQ(Code.maxLength(), 5);  // the field's size
    Focus(Code);
    EXPECT_EQ(Table->State(), dsBrowse);
    Code.end(false);
    Type(Code, "cdefg");
    EXPECT_EQ(Table->State(), dsEdit);
    EXPECT_EQ(Code.text(), "ABCDE");
    // Posting while the box still holds the typed text collects it.
    Table->Post();
    EXPECT_EQ(Stored("Code"), "ABCDE");
}

TEST_F(DBEditTest, PastedTextTakesTheCharCaseToo)
{
    TDBEdit& Code = AddEdit("Code");
    Code.SetCharCase(ecUpperCase);
    Code.SetMaxLength(3);
    Focus(Code);
    Code.selectAll();
    Key(Code, Qt::Key_Delete);
    Code.insert("xyzw");  // as a paste does
    emit Code.textEdited(Code.text());
    EXPECT_EQ(Code.text(), "XYZ");
    Table->Post();
    EXPECT_EQ(Stored("Code"), "XYZ");
}

TEST_F(DBEditTest, LeavingTheBoxHandsTheValueToTheField)
{
    TDBEdit& Name = AddEdit("Name");
    Focus(Name);
    Name.selectAll();
    Type(Name, "Jones");
    EXPECT_EQ(Table->FieldByName("Name").AsString(), "Smith");  // not yet
    Focus(Other());
    EXPECT_EQ(Table->FieldByName("Name").AsString(), "Jones");
    EXPECT_EQ(Table->State(), dsEdit);
}

TEST_F(DBEditTest, EscapeDropsTheTypedTextAndTheRowStaysInEdit)
{
    TDBEdit& Name = AddEdit("Name");
    Focus(Name);
    Name.selectAll();
    Type(Name, "Jones");
    Key(Name, Qt::Key_Escape);
    EXPECT_EQ(Name.text(), "Smith");
    EXPECT_FALSE(Name.DataLink().Modified());
    EXPECT_EQ(Table->State(), dsEdit);  // as the class library leaves it
    Focus(Other());
    Table->Post();
    EXPECT_EQ(Stored("Name"), "Smith");
}

TEST_F(DBEditTest, ReadOnlyFieldsLinksAndDataSourcesWithoutAutoEditRefuseTyping)
{
    struct TCase {
        const char* Name;
        std::function<void(TDBEdit&)> Setup;
    };
    const TCase Cases[] = {
        {"read-only field", [&](TDBEdit&) { Table->FieldByName("Name").SetReadOnly(true); }},
        {"read-only control", [](TDBEdit& E) { E.SetReadOnly(true); }},
        {"AutoEdit off", [&](TDBEdit&) { Source->AutoEdit = false; }},
        {"read-only table", [&](TDBEdit&) { Table->ReadOnly = true; }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDBEdit& Name = AddEdit("Name");
        C.Setup(Name);
        Focus(Name);
        Type(Name, "x");
        EXPECT_EQ(Table->State(), dsBrowse);
        EXPECT_EQ(Name.text(), "Smith");
        Focus(Other());
        Table->FieldByName("Name").SetReadOnly(false);
        Table->ReadOnly = false;
        Source->AutoEdit = true;
        delete &Name;
    }
}

TEST_F(DBEditTest, ARefusedValueKeepsTheFocusAndIsReported)
{
    TExpectedPrompts Prompts;
    Prompts.ExpectError("Not a number.");
    Table->FieldByName("Cause").OnValidate = [](TField& F) {
        if (F.AsInteger() > 9)
            throw EDatabaseError("Not a number");
    };
    TDBEdit& Cause = AddEdit("Cause");
    Focus(Cause);
    Cause.selectAll();
    Type(Cause, "12");
    Focus(Other());
    EXPECT_TRUE(Cause.hasFocus());
    EXPECT_EQ(Cause.text(), "12");
    EXPECT_EQ(Table->FieldByName("Cause").AsInteger(), 0);
}

TEST_F(DBEditTest, EnterAndExitEventsFireOnceAndTheEditTextShowsWhileFocused)
{
    Table->FieldByName("Stamp").SetDisplayFormat("yyyy");
    Table->Edit();
    Table->FieldByName("Stamp").SetAsString("12/24/2026 10:30");
    Table->Post();
    TDBEdit& Stamp = AddEdit("Stamp");
    int Enters = 0, Exits = 0;
    Stamp.OnEnter = [&](QWidget& Sender) {
        EXPECT_EQ(&Sender, &Stamp);
        ++Enters;
    };
    Stamp.OnExit = [&](QWidget&) { ++Exits; };
    const QString Display = Stamp.text();
    Focus(Stamp);
    EXPECT_EQ(Enters, 1);
    EXPECT_EQ(Stamp.text(), Table->FieldByName("Stamp").Text());
    Focus(Other());
    EXPECT_EQ(Exits, 1);
    EXPECT_EQ(Stamp.text(), Display);
    EXPECT_EQ(Table->State(), dsBrowse);
}

TEST_F(DBEditTest, AnEnterHandlerCanTurnAutoEditOffBeforeTheFirstKey)
{
    TDBEdit& Name = AddEdit("Name");
    Name.OnEnter = [&](QWidget& Sender) { dynamic_cast<TDBControl&>(Sender).DataSource()->AutoEdit = false; };
    Focus(Name);
    Type(Name, "x");
    EXPECT_EQ(Table->State(), dsBrowse);
}

TEST_F(DBEditTest, MemoKeepsLinesWithCrLfAndEscapeResets)
{
    auto* Memo = new TDBMemo(Form.get());  // owned by the form
    Form->layout()->addWidget(Memo);
    Memo->SetDataSource(Source.get());
    Memo->SetDataField("Notes");
    EXPECT_EQ(Memo->toPlainText(), "first\nsecond");
    Focus(*Memo);
    Type(*Memo, "x");
    EXPECT_EQ(Table->State(), dsEdit);
    Key(*Memo, Qt::Key_Escape);
    EXPECT_EQ(Memo->toPlainText(), "first\nsecond");
    Memo->moveCursor(QTextCursor::End);
    Key(*Memo, Qt::Key_Return, Qt::NoModifier, "\r");
    Type(*Memo, "third");
    Table->Post();
    EXPECT_EQ(Stored("Notes"), "first\r\nsecond\r\nthird");
}

TEST_F(DBEditTest, ARequiredFieldLeftEmptyTakesTheFocusAtPost)
{
    TDBEdit& Name = AddEdit("Name");
    Table->FieldByName("Name").SetRequired(true);
    Focus(Other());
    Table->Edit();
    Table->FieldByName("Name").Clear();
    EXPECT_THROW(Table->Post(), EDatabaseError);
    EXPECT_TRUE(Name.hasFocus());
}

}  // namespace
