#include "win/Pictures.h"

#include <string_view>

namespace {

constexpr std::uint32_t colourOf(char key) {
    switch (key) {
    case 'k':
        return 0xff202020; // outline
    case 'b':
        return 0xff2864d8; // sea
    case 'l':
        return 0xff6ca8f4; // sea, lit
    case 'g':
        return 0xff2ca03c; // land
    case 'c':
        return 0xffd4d0c8; // casing
    case 'd':
        return 0xff807c74; // casing, shaded
    case 's':
        return 0xff183870; // screen
    case 'S':
        return 0xff4888c8; // screen, lit
    case 'r':
        return 0xffe01818; // no-entry disc
    case 'o':
        return 0xff900808; // its rim
    case 'w':
        return 0xffffffff; // its cross
    case 'y':
        return 0xffffd810; // link
    case 'a':
        return 0xffb08000; // link, shaded
    case 'G':
        return 0xff20f030; // light
    case 'H':
        return 0xff109020; // light, shaded
    default:
        return 0; // transparent
    }
}

Picture fromRows(const std::array<std::string_view, Picture::side>& rows) {
    Picture picture;
    for (int y = 0; y < Picture::side; ++y)
        for (int x = 0; x < Picture::side; ++x)
            picture.pixels[static_cast<std::size_t>(y * Picture::side + x)] = colourOf(rows[y][x]);
    return picture;
}

// A top-down 32-bit DIB section of the given side, its bits handed back.
HBITMAP makeDib(int side, std::uint32_t** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = side;
    info.bmiHeader.biHeight = -side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    *bits = static_cast<std::uint32_t*>(memory);
    return bitmap;
}

// Each target pixel takes the picture's pixel under it (nearest neighbour).
HICON iconOf(const Picture& picture, int side) {
    std::uint32_t* bits = nullptr;
    HBITMAP colour = makeDib(side, &bits);
    if (!colour)
        return nullptr;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            bits[y * side + x] = picture.pixels[static_cast<std::size_t>(
                (y * Picture::side / side) * Picture::side + x * Picture::side / side)];
    GdiFlush();
    // The mask is all "draw": the colour bitmap's alpha decides.
    std::vector<BYTE> maskBits(static_cast<std::size_t>(((side + 15) / 16) * 2 * side), 0);
    HBITMAP mask = CreateBitmap(side, side, 1, 1, maskBits.data());
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

} // namespace

Picture offlinePicture() {
    return fromRows({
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
    });
}

Picture onlinePicture() {
    return fromRows({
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
    });
}

HICON makeIcon(const Picture& picture) {
    return iconOf(picture, Picture::side);
}

HBITMAP makeMenuBitmap(const Picture& picture) {
    std::uint32_t* bits = nullptr;
    HBITMAP bitmap = makeDib(Picture::side, &bits);
    if (!bitmap)
        return nullptr;
    // Menus blend with premultiplied alpha.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint32_t p = picture.pixels[i];
        const std::uint32_t a = p >> 24;
        const auto scale = [a](std::uint32_t c) { return c * a / 255; };
        bits[i] = (a << 24) | (scale((p >> 16) & 0xff) << 16) | (scale((p >> 8) & 0xff) << 8) |
                  scale(p & 0xff);
    }
    GdiFlush();
    return bitmap;
}

HICON makeApplicationIcon(int side) {
    return iconOf(onlinePicture(), side);
}

HICON TImageList::getIcon(int index, int side) const {
    if (index < 0 || index >= count())
        return nullptr;
    return iconOf(pictures_[static_cast<std::size_t>(index)], side);
}
