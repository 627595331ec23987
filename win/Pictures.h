#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

// A 16 x 16 picture, one 0xAARRGGBB value a pixel, rows from the top.
struct Picture {
    static constexpr int side = 16;
    std::array<std::uint32_t, side * side> pixels{};
};

// The gateway pictures: a globe behind a computer, offline with a red cross, online with a yellow
// link and a green light.
Picture offlinePicture();
Picture onlinePicture();

// An icon of the picture, owned by the caller (DestroyIcon).
HICON makeIcon(const Picture& picture);
// A 32-bit bitmap with its transparency, as menus show pictures; owned by the caller.
HBITMAP makeMenuBitmap(const Picture& picture);
// The program's own icon, as large as asked, owned by the caller.
HICON makeApplicationIcon(int side);

// Pictures for a tray icon and menu items.
class TImageList final {
public:
    void add(const Picture& picture) { pictures_.push_back(picture); }
    int count() const { return static_cast<int>(pictures_.size()); }
    // A new icon of picture `index`, `side` pixels square, or none for an index outside the list.
    HICON getIcon(int index, int side = Picture::side) const;
    const Picture& picture(int index) const {
        return pictures_.at(static_cast<std::size_t>(index));
    }

private:
    std::vector<Picture> pictures_;
};
