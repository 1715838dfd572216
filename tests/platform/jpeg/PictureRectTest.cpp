#include "platform/jpeg/PictureRect.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureRectTest, Stretched)
{
    const struct {
        QSize Client, Picture;
        QRect Expected;
    } cases[] = {
        {{105, 105}, {400, 300}, {0, 0, 105, 78}},  // 105 / 1.333 = 78.75
        {{105, 105}, {300, 400}, {0, 0, 78, 105}},  // 105 * 0.75 = 78.75
        {{105, 81}, {400, 300}, {0, 0, 105, 60}},  // the height from the client height
        {{101, 101}, {400, 300}, {0, 0, 101, 75}},  // a bordered 105 x 105 control
        {{105, 105}, {50, 50}, {0, 0, 105, 105}},  // square: r = 1 fills the area
        {{105, 81}, {81, 105}, {0, 0, 81, 81}},  // tall picture in a wide area
        {{300, 100}, {100, 300}, {0, 0, 100, 100}},  // keeps the client height
        {{500, 375}, {4000, 3000}, {0, 0, 500, 281}},  // not 375: the formula as it stands
        {{0, 0}, {400, 300}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StretchedPictureRect(c.Client, c.Picture), c.Expected)
            << c.Client.width() << "x" << c.Client.height() << " " << c.Picture.width() << "x"
            << c.Picture.height();
    EXPECT_TRUE(StretchedPictureRect({105, 105}, {0, 0}).isEmpty());
    EXPECT_TRUE(StretchedPictureRect({105, 105}, {10, 0}).isEmpty());
}

TEST(PictureRectTest, AtOwnSize)
{
    const struct {
        QSize Client, Picture;
        bool Center;
        QRect Expected;
    } cases[] = {
        {{100, 100}, {50, 30}, true, {25, 35, 50, 30}},  // surrounded by the fill
        {{100, 100}, {120, 130}, true, {-10, -15, 120, 130}},  // cut on both sides
        {{100, 100}, {51, 51}, true, {24, 24, 51, 51}},  // 49 / 2 truncates down
        {{100, 100}, {103, 103}, true, {-1, -1, 103, 103}},  // -3 / 2 truncates toward zero
        {{100, 100}, {120, 130}, false, {0, 0, 120, 130}},    {{100, 100}, {50, 30}, false, {0, 0, 50, 30}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlacedPictureRect(c.Client, c.Picture, c.Center), c.Expected)
            << c.Picture.width() << "x" << c.Picture.height() << " center " << c.Center;
}

}  // namespace
