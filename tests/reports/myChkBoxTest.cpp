#include "ReportsFixture.h"

#include "reports/ReportForm.h"
#include "reports/myChkBox.h"
#include "reports/myChkDlg.h"

#include "platform/report/ReportCapture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// A claim report of one detail band holding one data check box on Salvage.
struct TBoxReport {
    TClaimReportData Claim;
    TppReport Report;
    TmyDBCheckBox* Box = nullptr;
    TBoxReport()
    {
        Claim.DeclareFields({"ClaimId", "FirstName", "LastName", "Salvage"});
        Report.DataPipeline = &Claim.ClaimPipeline;
        Report.Detail().Height = MM(10);
        Box = &Report.Detail().Add<TmyDBCheckBox>("SalvageBox");
        Box->DataPipeline = &Claim.ClaimPipeline;
        Box->DataField = "Salvage";
        Box->SetBounds(MM(5), MM(2), MM(6.35), MM(6.35));
    }
    const TDrawItem& Printed()
    {
        FDoc = Report.Generate();
        return *FDoc.Pages.at(0).FindItem("SalvageBox");
    }
    TReportDocument FDoc;
};

}  // namespace

TEST(CheckBox, GlyphsByStyleAndState)
{
    TmyCheckBox Box("Box");
    const struct {
        TmyCheckStyleType Style;
        int Ticked, Empty;
    } Cases[] = {{csCheckInBox, 254, 168}, {csXInBox, 253, 168}, {csCheckMark, 252, 32}, {csXMark, 251, 32}};
    for (const auto& C : Cases) {
        Box.SetStyle(C.Style);
        Box.SetChecked(true);
        EXPECT_EQ(Box.GetCheckGlyph(), C.Ticked) << C.Style;
        Box.SetChecked(false);
        EXPECT_EQ(Box.GetCheckGlyph(), C.Empty) << C.Style;
    }
    TmyCheckBox Fresh("Fresh");
    EXPECT_TRUE(Fresh.Checked());
    EXPECT_EQ(Fresh.Style(), csCheckInBox);
    EXPECT_EQ(CheckStyleNames(), (QStringList{"Checkmark and Box", "X and Box", "Checkmark only", "X only"}));
    QStringList Values{"stale"};
    TmyCheckBox::GetStyleValues(Values);
    EXPECT_EQ(Values, CheckStyleNames());
    EXPECT_EQ(TmyCheckBox::StyleListHint(), "Checkbox Styles");
}

TEST(CheckBox, QuarterInchAtTheScreensResolution)
{
    EXPECT_EQ(CheckBoxPixels(96), 24);
    EXPECT_EQ(CheckBoxPixels(120), 30);
    EXPECT_EQ(CheckBoxPixels(98), 24);  // 24.5: the even neighbour
    EXPECT_EQ(CheckBoxPixels(102), 26);  // 25.5
    TmyDBCheckBox Box("Box");
    EXPECT_NEAR(Box.Width, MM(6.35), 300);
    EXPECT_EQ(Box.Width, Box.Height);
    EXPECT_EQ(Box.BooleanTrue(), "True");
    EXPECT_EQ(Box.BooleanFalse(), "False");
}

// The data rule over a real Boolean field: true, false and null, under
// the texts a layout may give.
TEST_F(TReportsTest, DataCheckBoxFollowsTheFieldText)
{
    AddClaim(1, {{"Salvage", true}});
    AddClaim(2, {{"Salvage", false}});
    AddClaim(3);  // null
    TBoxReport R;
    R.Claim.ClaimTable.Open();
    const struct {
        const char* True;
        const char* False;
        bool Expect[3];  // claims 1, 2, 3
    } Cases[] = {
        {"True", "False", {true, false, false}},
        {"Yes", "False", {false, false, false}},  // a Boolean field never reads "Yes"
        {"", "False", {true, false, true}},  // a null counts as ticked
        {"", "", {true, true, false}},
        {"", "True", {false, true, true}},
    };
    for (const auto& C : Cases) {
        R.Box->SetBooleanTrue(C.True);
        R.Box->SetBooleanFalse(C.False);
        R.Claim.ClaimTable.First();
        for (int I = 0; I < 3; ++I, R.Claim.ClaimTable.Next())
            EXPECT_EQ(R.Box->GetChecked(), C.Expect[I]) << C.True << "/" << C.False << " claim " << I + 1;
    }
    R.Box->DataField = "NoSuchField";
    EXPECT_FALSE(R.Box->GetChecked());
    R.Box->DataPipeline = nullptr;
    EXPECT_FALSE(R.Box->GetChecked());
}

// Printed as one symbol-font glyph at the box's place and height; a null
// prints the empty box in the box styles and nothing in the mark styles.
TEST_F(TReportsTest, DataCheckBoxPrintsItsGlyph)
{
    AddClaim(1);
    TBoxReport R;
    const TDrawItem& Item = R.Printed();
    EXPECT_EQ(Item.Kind, dkGlyph);
    EXPECT_EQ(Item.GlyphCode, 168);
    EXPECT_EQ(Item.Font.Name, "WingDings");
    EXPECT_EQ(Item.Font.CharSet, 2);
    EXPECT_EQ(Item.Rect, (TRectUm{MM(12.7 + 5), MM(12.7 + 2), MM(6.35), MM(6.35)}));
    EXPECT_NEAR(Item.Font.Size, 18, 0.01);  // a quarter inch
    R.Box->SetStyle(csCheckMark);
    EXPECT_EQ(R.Printed().GlyphCode, 32);
}

// While a report prints, a box's style and texts stay as they are; the
// Checked of a layout box can still be set.
TEST_F(TReportsTest, CheckBoxSettersWhilePrinting)
{
    AddClaim(1, {{"Salvage", true}});
    TBoxReport R;
    auto& Plain = R.Report.Detail().Add<TmyCheckBox>("PlainBox");
    Plain.SetBounds(MM(20), MM(2), MM(6.35), MM(6.35));
    R.Box->OnPrint = [&] {
        R.Box->SetStyle(csXMark);
        R.Box->SetBooleanTrue("Nope");
        Plain.SetStyle(csXInBox);
        Plain.SetChecked(false);
    };
    const TReportDocument Doc = R.Report.Generate();
    EXPECT_EQ(Doc.Pages[0].FindItem("SalvageBox")->GlyphCode, 254);
    EXPECT_EQ(Doc.Pages[0].FindItem("PlainBox")->GlyphCode, 168);
    EXPECT_EQ(R.Box->Style(), csCheckInBox);
    EXPECT_EQ(R.Box->BooleanTrue(), "True");
    // Outside a run the setters store and tell the designer.
    QStringList Told;
    R.Box->OnDesignChange = [&](const QString& P) { Told << P; };
    R.Box->SetStyle(csXMark);
    R.Box->SetBooleanFalse("No");
    EXPECT_EQ(R.Box->Style(), csXMark);
    EXPECT_EQ(Told, (QStringList{"Style", "BooleanFalse"}));
}

TEST(CheckBox, RegisteredWithThePack)
{
    TppRegistry& R = TppRegistry::Instance();
    const TppComponentClass* Db = R.FindClass("tmydbcheckbox");
    ASSERT_NE(Db, nullptr);
    EXPECT_EQ(Db->PalettePage, "Data Components");
    EXPECT_EQ(Db->Position, 10);
    EXPECT_EQ(Db->Hint, "DBCheckBox");
    ASSERT_NE(R.FindClass("TmyCheckBox"), nullptr);
    EXPECT_EQ(R.FindClass("TmyCheckBox")->PalettePage, "Standard Components");
    EXPECT_EQ(R.EnumValues("TmyCheckStyleType"),
              (QStringList{"csCheckInBox", "csXInBox", "csCheckMark", "csXMark"}));
    auto Made = R.CreateComponent("TmyDBCheckBox", "Loaded");
    EXPECT_NE(dynamic_cast<TmyDBCheckBox*>(Made.get()), nullptr);
    EXPECT_EQ(Made->Name, "Loaded");

    // Script access by name, case ignored; other names go to the base description.
    TmyCheckBox Box("Box");
    QVariant V;
    ASSERT_TRUE(R.SetPropValue(Box, "STYLE", 2));
    EXPECT_EQ(Box.Style(), csCheckMark);
    ASSERT_TRUE(R.GetPropValue(Box, "style", V));
    EXPECT_EQ(V.toInt(), 2);
    ASSERT_TRUE(R.SetPropValue(Box, "checked", false));
    EXPECT_FALSE(Box.Checked());
    ASSERT_TRUE(R.GetPropValue(Box, "Left", V));
    EXPECT_FALSE(R.GetPropValue(Box, "Colour", V));
    TmyDBCheckBox DbBox("DbBox");
    EXPECT_FALSE(R.GetPropValue(DbBox, "Checked", V));  // not described for data boxes
    EXPECT_TRUE(R.GetPropValue(DbBox, "Style", V));
    EXPECT_THROW(R.RegisterComponent(*Db), std::exception);
}

TEST(CheckBox, SettingsDialog)
{
    TfrmChkDlg Dialog(nullptr);
    Dialog.AfterConstruction();
    EXPECT_EQ(Dialog.Caption(), "Checkbox Settings");
    EXPECT_EQ(Dialog.GetCheckStyle(), 0);
    EXPECT_EQ(Dialog.GetBooleanTrue(), "True");
    EXPECT_EQ(Dialog.GetBooleanFalse(), "False");
    ASSERT_EQ(Dialog.cbxCheckStyle->count(), 4);
    EXPECT_EQ(Dialog.cbxCheckStyle->itemText(3), "X only");
    EXPECT_FALSE(Dialog.cbxCheckStyle->isEditable());
    EXPECT_EQ(Dialog.btnOK->text(), "OK");
    EXPECT_EQ(Dialog.btnCancel->text(), "Cancel");
}

// "Settings..." fills the dialog from the box and, on OK, applies it; Cancel changes nothing.
TEST(CheckBox, SettingsMenuClickAppliesOnOK)
{
    TmyDBCheckBox Box("Box");
    auto Answer = [](bool Ok) {
        std::function<void()> Poll;
        Poll = [Ok, &Poll] {
            auto* D = qobject_cast<TfrmChkDlg*>(QApplication::activeModalWidget());
            if (!D) {
                QTimer::singleShot(0, Poll);
                return;
            }
            EXPECT_EQ(D->GetCheckStyle(), 0);
            D->SetCheckStyle(1);
            D->SetBooleanTrue("Y");
            D->SetBooleanFalse("N");
            (Ok ? D->btnOK : D->btnCancel)->click();
        };
        return Poll;
    };
    std::function<void()> Cancel = Answer(false);
    QTimer::singleShot(0, Cancel);
    Box.SettingsMenuClick();
    EXPECT_EQ(Box.Style(), csCheckInBox);
    EXPECT_EQ(Box.BooleanTrue(), "True");
    std::function<void()> Ok = Answer(true);
    QTimer::singleShot(0, Ok);
    Box.SettingsMenuClick();
    EXPECT_EQ(Box.Style(), csXInBox);
    EXPECT_EQ(Box.BooleanTrue(), "Y");
    EXPECT_EQ(Box.BooleanFalse(), "N");
}
