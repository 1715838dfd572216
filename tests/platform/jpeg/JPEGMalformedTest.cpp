#include "JPEGTestFiles.h"

#include "platform/jpeg/JPEGDecoder.h"
#include "platform/jpeg/JPEGError.h"
#include "platform/jpeg/JPEGImage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

// The decoder's error for bytes, by every entry point; empty when none
// raised. Fails the test when the entry points disagree.
QString ErrorOf(const QByteArray& bytes)
{
    QStringList errors;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.jpg"));
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const std::function<void()> calls[] = {
        [&] { DecodeJPEG(bytes, jsFullSize); },
        [&] { DecodeJPEG(bytes, jsEighth); },
        [&] { DecodeJPEGFile(path, jsEighth); },
        [&] { TJPEGImage().LoadFromBytes(bytes); },
    };
    for (const auto& call : calls) {
        try {
            call();
            errors << QString();
        } catch (const EJPEGError& e) {
            EXPECT_FALSE(e.Message().isEmpty());
            errors << e.Message();
        }
    }
    for (const QString& e : errors)
        EXPECT_EQ(e.isEmpty(), errors.first().isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();
    return errors.first();
}

TEST(JPEGMalformedTest, InputThatIsNoPictureRaises)
{
    const QByteArray good = MakeNoisyRGB(64, 48);
    QByteArray noFrame = good;
    noFrame.replace(2, noFrame.size() - 2, QByteArray("\xFF\xD9", 2));  // SOI then EOI
    QByteArray garbageAfterSOI = good.left(2) + QByteArray(300, '\x5A');
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Says;
    } cases[] = {
        {"empty", QByteArray(), "Empty input file"},
        {"text", QByteArray("This is a letter, not a photo."), "Not a JPEG file"},
        {"PNG signature", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "Not a JPEG file"},
        {"one byte", QByteArray(1, '\xFF'), ""},
        {"start marker only", good.left(2), "Premature end"},
        {"start then end marker", noFrame, ""},
        {"garbage after the start marker", garbageAfterSOI, ""},
        {"declares no height", WithDeclaredSize(good, 64, 0), ""},
        {"declares no width", WithDeclaredSize(good, 0, 48), ""},
        {"declares 400 megapixels", WithDeclaredSize(good, 20000, 20000), "too large"},
        {"declares the largest size", WithDeclaredSize(good, 65535, 65535), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString error = ErrorOf(c.Bytes);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(QLatin1String(c.Says))) << error.toStdString();
    }
}

TEST(JPEGMalformedTest, EveryCutInsideTheHeaderRaises)
{
    for (const bool progressive : {false, true}) {
        const QByteArray good = MakeNoisyRGB(64, 48, progressive);
        const int dataStart = ScanDataOffset(good);
        ASSERT_GT(dataStart, 100);
        for (int cut = 0; cut < dataStart; ++cut) {
            SCOPED_TRACE(testing::Message() << "cut at " << cut << (progressive ? " progressive" : ""));
            const QByteArray head = good.left(cut);
            EXPECT_THROW(ReadJPEGHeader(head), EJPEGError);
            EXPECT_THROW(DecodeJPEG(head, jsEighth), EJPEGError);
        }
    }
}

TEST(JPEGMalformedTest, DataCutShortGivesAPartialPicture)
{
    for (const bool progressive : {false, true}) {
        // Top half red, bottom half blue: the top survives a cut in the bottom.
        TTestJPEG shape;
        shape.Width = 256;
        shape.Height = 256;
        shape.Progressive = progressive;
        shape.Pixel = [](int, int y, unsigned char* p) {
            p[0] = y < 128 ? 220 : 10;
            p[1] = 20;
            p[2] = y < 128 ? 10 : 220;
        };
        const QByteArray good = MakeJPEG(shape);
        const int dataStart = ScanDataOffset(good);
        const int step = qMax(1, (good.size() - dataStart) / 97);
        for (int cut = dataStart; cut < good.size() - 16; cut += step) {
            SCOPED_TRACE(testing::Message()
                         << "cut at " << cut << " of " << good.size() << (progressive ? " progressive" : ""));
            const TJPEGDecoded d = DecodeJPEG(good.left(cut));
            EXPECT_TRUE(d.Truncated);
            EXPECT_GT(d.WarningCount, 0);
            EXPECT_FALSE(d.Warning.isEmpty());
            EXPECT_EQ(d.Image.size(), QSize(256, 256));
        }
        // Missing only the last quarter of a baseline picture: its top is intact.
        if (!progressive) {
            const QImage img = DecodeJPEG(good.left(dataStart + (good.size() - dataStart) * 3 / 4)).Image;
            EXPECT_NEAR(qRed(img.pixel(100, 10)), 220, 4);
            EXPECT_NEAR(qBlue(img.pixel(100, 10)), 10, 4);
        }
    }
}

TEST(JPEGMalformedTest, SizeCapIsCheckedBeforeDecoding)
{
    const struct {
        int Width, Height;
        bool Accepted;
    } cases[] = {
        {10000, 10000, true}, {10000, 10001, false}, {12000, 8000, true}, {65535, 65535, false},
        {1, 1, true},         {0, 10, false},        {10, 0, false},
    };
    for (const auto& c : cases) {
        TJPEGHeader h;
        h.Width = c.Width;
        h.Height = c.Height;
        if (c.Accepted)
            EXPECT_NO_THROW(CheckJPEGSize(h)) << c.Width << "x" << c.Height;
        else
            EXPECT_THROW(CheckJPEGSize(h), EJPEGError) << c.Width << "x" << c.Height;
    }
    // The header of a huge picture is still read as it stands.
    const QByteArray huge = WithDeclaredSize(MakeFlatRGB(16, 16, 1, 2, 3), 20000, 15000);
    EXPECT_EQ(ReadJPEGHeader(huge).Size(), QSize(20000, 15000));
    try {
        DecodeJPEG(huge, jsEighth);
        ADD_FAILURE() << "no error";
    } catch (const EJPEGError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("20000 x 15000"))) << e.Message().toStdString();
    }
}

TEST(JPEGMalformedTest, EndlessScansAreCutOff)
{
    // Repeating one scan of a progressive file: the decoder only warns about
    // the bogus progression, so a file of many repeats would keep it busy.
    const QByteArray good = MakeNoisyRGB(16, 16, true);
    const int firstSOS = good.indexOf(QByteArray("\xFF\xDA", 2));
    const int secondMarker = good.indexOf(QByteArray("\xFF\xC4", 2), firstSOS);  // next table or scan
    const int secondSOS = good.indexOf(QByteArray("\xFF\xDA", 2), firstSOS + 2);
    const int scanEnd = secondMarker > 0 && secondMarker < secondSOS ? secondMarker : secondSOS;
    ASSERT_GT(scanEnd, firstSOS);
    const QByteArray scan = good.mid(firstSOS, scanEnd - firstSOS);
    const QByteArray eoi("\xFF\xD9", 2);

    QByteArray some = good.left(good.size() - 2);
    for (int i = 0; i < 100; ++i)
        some += scan;
    EXPECT_NO_THROW(DecodeJPEG(some + eoi));  // many scans, but not too many

    QByteArray endless = good.left(good.size() - 2);
    for (int i = 0; i < JPEGMaxScans + 10; ++i)
        endless += scan;
    try {
        DecodeJPEG(endless + eoi, jsEighth);
        ADD_FAILURE() << "no error";
    } catch (const EJPEGError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("scans"))) << e.Message().toStdString();
    }
}

TEST(JPEGMalformedTest, DamagedBytesNeverBringTheProcessDown)
{
    // Every damaged copy either decodes to a picture of the size its header
    // declares or raises EJPEGError; anything else ends this test program.
    std::mt19937 random(20261226);
    int raised = 0, decoded = 0;
    for (const bool progressive : {false, true}) {
        const QByteArray good = MakeNoisyRGB(48, 40, progressive);
        for (int round = 0; round < 400; ++round) {
            QByteArray bad = good;
            const int changes = 1 + static_cast<int>(random() % 6);
            for (int i = 0; i < changes && !bad.isEmpty(); ++i) {
                const int at = static_cast<int>(random() % static_cast<unsigned>(bad.size()));
                switch (random() % 3) {
                case 0: bad[at] = static_cast<char>(random()); break;
                case 1: bad[at] = static_cast<char>(bad[at] ^ (1 << (random() % 8))); break;
                default: bad.truncate(at); break;
                }
            }
            const TJPEGScale scale = static_cast<TJPEGScale>(random() % 4);
            try {
                const TJPEGDecoded d = DecodeJPEG(bad, scale);
                const TJPEGHeader h = ReadJPEGHeader(bad);
                EXPECT_EQ(d.Image.size(), JPEGScaledSize(h.Size(), scale));
                ++decoded;
            } catch (const EJPEGError&) {
                ++raised;
            }
        }
    }
    EXPECT_GT(raised, 0);
    EXPECT_GT(decoded, 0);
}

}  // namespace
