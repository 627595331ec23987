/*
 * Compares rendered tray pictures with two 16 by 16 character maps, then checks larger sides
 * against the 16-pixel result. One colour table turns each map character into the pixel value
 * expected at its place. The parameterised tests run once for each picture. Larger sides are
 * judged only by the renderer's own 16-pixel output, so their result means something only while
 * the pixel-for-pixel test passes.
 */
#include "core/presentation/TrayPictures.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string_view>

namespace {

using quillet::renderTrayPicture;
using quillet::TrayPicture;

using Rows = std::array<std::string_view, 16>;

// The look at 96 DPI, pixel for pixel.
constexpr Rows offlineRows = {
    "........kkkkk...", //
    ".......klggbbk..", //
    "......kbggbbgbk.", //
    "......klgbbbggk.", //
    "......kbbbbbggk.", //
    ".kkkkkkkkkkkgbk.", //
    ".kccccccccckbbk.", //
    ".kcsssssssckbk..", //
    ".kcsSSssssckk...", //
    ".kooosssssck....", //
    ".orrrossssck....", //
    "orwrwroddddk....", //
    "orrwrrokkkkk....", //
    "orwrwrok........", //
    ".orrrocccck.....", //
    "..oookkkkkk.....", //
};

// Rows 0 to 7 match the offline map; the two part from row 8 on.
constexpr Rows onlineRows = {
    "........kkkkk...", //
    ".......klggbbk..", //
    "......kbggbbgbk.", //
    "......klgbbbggk.", //
    "......kbbbbbggk.", //
    ".kkkkkkkkkkkgbk.", //
    ".kccccccccckbbk.", //
    ".kcsssssssckbk..", //
    ".kcsSSssssckkya.", //
    ".kcsSsssssck.ya.", //
    ".kcsssssssck.ya.", //
    ".kdddddddddk.ya.", //
    ".kkkkkkkkkkk.ya.", //
    ".....kkk.....ya.", //
    "..kcccccGHkyyya.", //
    "..kkkkkkkkkaaaa.", //
};

// A character without a case gives 0, which is how '.' marks an empty pixel. A mistyped letter in
// a map would also be expected as 0, with no complaint from here.
std::uint32_t colourOf(char key) {
    switch (key) {
    case 'k':
        return 0xff202020;
    case 'b':
        return 0xff2864d8;
    case 'l':
        return 0xff6ca8f4;
    case 'g':
        return 0xff2ca03c;
    case 'c':
        return 0xffd4d0c8;
    case 'd':
        return 0xff807c74;
    case 's':
        return 0xff183870;
    case 'S':
        return 0xff4888c8;
    case 'r':
        return 0xffe01818;
    case 'o':
        return 0xff900808;
    case 'w':
        return 0xffffffff;
    case 'y':
        return 0xffffd810;
    case 'a':
        return 0xffb08000;
    case 'G':
        return 0xff20f030;
    case 'H':
        return 0xff109020;
    default:
        return 0;
    }
}

struct PictureCase {
    TrayPicture picture;
    // Points at a map with static storage, so it stays valid for as long as the registered
    // parameters are used.
    const Rows* rows;
};

class TrayPictures : public testing::TestWithParam<PictureCase> {};

} // namespace

TEST_P(TrayPictures, At16PixelsKeepsTheLookPixelForPixel) {
    const auto picture = renderTrayPicture(GetParam().picture, 16);
    ASSERT_EQ(picture.side, 16);
    // Both checks above the loop must stop the test, since the loop reads up to (15, 15) and needs
    // all 256 pixels.
    ASSERT_EQ(picture.pixels.size(), 256u);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(picture.at(x, y), colourOf((*GetParam().rows)[y][x]))
                << "at " << x << ", " << y;
}

// Larger icons stay sharp: no colour that the 16-pixel picture lacks (no blur at the edges), and
// at twice the size everything below the globe is the small picture doubled.
TEST_P(TrayPictures, LargerSidesAreSharp) {
    const auto small = renderTrayPicture(GetParam().picture, 16);
    // Includes 0, the empty pixel, so empty areas in the larger pictures pass too.
    const std::set<std::uint32_t> palette(small.pixels.begin(), small.pixels.end());
    // 20, 24 and 40 are 1.25, 1.5 and 2.5 times 16, where pixels cannot all grow by the same whole
    // number; 32 and 48 are exact multiples.
    for (const int side : {20, 24, 32, 40, 48}) {
        const auto large = renderTrayPicture(GetParam().picture, side);
        ASSERT_EQ(large.pixels.size(), static_cast<std::size_t>(side * side));
        for (const auto pixel : large.pixels)
            EXPECT_TRUE(palette.contains(pixel)) << std::hex << pixel << " at side " << side;
    }
    const auto doubled = renderTrayPicture(GetParam().picture, 32);
    // Starts at small row 10, below the last globe pixels in either map. Integer division sends
    // each 2 by 2 block to one small pixel: (5, 21) is compared with (2, 10).
    for (int y = 2 * 10; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(doubled.at(x, y), small.at(x / 2, y / 2)) << "at " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Both, TrayPictures,
                         testing::Values(PictureCase{TrayPicture::offline, &offlineRows},
                                         PictureCase{TrayPicture::online, &onlineRows}));

TEST(TrayPicturesSize, NoSideGivesAnEmptyPicture) {
    EXPECT_TRUE(renderTrayPicture(TrayPicture::online, 0).pixels.empty());
    // The square of -16 is 256, so a pixel count taken from the square alone would not come out
    // empty.
    EXPECT_TRUE(renderTrayPicture(TrayPicture::offline, -16).pixels.empty());
}
