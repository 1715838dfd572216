#include "ReportFixture.h"

#include "platform/report/ReportLayoutContext.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QBuffer>

namespace {

TDrawFont Arial(double Size, bool Bold = false)
{
    TppFont F;
    F.Size = Size;
    F.Bold = Bold;
    return TReportLayoutContext::DrawFont(F);
}

// A width measured on another device: a PDF writer at 1200 dpi.
double PdfWidthMicrons(const TDrawFont& Font, const QString& Text)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    QPdfWriter Pdf(&Buffer);
    Pdf.setResolution(1200);
    QFont F(Font.Name);
    F.setPointSizeF(Font.Size);
    F.setBold(Font.Bold);
    F.setKerning(false);
    F.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(F, &Pdf).horizontalAdvance(Text) * 25400.0 / 1200.0;
}

}  // namespace

TEST(TextWrap, ArialIsLiberationSans)
{
    const TDrawFont F = Arial(12);
    EXPECT_EQ(F.Name, "Liberation Sans");
    QFont Q(F.Name);
    EXPECT_EQ(QFontInfo(Q).family(), "Liberation Sans");
    // 12 point Liberation Sans: a line is about 4.9 mm high.
    EXPECT_NEAR(TReportLayoutContext::LineHeight(F), MM(4.87), MM(0.3));
}

// Lines are filled greedily between words: each fits its width, and the
// next word would not have; the widths agree with another device's
// measure within half a millimetre.
TEST(TextWrap, WordsFillEachLine)
{
    const QString Text = "Insured reports water entering the kitchen ceiling during the storm of March 2. "
                         "Roof inspected; shingles lifted on the north slope, flashing torn at the chimney. "
                         "Contents in the kitchen and dining room affected; carpet pad saturated.";
    for (double Size : {10.0, 12.0})
        for (TMicrons Width : {MM(40), MM(67.7), MM(139.4)}) {
            const TDrawFont F = Arial(Size);
            const QStringList Lines = TReportLayoutContext::WrapText(F, Text, Width, true, false);
            ASSERT_GT(Lines.size(), 1);
            EXPECT_EQ(Lines.join(' '), Text) << "nothing lost, nothing doubled";
            for (int I = 0; I < Lines.size(); ++I) {
                EXPECT_LE(TReportLayoutContext::TextWidth(F, Lines[I]), Width) << Lines[I].toStdString();
                EXPECT_NEAR(PdfWidthMicrons(F, Lines[I]), TReportLayoutContext::TextWidth(F, Lines[I]), 500);
                if (I + 1 < Lines.size()) {
                    const QString WithNext = Lines[I] + " " + Lines[I + 1].section(' ', 0, 0);
                    EXPECT_GT(TReportLayoutContext::TextWidth(F, WithNext), Width) << WithNext.toStdString();
                }
            }
        }
}

TEST(TextWrap, BreaksAndCharacterWrap)
{
    const TDrawFont F = Arial(10);
    EXPECT_EQ(TReportLayoutContext::WrapText(F, "one\r\ntwo\rthree\nfour", MM(100), true, false),
              (QStringList{"one", "two", "three", "four"}));
    EXPECT_EQ(TReportLayoutContext::WrapText(F, "one\r\n", MM(100), true, false), QStringList{"one"});
    EXPECT_EQ(TReportLayoutContext::WrapText(F, "a\r\n\r\nb", MM(100), true, false),
              (QStringList{"a", "", "b"}));
    // Without word wrap a long line stays one line.
    EXPECT_EQ(TReportLayoutContext::WrapText(F, QString("word ").repeated(40), MM(20), false, false).size(),
              1);
    // A word longer than the line is broken where it must be.
    const QStringList Long = TReportLayoutContext::WrapText(F, QString(60, 'W'), MM(30), true, false);
    EXPECT_GT(Long.size(), 1);
    EXPECT_EQ(Long.join(""), QString(60, 'W'));
    // Character wrap fills the line across word boundaries.
    const QStringList Chars = TReportLayoutContext::WrapText(F, "ab cdefghij klmnop", MM(12), true, true);
    const QStringList Words = TReportLayoutContext::WrapText(F, "ab cdefghij klmnop", MM(12), true, false);
    EXPECT_LE(Chars.size(), Words.size());
    EXPECT_GT(Chars[0].size(), 2);
}

// A tab moves the text on to the next stop of eight average characters.
TEST(TextWrap, TabsGoToTheNextStop)
{
    const TDrawFont F = Arial(10);
    auto Lead = [&](const QString& Text) {
        const QStringList Lines = TReportLayoutContext::WrapText(F, Text, MM(180), true, false);
        EXPECT_EQ(Lines.size(), 1);
        EXPECT_FALSE(Lines.value(0).contains('\t'));
        return TReportLayoutContext::TextWidth(F, Lines.value(0).section("X", 0, 0));
    };
    const TMicrons One = Lead("\tX"), Two = Lead("\t\tX");
    const TMicrons Blank = TReportLayoutContext::TextWidth(F, " ");
    EXPECT_NEAR(Two, 2 * One, Blank);
    // "Comments:" is wider than one stop and narrower than two: its tab goes to the second.
    const TMicrons Comments = TReportLayoutContext::TextWidth(F, "Comments:");
    ASSERT_GT(Comments, One);
    ASSERT_LT(Comments, Two);
    EXPECT_NEAR(Lead("Comments:\tX"), Two, Blank);
}
