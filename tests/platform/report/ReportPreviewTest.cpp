#include "ReportFixture.h"

#include "platform/report/ReportLayoutContext.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportPreview.h"

#include "platform/ui/testing/QtTestApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

TReportDocument Pages(int Count)
{
    TReportDocument Doc;
    for (int I = 1; I <= Count; ++I) {
        TReportPage Page;
        Page.PageNo = I;
        TDrawItem Item;
        Item.ComponentName = "Label";
        Item.Text = QString("Page text %1").arg(I);
        Item.Rect = {MM(20), MM(20), MM(80), MM(6)};
        Page.Items.push_back(Item);
        Doc.Pages.push_back(std::move(Page));
    }
    return Doc;
}

// A screen of 96 dpi that keeps, of every line of text drawn on it, the
// words a viewer sees whole: those that end inside the clip.
class TSeenWords : public QPaintDevice, QPaintEngine {
public:
    TSeenWords() : QPaintEngine(AllFeatures) { }
    QStringList Lines;
    // The printed lines in drawing order: a line drawn as shaped glyphs
    // reaches the engine without its text.
    QStringList Drawn;

    QPaintEngine* paintEngine() const override { return const_cast<TSeenWords*>(this); }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    Type type() const override { return User; }
    void drawTextItem(const QPointF& At, const QTextItem& Item) override
    {
        const QTransform T = painter()->transform();
        const double Right = painter()->hasClipping() ? T.mapRect(painter()->clipBoundingRect()).right() + 0.5
                                                      : std::numeric_limits<double>::max();
        const bool Glyphs = Item.text().isEmpty();
        const QFontMetricsF M(Glyphs ? painter()->font() : Item.font(), this);
        const QString Text = Glyphs ? Drawn.value(Lines.size()) : Item.text();
        QStringList Seen;
        qsizetype End = 0;
        for (const QString& Word : Text.split(' ', Qt::SkipEmptyParts)) {
            End = Text.indexOf(Word, End) + Word.size();
            if (T.map(QPointF(At.x() + M.horizontalAdvance(Text.left(End)), At.y())).x() <= Right)
                Seen << Word;
        }
        Lines << Seen.join(' ');
    }

protected:
    int metric(PaintDeviceMetric Metric) const override
    {
        switch (Metric) {
        case PdmWidth: return 900;
        case PdmHeight: return 1200;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 1000;
        }
    }
};

void Key(QWidget* W, int K)
{
    QKeyEvent Press(QEvent::KeyPress, K, Qt::NoModifier);
    QApplication::sendEvent(W, &Press);
}

}  // namespace

TEST(ReportPreview, PagesByButtonsKeysAndPageBox)
{
    const TReportDocument Doc = Pages(4);
    TppPrintPreview Preview(Doc, nullptr);
    Preview.show();
    EXPECT_EQ(Preview.StatusLabel->text(), "Page 1 of 4");
    EXPECT_FALSE(Preview.PriorButton->isEnabled());
    Preview.NextButton->click();
    EXPECT_EQ(Preview.CurrentPage(), 2);
    Key(&Preview, Qt::Key_End);
    EXPECT_EQ(Preview.StatusLabel->text(), "Page 4 of 4");
    EXPECT_FALSE(Preview.NextButton->isEnabled());
    Key(&Preview, Qt::Key_PageUp);
    EXPECT_EQ(Preview.CurrentPage(), 3);
    Key(&Preview, Qt::Key_Home);
    EXPECT_EQ(Preview.CurrentPage(), 1);
    Key(&Preview, Qt::Key_PageDown);
    EXPECT_EQ(Preview.CurrentPage(), 2);
    Preview.PageEdit->setText("9");  // refused by the box: only 1..4
    EXPECT_FALSE(Preview.PageEdit->hasAcceptableInput());
    Preview.PageEdit->setText("3");
    emit Preview.PageEdit->editingFinished();
    EXPECT_EQ(Preview.CurrentPage(), 3);
    Preview.LastButton->click();
    Preview.FirstButton->click();
    EXPECT_EQ(Preview.CurrentPage(), 1);
    // The paging keys work also while the page box or the page itself has the focus.
    Key(Preview.PageEdit, Qt::Key_End);
    EXPECT_EQ(Preview.CurrentPage(), 4);
    Key(Preview.PageEdit, Qt::Key_Home);
    EXPECT_EQ(Preview.CurrentPage(), 1);
    Key(Preview.ZoomEdit, Qt::Key_PageDown);
    EXPECT_EQ(Preview.CurrentPage(), 2);
    Key(Preview.focusWidget(), Qt::Key_PageDown);
    EXPECT_EQ(Preview.CurrentPage(), 3);
    Key(Preview.focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(Preview.isVisible());
}

TEST(ReportPreview, Zooms)
{
    const TReportDocument Doc = Pages(1);
    TppPrintPreview Preview(Doc, nullptr);
    Preview.show();
    Preview.Zoom100Button->click();
    EXPECT_EQ(Preview.ZoomSetting(), zs100Percent);
    EXPECT_EQ(Preview.ZoomEdit->text(), "100");
    Preview.ZoomEdit->setText("150");
    emit Preview.ZoomEdit->editingFinished();
    EXPECT_EQ(Preview.ZoomPercentage(), 150);
    Preview.WholePageButton->click();
    EXPECT_EQ(Preview.ZoomSetting(), zsWholePage);
    const int Whole = Preview.ZoomPercentage();
    Preview.PageWidthButton->click();
    EXPECT_GE(Preview.ZoomPercentage(), Whole);
}

// The page is painted on the screen: white paper with the text on it.
TEST(ReportPreview, PaintsThePage)
{
    auto DarkPixels = [](const TReportDocument& Doc, int& White) {
        TppPrintPreview Preview(Doc, nullptr);
        Preview.resize(800, 1000);
        Preview.show();
        Preview.Zoom100Button->click();
        const QImage Shot = Preview.grab().toImage();
        int Dark = 0;
        White = 0;
        for (int Y = 0; Y < Shot.height(); ++Y)
            for (int X = 0; X < Shot.width(); ++X) {
                const QColor C = Shot.pixelColor(X, Y);
                White += C.lightness() > 250;
                Dark += C.lightness() < 100;
            }
        return Dark;
    };
    TReportDocument Blank = Pages(1);
    Blank.Pages[0].Items.clear();
    int White = 0, BlankWhite = 0;
    const int WithText = DarkPixels(Pages(1), White);
    const int Without = DarkPixels(Blank, BlankWhite);
    EXPECT_GT(BlankWhite, 200000);  // the paper
    EXPECT_GT(WithText, Without + 50);  // the text on it
}

// Print goes through the print handler with the current page; the preview stays open.
TEST(ReportPreview, PrintKeepsThePreviewOpen)
{
    const TReportDocument Doc = Pages(3);
    int Printed = 0, Current = 0;
    const auto Old = SetReportPrintHandler([&](const TReportDocument& D, int Page, QWidget*) {
        ++Printed;
        Current = Page;
        EXPECT_EQ(D.PageCount(), 3);
        return true;
    });
    {
        TppPrintPreview Preview(Doc, nullptr);
        Preview.show();
        Preview.NextButton->click();
        Preview.PrintButton->click();
        EXPECT_EQ(Printed, 1);
        EXPECT_EQ(Current, 2);
        EXPECT_TRUE(Preview.isVisible());
    }
    SetReportPrintHandler(Old);
}

// Print with the screen device shows the preview modally and returns once it is closed.
TEST_F(TReportTest, PrintShowsTheModalPreviewUntilClosed)
{
    AddMaster(1, "One");
    Report.Detail().Height = MM(10);
    auto& Name = Report.Detail().Add<TppDBText>("NameText");
    Name.DataPipeline = MasterPipeline.get();
    Name.DataField = "Name";
    Name.SetBounds(0, 0, MM(50), MM(5));
    QString Status;
    bool Modal = false;
    std::function<void()> Poll = [&] {
        for (QWidget* W : QApplication::topLevelWidgets())
            if (auto* P = qobject_cast<TppPrintPreview*>(W); P && P->isVisible()) {
                Status = P->StatusLabel->text();
                Modal = P->isModal();
                Key(P, Qt::Key_Escape);
                return;
            }
        QTimer::singleShot(0, Poll);
    };
    QTimer::singleShot(0, Poll);
    Report.Print();
    EXPECT_EQ(Status, "Page 1 of 1");
    EXPECT_TRUE(Modal);
    EXPECT_FALSE(Master->Active());
}

// On a screen lower than the preview's own size (a laptop's 1280 x 800),
// the window fits the screen, so its status line and the foot of the page
// stay in reach.
TEST(ReportPreview, FitsASmallScreen)
{
    const TReportDocument Doc = Pages(2);
    TppPrintPreview Preview(Doc, nullptr);
    Preview.show();
    const QRect Room = Preview.screen()->availableGeometry();
    ASSERT_LT(Room.height(), 900) << "the test screen is large";
    EXPECT_LE(Preview.frameGeometry().height(), Room.height());
    EXPECT_LE(Preview.frameGeometry().width(), Room.width());
    EXPECT_TRUE(Preview.StatusLabel->isVisible());
}

// The preview opens showing the whole page at the size its window gives
// it, not at the size the page area had before the window was first laid
// out (a postage stamp at 10 %).
TEST(ReportPreview, OpensWithTheWholePageFillingItsArea)
{
    const TReportDocument Doc = Pages(2);
    TppPrintPreview Preview(Doc, nullptr);
    Preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Preview));
    const QScrollArea* Scroll = Preview.findChild<QScrollArea*>();
    ASSERT_NE(Scroll, nullptr);
    const QSize Room = Scroll->viewport()->size();
    const QSize Page = Scroll->widget()->size();
    EXPECT_EQ(Preview.ZoomSetting(), zsWholePage);
    EXPECT_GT(Preview.ZoomPercentage(), 10);
    // Whole page: one side of the page fills its side of the area.
    EXPECT_TRUE(Page.height() >= Room.height() - 30 || Page.width() >= Room.width() - 30)
        << Page.width() << "x" << Page.height() << " in " << Room.width() << "x" << Room.height();
    EXPECT_TRUE(Page.height() <= Room.height() && Page.width() <= Room.width());
    EXPECT_EQ(Preview.ZoomEdit->text(), QString::number(Preview.ZoomPercentage()));
}

// A memo wrapped at print size shows on screen, at every zoom, the lines
// and the words the printed page and the PDF have: none cut at the box's side.
TEST(ReportPreview, EveryZoomShowsTheWordsOfEachPrintedLine)
{
    const QString Memo = "Insured reports water entering the kitchen ceiling during the storm of March 2. "
                         "Roof inspected; shingles lifted on the north slope, flashing torn at the chimney. "
                         "Contents in the kitchen and dining room affected; carpet pad saturated, "
                         "baseboards swollen along the west wall, drywall stained to a height of 14 inches. "
                         "Mitigation company on site Tuesday with three dehumidifiers and six air movers.";
    // A screen font's size goes to whole pixels: 10 point at 50 % is 7
    // pixels where 6.67 were meant, 12 point at 60 % 10 for 9.6.
    for (double Size : {10.0, 12.0}) {
        TppFont Font;
        Font.Size = Size;
        const TDrawFont F = TReportLayoutContext::DrawFont(Font);
        const TMicrons Width = MM(120);
        const QStringList Printed = TReportLayoutContext::WrapText(F, Memo, Width, true, false);
        ASSERT_GT(Printed.size(), 3);
        TReportPage Page;
        TMicrons Top = MM(20);
        for (const QString& Line : Printed) {
            TDrawItem Item;
            Item.ComponentName = "ActivityDescription";
            Item.Text = Line;
            Item.Font = F;
            Item.Rect = {MM(20), Top, Width, TReportLayoutContext::LineHeight(F)};
            Top += Item.Rect.Height;
            Page.Items.push_back(Item);
        }
        for (int Zoom : {50, 60, 75, 90, 100}) {
            SCOPED_TRACE(testing::Message() << Size << " point at " << Zoom << " %");
            TSeenWords Screen;
            Screen.Drawn = Printed;
            QPainter P(&Screen);
            PaintReportPage(P, Page, 96 / 25400.0 * Zoom / 100);
            P.end();
            EXPECT_EQ(Screen.Lines, Printed);
        }
    }
}
