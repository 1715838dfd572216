#include "ReportsFixture.h"

#include "reports/PhotoRpt.h"

#include "platform/db/DBFormat.h"
#include "platform/report/ReportCapture.h"
#include "platform/report/ReportPainter.h"

#include <QRegularExpression>

namespace {

TReportDocument PrintPhotos()
{
    TReportCapture Capture;
    auto Form = TReportForm::Create<TPhotoReportForm>(nullptr);
    Form->PhotoReport.Print();
    EXPECT_EQ(Capture.Documents.size(), 1u);
    return Capture.Documents.empty() ? TReportDocument() : Capture.Last();
}

QStringList TakenBy(const TReportPage& Page)
{
    return Page.Texts("PhotoTakenByText");
}

}  // namespace

// Two photos to a page, in PhotoOrder whatever their ids; the header on
// every page and the page number pinned at the bottom margin.
TEST_F(TReportsTest, PhotoSheetTwoToAPageInOrder)
{
    AddClaim(5);
    AddPhoto(5, 10, 3, TestJPEG(400, 300), "third");
    AddPhoto(5, 11, 1, TestJPEG(400, 300), "first", EncodeDate(2000, 6, 14) + EncodeTime(9, 5, 0, 0));
    AddPhoto(5, 12, 2, TestJPEG(400, 300), "second", EncodeDate(2000, 6, 14));
    const TReportDocument Doc = PrintPhotos();
    ASSERT_EQ(Doc.PageCount(), 2);
    EXPECT_EQ(Doc.Orientation, poPortrait);
    EXPECT_EQ(Doc.PaperWidth, MM(215.9));
    EXPECT_EQ(TakenBy(Doc.Pages[0]), (QStringList{"first", "second"}));
    EXPECT_EQ(TakenBy(Doc.Pages[1]), QStringList{"third"});
    // No display format: date and time, the time left out at midnight.
    EXPECT_EQ(Doc.Pages[0].Texts("PhotoDateTimeText"), (QStringList{"6/14/2000 9:05:00 AM", "6/14/2000"}));
    for (const TReportPage& Page : Doc.Pages) {
        EXPECT_EQ(Page.Texts("TitleLabel"), QStringList{"Photograph Mounting Form"});
        EXPECT_EQ(Page.Texts("ppLabel1"), QStringList{"Quillmere Field Services"});
        EXPECT_EQ(Page.Texts("InsuredText"), QStringList{"Mary Okafor"});
        EXPECT_EQ(Page.Texts("FileNumberText"), QStringList{"F-1001"});
        ASSERT_NE(Page.FindItem("PageNoVar"), nullptr);
        EXPECT_EQ(Page.FindItem("PageNoVar")->Text, QString::number(Page.PageNo));
        // The footer band starts 18 mm above the bottom margin.
        EXPECT_EQ(Page.FindItem("FooterRule")->Rect.Top, MM(279.4 - 6.35 - 18.0 + 3));
    }
    // Detail bands of 102.1 mm under the 39.2 mm header, the pictures in their boxes.
    const auto Images = Doc.ItemsOf("ppImage1");
    ASSERT_EQ(Images.size(), 3u);
    EXPECT_EQ(Images[0].second->Rect.Top, MM(6.35 + 39.2 + 2));
    EXPECT_EQ(Images[1].second->Rect.Top, MM(6.35 + 39.2 + 102.1 + 2));
    EXPECT_EQ(Images[2].second->Rect.Top, MM(6.35 + 39.2 + 2));
    EXPECT_EQ(Images[0].second->Rect.Left, MM(6.35));
}

// A picture is fitted to the 125.7 x 88.1 mm box keeping its shape,
// anchored at the box's top left corner.
TEST_F(TReportsTest, PhotoSheetFitsPicturesToTheBox)
{
    AddClaim(5);
    AddPhoto(5, 1, 1, TestJPEG(400, 200), "wide");
    AddPhoto(5, 2, 2, TestJPEG(200, 400), "tall");
    const TReportDocument Doc = PrintPhotos();
    const auto Images = Doc.ItemsOf("ppImage1");
    ASSERT_EQ(Images.size(), 2u);
    const TRectUm Wide = Images[0].second->Rect, Tall = Images[1].second->Rect;
    EXPECT_EQ(Wide.Left, MM(6.35));
    EXPECT_EQ(Wide.Width, MM(125.7));
    EXPECT_NEAR(Wide.Height, MM(125.7 / 2), 1);
    EXPECT_EQ(Tall.Left, MM(6.35));
    EXPECT_EQ(Tall.Height, MM(88.1));
    EXPECT_NEAR(Tall.Width, MM(88.1 / 2), 1);
    EXPECT_EQ(Tall.Top - Wide.Top, MM(102.1));
    EXPECT_EQ(Images[0].second->Picture->Size(), QSize(400, 200));
}

// A row without picture data prints its texts and leaves the box empty;
// one whose bytes are no JPEG prints its box empty with its number, and
// the rest of the sheet prints.
TEST_F(TReportsTest, PhotoSheetGoesOnPastMissingAndUnreadablePhotos)
{
    AddClaim(5);
    AddPhoto(5, 1, 1, QByteArray(), "no picture", 0, "nothing taken");
    AddPhoto(5, 2, 2, QByteArray("this is not a picture at all"), "broken");
    AddPhoto(5, 3, 3, TestJPEG(300, 200), "fine");
    const TReportDocument Doc = PrintPhotos();
    ASSERT_EQ(Doc.PageCount(), 2);
    EXPECT_EQ(TakenBy(Doc.Pages[0]), (QStringList{"no picture", "broken"}));
    EXPECT_EQ(Doc.Pages[0].Texts("PhotoDescriptionMemo"), QStringList{"nothing taken"});
    const auto Images = Doc.ItemsOf("ppImage1");
    ASSERT_EQ(Images.size(), 2u);  // the broken one's text, and photo 3
    EXPECT_EQ(Images[0].second->Kind, dkText);
    EXPECT_EQ(Images[0].second->Text, "Photo 2 cannot be read.");
    EXPECT_EQ(Images[0].second->Rect.Top, MM(6.35 + 39.2 + 102.1 + 2));
    EXPECT_EQ(Images[1].first, 2);
    EXPECT_EQ(Images[1].second->Kind, dkImage);
}

// Descriptions wrap at any character in their 67.7 mm box and are cut at its foot.
TEST_F(TReportsTest, PhotoDescriptionWrapsAtAnyCharacter)
{
    AddClaim(5);
    const QString Word = QString("x").repeated(200);
    AddPhoto(5, 1, 1, TestJPEG(100, 100), "a", 0, "Ceiling " + Word + QString(" end").repeated(200));
    const TReportDocument Doc = PrintPhotos();
    const auto Lines = Doc.Pages[0].ItemsOf("PhotoDescriptionMemo");
    ASSERT_GT(Lines.size(), 3u);
    // The first line is filled up to the box, not broken before the long word.
    EXPECT_TRUE(Lines[0]->Text.startsWith("Ceiling x")) << Lines[0]->Text.toStdString();
    for (const TDrawItem* Line : Lines) {
        EXPECT_LE(Line->Rect.Bottom(), MM(6.35 + 39.2 + 21 + 69.6));
        EXPECT_EQ(Line->Rect.Width, MM(67.7));
    }
}

// The PDF carries the sheet's text, a picture per readable photo, and the
// number of a photo whose data breaks off behind a sound header.
TEST_F(TReportsTest, PhotoSheetPDFEndToEnd)
{
    AddClaim(5);
    QByteArray Damaged = TestJPEG(640, 480);
    Damaged = Damaged.left(300);  // the header survives, the picture data does not
    AddPhoto(5, 1, 1, TestJPEG(640, 480), "Dana Reyes", EncodeDate(2024, 3, 2) + EncodeTime(14, 30, 0, 0),
             "North elevation, hail damage to siding");
    AddPhoto(5, 2, 2, Damaged, "Dana Reyes");
    const TReportDocument Doc = PrintPhotos();
    const QString File = Dir.filePath("photos.pdf");
    WriteReportPDF(Doc, File);
    EXPECT_TRUE(RunTool("pdfinfo", {File}).contains("612 x 792 pts (letter)"));
    const QString Text = RunTool("pdftotext", {"-layout", File, "-"});
    EXPECT_TRUE(Text.contains("Photograph Mounting Form"));
    EXPECT_TRUE(Text.contains(QRegularExpression("Taken By\\s+Dana Reyes")));
    EXPECT_TRUE(Text.contains("3/2/2024 2:30:00 PM"));
    EXPECT_TRUE(Text.contains("North elevation, hail damage"));
    const QString Images = RunTool("pdfimages", {"-list", File});
    const int Rows = static_cast<int>(Images.split('\n', Qt::SkipEmptyParts).size()) - 2;
    EXPECT_GE(Rows, 1);
    // A truncated picture still decodes (its rest is filled in), so it prints;
    // either way the sheet is complete.
    EXPECT_TRUE(Text.contains("Photo 2 cannot be read.") || Rows == 2) << Images.toStdString();
}

TEST_F(TReportsTest, LetterheadFromTheRegistry)
{
    AddClaim(5);
    AddPhoto(5, 1, 1, TestJPEG(100, 100), "a");
    SetRegistryHeader("Gulf Coast Adjusting");
    EXPECT_EQ(PrintPhotos().Pages[0].Texts("ppLabel1"), QStringList{"Gulf Coast Adjusting"});
    SetRegistryHeader("");
    EXPECT_TRUE(PrintPhotos().Pages[0].Texts("ppLabel1").isEmpty());
}

TEST(ReportFrame, InsuredName)
{
    EXPECT_EQ(InsuredName("Mary", "Okafor"), "Mary Okafor");
    EXPECT_EQ(InsuredName("", "Okafor"), "Okafor");
    EXPECT_EQ(InsuredName("Mary", ""), "Mary ");
    EXPECT_EQ(InsuredName("", ""), "");
    const QString First(50, 'f'), Last = QString(49, 'l') + "Z";
    const QString Full = InsuredName(First, Last);
    EXPECT_EQ(Full.size(), 100);
    EXPECT_EQ(Full, First + " " + QString(49, 'l'));
}

// A photo that declares a picture too large to accept is refused before
// anything is decoded: its box shows its number.
TEST_F(TReportsTest, PhotoSheetRefusesAHugeDeclaredPicture)
{
    AddClaim(5);
    QByteArray Huge = TestJPEG(64, 48);
    // The frame header (FF C0): precision, then height and width of 60000.
    const int Sof = static_cast<int>(Huge.indexOf(QByteArray("\xFF\xC0", 2)));
    ASSERT_GT(Sof, 0);
    for (int I : {Sof + 5, Sof + 7}) {
        Huge[I] = static_cast<char>(60000 >> 8);
        Huge[I + 1] = static_cast<char>(60000 & 0xFF);
    }
    AddPhoto(5, 1, 1, Huge, "huge");
    const TReportDocument Doc = PrintPhotos();
    const auto Images = Doc.ItemsOf("ppImage1");
    ASSERT_EQ(Images.size(), 1u);
    EXPECT_EQ(Images[0].second->Kind, dkText);
    EXPECT_EQ(Images[0].second->Text, "Photo 1 cannot be read.");
}
