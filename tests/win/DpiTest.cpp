#include "win/Dpi.h"
#include "win/AboutLabels.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT densities[] = {96, 120, 144, 168, 192, 240, 288};

// The settings keep sizes at 96 pixels per inch: a size read, shown at any density and saved
// again must come back unchanged, or the window would creep with each close.
TEST(Dpi, SizesComeBackUnchangedFromAnyDensity) {
    for (const UINT density : densities)
        for (int size = 0; size <= 2000; ++size)
            ASSERT_EQ(dpi::unscale(dpi::scale(size, density), density), size)
                << size << " at " << density;
}

TEST(Dpi, LengthsScaleByTheDensitysRatio) {
    struct Case {
        int design;
        UINT density;
        int shown;
    };
    for (const auto& [design, density, shown] :
         {Case{41, 96, 41}, Case{41, 144, 62}, Case{41, 192, 82}, Case{21, 120, 26},
          Case{-3, 144, -5}, Case{459, 168, 803}})
        EXPECT_EQ(dpi::scale(design, density), shown) << design << " at " << density;
}

// Each text of the About window, in its font at the density, wrapped at its label's width, needs
// no more than its label's height: nothing is cut off.
TEST(Dpi, AboutTextsAreWholeAtEveryDensity) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    for (const auto& label : aboutLabels) {
        dpi::Fonts fonts(label.fontHeight, label.weight);
        for (const UINT density : densities) {
            const HGDIOBJ old = SelectObject(dc, fonts.at(density));
            RECT needed{0, 0, dpi::scale(label.bounds.right, density), 0};
            DrawTextW(dc, label.text, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
            SelectObject(dc, old);
            EXPECT_LE(needed.bottom, dpi::scale(label.bounds.bottom, density))
                << "at " << density << ": " << static_cast<const void*>(label.text);
            EXPECT_LE(needed.right, dpi::scale(label.bounds.right, density));
        }
    }
    DeleteDC(dc);
}

} // namespace
