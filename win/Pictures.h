#pragma once

#include "win/GdiHandles.h"

#include "core/presentation/TrayPictures.h"

#include <windows.h>

#include <vector>

// An icon of the picture, `side` pixels square.
IconHandle makeIcon(const quillet::PixelPicture& picture);
// A 32-bit bitmap with its transparency, as menus show pictures.
BitmapHandle makeMenuBitmap(const quillet::PixelPicture& picture);
// The program's own icon, as large as asked.
IconHandle makeApplicationIcon(int side);
// The side of the shell's small icons (16 pixels at 96 DPI, 24 at 144, 32 at 192).
int smallIconSide();

// The tray's pictures, drawn at one side for a tray icon and menu items.
class TImageList final {
public:
    explicit TImageList(int side) : side_(side) {}

    void add(quillet::TrayPicture picture) { pictures_.push_back(picture); }
    int count() const { return static_cast<int>(pictures_.size()); }
    int side() const { return side_; }
    // A new icon of picture `index`, or none for an index outside the list.
    IconHandle getIcon(int index) const;
    quillet::PixelPicture picture(quillet::TrayPicture picture) const {
        return quillet::renderTrayPicture(picture, side_);
    }

private:
    int side_;
    std::vector<quillet::TrayPicture> pictures_;
};
