#pragma once

#include <cstdint>
#include <vector>

namespace quillet {

// The tray icon's pictures of the gateway's state, in the order of the icon's image list.
enum class TrayPicture : int { offline = 0, online = 1 };

// A square picture: one 0xAARRGGBB value a pixel (alpha not premultiplied), rows from the top.
struct PixelPicture {
    int side = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * side + x)]; }
};

// The pictures are drawn in a design space of 16 x 16 units, one unit a pixel at 96 DPI: a globe
// behind a computer, offline with a red no-entry mark at the computer's lower left, online with a
// yellow link from the globe down to the computer's base and a green light there. Any side gives
// a sharp picture (each pixel takes the colour of the shape under its centre, no blur).
inline constexpr int trayPictureDesignSide = 16;
PixelPicture renderTrayPicture(TrayPicture picture, int side);

} // namespace quillet
