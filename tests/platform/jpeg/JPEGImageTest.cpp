#include "JPEGTestFiles.h"

#include "platform/jpeg/JPEGError.h"
#include "platform/jpeg/JPEGImage.h"

#include <gtest/gtest.h>

namespace {

TEST(JPEGImageTest, LoadReadsTheHeaderAndDecodesAtTheScaleWhenAsked)
{
    const QByteArray bytes = MakeFlatRGB(403, 301, 10, 200, 30);
    TJPEGImage image;
    EXPECT_TRUE(image.Empty());
    EXPECT_TRUE(image.Bitmap().isNull());

    image.SetScale(jsEighth);
    image.LoadFromBytes(bytes);
    EXPECT_FALSE(image.Empty());
    EXPECT_EQ(image.Bytes(), bytes);
    EXPECT_EQ(image.Header().Size(), QSize(403, 301));
    EXPECT_EQ(QSize(image.Width(), image.Height()), QSize(51, 38));
    EXPECT_EQ(image.Bitmap().size(), QSize(51, 38));
    EXPECT_NEAR(qGreen(image.Bitmap().pixel(25, 19)), 200, 3);

    // A new scale takes effect at the next decode.
    image.SetScale(jsHalf);
    EXPECT_EQ(QSize(image.Width(), image.Height()), QSize(202, 151));
    EXPECT_EQ(image.Bitmap().size(), QSize(202, 151));

    image.Clear();
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.Width(), 0);
    EXPECT_TRUE(image.Bitmap().isNull());
    EXPECT_EQ(image.Scale(), jsHalf);
}

TEST(JPEGImageTest, LoadingNeedsOnlyTheHeader)
{
    // A photo whose data is cut off still loads; drawing shows what is there.
    const QByteArray bytes = MakeNoisyRGB(200, 100);
    TJPEGImage image;
    image.LoadFromBytes(bytes.left(ScanDataOffset(bytes) + 50));
    EXPECT_EQ(image.Width(), 200);
    EXPECT_EQ(image.Bitmap().size(), QSize(200, 100));
    EXPECT_TRUE(image.Truncated());
}

TEST(JPEGImageTest, AFailedLoadLeavesTheImageEmpty)
{
    TJPEGImage image;
    image.LoadFromBytes(MakeFlatRGB(16, 16, 1, 2, 3));
    for (const QByteArray& bad :
         {QByteArray("BM not a jpeg"), WithDeclaredSize(MakeFlatRGB(16, 16, 1, 2, 3), 30000, 30000)}) {
        EXPECT_THROW(image.LoadFromBytes(bad), EJPEGError);
        EXPECT_TRUE(image.Empty());
        EXPECT_EQ(image.Width(), 0);
        EXPECT_TRUE(image.Bitmap().isNull());
    }
}

}  // namespace
