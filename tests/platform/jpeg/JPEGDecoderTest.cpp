#include "JPEGTestFiles.h"

#include "platform/jpeg/JPEGDecoder.h"
#include "platform/jpeg/JPEGError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QByteArray MakeKind(TTestJPEG::TKind kind, int w, int h, bool progressive)
{
    TTestJPEG shape;
    shape.Width = w;
    shape.Height = h;
    shape.Kind = kind;
    shape.Progressive = progressive;
    const int components = kind == TTestJPEG::Grey ? 1 : kind == TTestJPEG::Colour ? 3 : 4;
    shape.Pixel = [components](int x, int y, unsigned char* p) {
        const unsigned char v[4] = {static_cast<unsigned char>(x), static_cast<unsigned char>(y), 128, 40};
        std::copy(v, v + components, p);
    };
    return MakeJPEG(shape);
}

TEST(JPEGDecoderTest, HeaderDeclaresSizeComponentsAndLayout)
{
    struct Case {
        TTestJPEG::TKind Kind;
        bool Progressive;
        int Components;
        TJPEGColorSpace Space;
    };
    const Case cases[] = {
        {TTestJPEG::Colour, false, 3, jcsYCbCr},   {TTestJPEG::Colour, true, 3, jcsYCbCr},
        {TTestJPEG::Grey, false, 1, jcsGrayscale}, {TTestJPEG::Grey, true, 1, jcsGrayscale},
        {TTestJPEG::CMYK, false, 4, jcsCMYK},      {TTestJPEG::YCCK, false, 4, jcsYCCK},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " progressive " << c.Progressive);
        const QByteArray bytes = MakeKind(c.Kind, 123, 45, c.Progressive);
        const TJPEGHeader fromBytes = ReadJPEGHeader(bytes);
        const TJPEGHeader fromFile = ReadJPEGHeaderFile(WriteFile(dir, QStringLiteral("h.jpg"), bytes));
        for (const TJPEGHeader& h : {fromBytes, fromFile}) {
            EXPECT_EQ(h.Width, 123);
            EXPECT_EQ(h.Height, 45);
            EXPECT_EQ(h.Components, c.Components);
            EXPECT_EQ(h.ColorSpace, c.Space);
            EXPECT_EQ(h.Progressive, c.Progressive);
        }
    }
}

TEST(JPEGDecoderTest, HeaderNeedsNoImageData)
{
    // The header alone, up to the start of the first scan's data.
    const QByteArray bytes = MakeNoisyRGB(300, 200);
    const QByteArray head = bytes.left(ScanDataOffset(bytes));
    const TJPEGHeader h = ReadJPEGHeader(head);
    EXPECT_EQ(h.Size(), QSize(300, 200));
}

TEST(JPEGDecoderTest, EachScaleGivesTheRoundedUpSize)
{
    const QSize sizes[] = {{1, 1}, {7, 9}, {8, 8}, {9, 17}, {640, 480}, {641, 479}, {1001, 333}};
    const struct {
        TJPEGScale Scale;
        int Denominator;
    } scales[] = {{jsFullSize, 1}, {jsHalf, 2}, {jsQuarter, 4}, {jsEighth, 8}};
    for (const QSize& size : sizes) {
        for (const bool progressive : {false, true}) {
            const QByteArray bytes = MakeNoisyRGB(size.width(), size.height(), progressive);
            for (const auto& s : scales) {
                SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " 1/"
                                                << s.Denominator << (progressive ? " progressive" : ""));
                const QSize expected((size.width() + s.Denominator - 1) / s.Denominator,
                                     (size.height() + s.Denominator - 1) / s.Denominator);
                const TJPEGDecoded d = DecodeJPEG(bytes, s.Scale);
                EXPECT_EQ(d.Image.size(), expected);
                EXPECT_EQ(JPEGScaledSize(size, s.Scale), expected);
                EXPECT_FALSE(d.Truncated);
                EXPECT_EQ(d.WarningCount, 0);
            }
        }
    }
}

TEST(JPEGDecoderTest, FlatColourDecodesToThatColourAtEveryScale)
{
    const struct {
        int R, G, B;
    } colours[] = {{200, 30, 60}, {0, 0, 0}, {255, 255, 255}, {20, 180, 90}};
    for (const auto& c : colours) {
        for (const bool progressive : {false, true}) {
            const QByteArray bytes = MakeFlatRGB(96, 64, c.R, c.G, c.B, progressive);
            for (TJPEGScale scale : {jsFullSize, jsHalf, jsQuarter, jsEighth}) {
                SCOPED_TRACE(testing::Message() << c.R << "," << c.G << "," << c.B << " scale " << scale);
                const QImage img = DecodeJPEG(bytes, scale).Image;
                ASSERT_EQ(img.format(), QImage::Format_RGB32);
                for (const QPoint p : {QPoint(0, 0), QPoint(img.width() / 2, img.height() / 2),
                                       QPoint(img.width() - 1, img.height() - 1)}) {
                    const QRgb px = reinterpret_cast<const QRgb*>(img.constScanLine(p.y()))[p.x()];
                    EXPECT_NEAR(qRed(px), c.R, 3);
                    EXPECT_NEAR(qGreen(px), c.G, 3);
                    EXPECT_NEAR(qBlue(px), c.B, 3);
                    EXPECT_EQ(qAlpha(px), 255);  // opaque as stored, not only as read
                }
            }
        }
    }
}

TEST(JPEGDecoderTest, GreyPictureDecodesToGrey)
{
    TTestJPEG shape;
    shape.Width = 40;
    shape.Height = 24;
    shape.Kind = TTestJPEG::Grey;
    shape.Pixel = [](int, int, unsigned char* p) { p[0] = 77; };
    for (TJPEGScale scale : {jsFullSize, jsEighth}) {
        const QImage img = DecodeJPEG(MakeJPEG(shape), scale).Image;
        ASSERT_EQ(img.format(), QImage::Format_Grayscale8);
        EXPECT_EQ(img.size(), JPEGScaledSize(QSize(40, 24), scale));
        EXPECT_NEAR(img.constScanLine(img.height() - 1)[img.width() - 1], 77, 1);
    }
}

TEST(JPEGDecoderTest, CMYKAndYCCKDecodeToRGB)
{
    // Ink values; with Adobe's marker the file stores them inverted.
    const struct {
        int C, M, Y, K;
        int R, G, B;
    } inks[] = {{0, 255, 255, 0, 255, 0, 0},
                {0, 0, 0, 0, 255, 255, 255},
                {0, 0, 0, 255, 0, 0, 0},
                {255, 0, 255, 0, 0, 255, 0},
                {0, 0, 0, 128, 127, 127, 127}};
    for (const auto& ink : inks) {
        for (TTestJPEG::TKind kind : {TTestJPEG::CMYK, TTestJPEG::YCCK}) {
            for (const bool adobe : {true, false}) {
                if (kind == TTestJPEG::YCCK && !adobe)
                    continue;  // YCCK is only known from Adobe's marker
                SCOPED_TRACE(testing::Message() << ink.C << "," << ink.M << "," << ink.Y << "," << ink.K
                                                << " kind " << kind << " adobe " << adobe);
                TTestJPEG shape;
                shape.Width = 32;
                shape.Height = 16;
                shape.Kind = kind;
                shape.AdobeMarker = adobe;
                shape.Pixel = [&](int, int, unsigned char* p) {
                    const int v[4] = {ink.C, ink.M, ink.Y, ink.K};
                    for (int i = 0; i < 4; ++i)
                        p[i] = static_cast<unsigned char>(adobe ? 255 - v[i] : v[i]);
                };
                const QImage img = DecodeJPEG(MakeJPEG(shape)).Image;
                ASSERT_EQ(img.format(), QImage::Format_RGB32);
                const QRgb px = img.pixel(10, 8);
                EXPECT_NEAR(qRed(px), ink.R, 4);
                EXPECT_NEAR(qGreen(px), ink.G, 4);
                EXPECT_NEAR(qBlue(px), ink.B, 4);
            }
        }
    }
}

TEST(JPEGDecoderTest, FileDecodesLikeItsBytes)
{
    // Metadata segments ahead of the frame, larger than one read chunk, so
    // the header is read from the file in pieces and skipped over.
    const QByteArray bytes = WithAppSegments(MakeNoisyRGB(700, 500, true), 3, 60000);
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("photo.jpg"), bytes);
    const TJPEGHeader h = ReadJPEGHeaderFile(path);
    EXPECT_EQ(h.Size(), QSize(700, 500));
    EXPECT_TRUE(h.Progressive);
    for (TJPEGScale scale : {jsFullSize, jsEighth}) {
        const TJPEGDecoded fromFile = DecodeJPEGFile(path, scale);
        EXPECT_EQ(fromFile.Image, DecodeJPEG(bytes, scale).Image);
        EXPECT_EQ(fromFile.Image.size(), JPEGScaledSize(QSize(700, 500), scale));
        EXPECT_FALSE(fromFile.Truncated);
    }
    // Cut short on disk as in memory: a partial picture.
    const QString cut = WriteFile(dir, QStringLiteral("cut.jpg"), bytes.left(bytes.size() * 2 / 3));
    const TJPEGDecoded partial = DecodeJPEGFile(cut);
    EXPECT_TRUE(partial.Truncated);
    EXPECT_EQ(partial.Image.size(), QSize(700, 500));
    // Cut inside the metadata: no header, no picture.
    const QString headless = WriteFile(dir, QStringLiteral("headless.jpg"), bytes.left(100000));
    EXPECT_THROW(ReadJPEGHeaderFile(headless), EJPEGError);
    EXPECT_THROW(DecodeJPEGFile(headless), EJPEGError);
}

TEST(JPEGDecoderTest, MissingFileRaisesWithItsName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nowhere.jpg"));
    for (int variant = 0; variant < 2; ++variant) {
        try {
            if (variant == 0)
                ReadJPEGHeaderFile(path);
            else
                DecodeJPEGFile(path);
            ADD_FAILURE() << "no error";
        } catch (const EJPEGError& e) {
            EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
        }
    }
}

TEST(JPEGDecoderTest, ChooseScaleTakesTheStrongestReductionThatStillCovers)
{
    const struct {
        QSize Image, Wanted;
        TJPEGScale Expected;
    } cases[] = {
        {{4000, 3000}, {105, 81}, jsEighth},  // a photo for a thumbnail
        {{800, 600}, {105, 81}, jsQuarter},  // 1/8 gives 100 x 75
        {{401, 301}, {51, 38}, jsEighth},  // rounding up counts: 51 x 38
        {{400, 300}, {51, 38}, jsQuarter},  // 50 x 38 falls short in width
        {{400, 300}, {400, 300}, jsFullSize},  // exactly the picture
        {{100, 100}, {200, 200}, jsFullSize},  // even the full size is smaller
        {{640, 480}, {0, 0}, jsEighth},  // nothing wanted
        {{640, 480}, {0, 200}, jsHalf},  // only a height wanted
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseJPEGScale(c.Image, c.Wanted), c.Expected)
            << c.Image.width() << "x" << c.Image.height() << " for " << c.Wanted.width() << "x"
            << c.Wanted.height();
}

}  // namespace
