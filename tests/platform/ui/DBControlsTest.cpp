#include "platform/ui/Application.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBCtrlGrid.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBDateTimePicker.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBText.h"

#include "DBUiFixture.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

namespace {

class DBControlsTest : public TDBUiTest {
protected:
    void SetUp() override
    {
        TDBUiTest::SetUp();
        Application().SetTitle("Stormledger");
        MakeClaims();
        Table = OpenTable("Claim");
        Table->AppendRecord({1, "ab", "Smith", true, 1, 2, "note"});
        Table->AppendRecord({2});  // every other field Null
        Table->First();
        Source = std::make_unique<TDataSource>(Table.get());
    }
    void TearDown() override
    {
        Form.reset();
        Source.reset();
        Table.reset();
        TDBUiTest::TearDown();
    }
    template <class T> T& Add(const QString& Field, T* Control)
    {
        Form->layout()->addWidget(Control);
        Control->SetDataSource(Source.get());
        Control->SetDataField(Field);
        return *Control;
    }
    QWidget& Other() { return *Form->findChild<QLineEdit*>("Other"); }
    QVariant Stored(int ClaimId, const QString& Field)
    {
        auto T = OpenTable("Claim");
        EXPECT_TRUE(T->Locate("ClaimId", ClaimId));
        return T->FieldByName(Field).Value();
    }

    std::unique_ptr<TCountingTable> Table;
    std::unique_ptr<TDataSource> Source;
};

TEST_F(DBControlsTest, CheckBoxShowsAndStoresBooleansAndLeavesNullAlone)
{
    auto& Box = Add("Flag", new TDBCheckBox("Salvage", Form.get()));
    EXPECT_TRUE(Box.isChecked());
    Table->Next();
    EXPECT_FALSE(Box.isChecked());  // Null
    Table->Edit();
    Table->FieldByName("Name").SetAsString("x");
    Table->Post();
    EXPECT_TRUE(Stored(2, "Flag").isNull());  // untouched, still Null

    Box.click();
    EXPECT_EQ(Table->State(), dsEdit);
    EXPECT_TRUE(Box.isChecked());
    Table->Post();
    EXPECT_EQ(Stored(2, "Flag"), QVariant(true));
    Box.click();
    Table->Post();
    EXPECT_EQ(Stored(2, "Flag"), QVariant(false));
}

TEST_F(DBControlsTest, CheckBoxOnAReadOnlyFieldDoesNotToggle)
{
    auto& Box = Add("Flag", new TDBCheckBox("Salvage", Form.get()));
    Table->FieldByName("Flag").SetReadOnly(true);
    Box.click();
    EXPECT_TRUE(Box.isChecked());
    EXPECT_EQ(Table->State(), dsBrowse);
}

TEST_F(DBControlsTest, RadioGroupStoresTheValueOfTheCheckedButtonAndShowsNoneForNull)
{
    auto& Group = Add("Cause", new TDBRadioGroup("Cause of Subrogation", Form.get()));
    Group.SetItems({"Negligence/Contractor Liability", "Product Liability"});
    Group.SetValues({"0", "1"});
    EXPECT_EQ(Group.ItemIndex(), 1);
    EXPECT_TRUE(Group.Button(1)->isChecked());
    Table->Next();
    EXPECT_EQ(Group.ItemIndex(), -1);
    EXPECT_FALSE(Group.Button(0)->isChecked());
    EXPECT_FALSE(Group.Button(1)->isChecked());

    Group.Button(0)->click();
    EXPECT_EQ(Table->State(), dsEdit);
    EXPECT_EQ(Group.ItemIndex(), 0);
    Table->Post();
    EXPECT_EQ(Stored(2, "Cause"), QVariant(0));

    Source->AutoEdit = false;
    Group.Button(1)->click();  // refused: no edit
    EXPECT_EQ(Group.ItemIndex(), 0);
    EXPECT_FALSE(Group.Button(1)->isChecked());
}

TEST_F(DBControlsTest, RadioGroupWithoutValuesStoresTheCaptions)
{
    auto& Group = Add("Name", new TDBRadioGroup("Kind", Form.get()));
    Group.SetItems({"&Smith", "&Jones"});
    EXPECT_EQ(Group.ItemIndex(), 0);
    Group.Button(1)->click();
    Table->Post();
    EXPECT_EQ(Stored(1, "Name"), QVariant("Jones"));
}

TEST_F(DBControlsTest, ComboBoxTakesTypedTextAndItems)
{
    auto& Combo = Add("Name", new TDBComboBox(Form.get()));
    Combo.SetItems({"Adjuster", "Contractor", "Insured"});
    EXPECT_EQ(Combo.currentText(), "Smith");
    Table->Next();
    EXPECT_EQ(Combo.currentText(), "");
    Table->Prior();

    // Refilling the list (as an enter handler does) keeps the text.
    Combo.SetItems({"Adjuster", "Insured"});
    EXPECT_EQ(Combo.currentText(), "Smith");
    EXPECT_EQ(Table->State(), dsBrowse);

    Focus(Combo);
    Combo.lineEdit()->selectAll();
    Type(Combo, "Brown");
    EXPECT_EQ(Table->State(), dsEdit);
    Focus(Other());
    Table->Post();
    EXPECT_EQ(Stored(1, "Name"), QVariant("Brown"));

    Focus(Combo);
    Key(Combo, Qt::Key_Down);  // the first item below the typed text
    Focus(Other());
    Table->Post();
    EXPECT_EQ(Stored(1, "Name"), QVariant("Adjuster"));
}

TEST_F(DBControlsTest, DropDownListShowsNoItemForOtherValues)
{
    auto& Combo = Add("Name", new TDBComboBox(Form.get()));
    Combo.SetStyle(csDropDownList);
    Combo.SetItems({"Jones", "Smith"});
    EXPECT_EQ(Combo.currentIndex(), 1);
    Table->Next();
    EXPECT_EQ(Combo.currentIndex(), -1);
    Table->Prior();
    Table->FieldByName("Name").SetReadOnly(true);
    Focus(Combo);
    Key(Combo, Qt::Key_Up);
    EXPECT_EQ(Combo.currentIndex(), 1);
    EXPECT_EQ(Table->State(), dsBrowse);
}

TEST_F(DBControlsTest, LookupComboListsTheListFieldAndStoresTheKey)
{
    MakeTable("CntType", [](TFieldDefs& F, TIndexDefs& I) {
        F.Add("ContactTypeId", ftInteger, 0, true);
        F.Add("ContactTypeDescription", ftString, 30);
        I.Add("", "ContactTypeId", ixPrimary | ixUnique);
    });
    auto Types = OpenTable("CntType");
    Types->AppendRecord({0, "Insured"});
    Types->AppendRecord({1, "Lienholder"});
    Types->AppendRecord({2, "Contractor"});
    TDataSource TypeSource(Types.get());

    auto& Combo = *new TDBLookupComboBox(Form.get());  // owned by the form
    Form->layout()->addWidget(&Combo);
    Combo.SetListSource(&TypeSource);
    Combo.SetKeyField("ContactTypeId");
    Combo.SetListField("ContactTypeDescription");
    Combo.SetDataSource(Source.get());
    Combo.SetDataField("TypeId");
    ASSERT_EQ(Combo.count(), 3);
    EXPECT_EQ(Combo.currentText(), "Contractor");
    EXPECT_EQ(Types->RecNo(), 3);  // reading the list did not move it... from where Append left it
    Table->Next();
    EXPECT_EQ(Combo.currentIndex(), -1);  // Null
    Table->Prior();

    Focus(Combo);
    Key(Combo, Qt::Key_Up);
    EXPECT_EQ(Combo.currentText(), "Lienholder");
    Focus(Other());
    Table->Post();
    EXPECT_EQ(Stored(1, "TypeId"), QVariant(1));

    // A new kind in the list shows at once.
    Types->AppendRecord({3, "Public Adjuster"});
    EXPECT_EQ(Combo.count(), 4);
    Form.reset();  // before TypeSource goes
}

TEST_F(DBControlsTest, TextShowsTheDisplayText)
{
    Table->FieldByName("Cause").SetDisplayFormat("000");
    auto& Text = Add("Cause", new TDBText(Form.get()));
    EXPECT_EQ(Text.text(), "001");
    Table->Next();
    EXPECT_EQ(Text.text(), "");
    Table->Edit();
    Table->FieldByName("Cause").SetAsInteger(7);
    EXPECT_EQ(Text.text(), "007");
    Table->Cancel();
}

TEST_F(DBControlsTest, DatePickerShowsNullEmptyAndStoresThePickedDate)
{
    Table->Edit();
    Table->FieldByName("Stamp").SetValue(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    Table->Post();
    auto& Picker = Add("Stamp", new TDBDateTimePicker(Form.get()));
    EXPECT_EQ(Picker.date(), QDate(2026, 3, 14));
    Table->Next();
    EXPECT_TRUE(Picker.Value().isNull());
    EXPECT_EQ(Picker.text().trimmed(), "");

    Picker.setDate(QDate(2026, 4, 1));  // as the calendar does
    EXPECT_EQ(Table->State(), dsEdit);
    Table->Post();
    EXPECT_EQ(Stored(2, "Stamp").toDateTime(), QDateTime(QDate(2026, 4, 1), QTime(0, 0)));

    Source->AutoEdit = false;
    Picker.setDate(QDate(2026, 5, 1));
    EXPECT_EQ(Picker.date(), QDate(2026, 4, 1));  // refused, shown back
    EXPECT_EQ(Table->State(), dsBrowse);
}

TEST_F(DBControlsTest, ClosingTheTableBlanksTheControlsAndTheSourceMayGoFirst)
{
    auto& Edit = Add("Name", new TDBEdit(Form.get()));
    auto& Memo = Add("Notes", new TDBMemo(Form.get()));
    auto& Box = Add("Flag", new TDBCheckBox("Flag", Form.get()));
    auto& Text = Add("Cause", new TDBText(Form.get()));
    auto* Grid = new TDBGrid(Form.get());  // owned by the form
    Grid->SetDataSource(Source.get());
    auto* Panels = new TDBCtrlGrid(Form.get());
    Panels->SetDataSource(Source.get());
    Form->show();
    EXPECT_EQ(Edit.text(), "Smith");
    Table->Close();
    EXPECT_EQ(Edit.text(), "");
    EXPECT_EQ(Memo.toPlainText(), "");
    EXPECT_FALSE(Box.isChecked());
    EXPECT_EQ(Text.text(), "");
    EXPECT_EQ(Grid->model()->rowCount(), 0);
    (void)Panels->grab();
    Table->Open();
    EXPECT_EQ(Edit.text(), "Smith");
    EXPECT_EQ(Grid->model()->rowCount(), 2);
    Source.reset();  // the controls stay, unbound
    EXPECT_EQ(Edit.DataSource(), nullptr);
    EXPECT_EQ(Edit.text(), "");
    EXPECT_EQ(Grid->DataSource(), nullptr);
    (void)Panels->grab();
    (void)Grid->grab();
}

}  // namespace
