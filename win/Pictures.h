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
// The tray's pictures for a tray icon and menu items, drawn at the size asked.
class TImageList final {
public:
    void add(quillet::TrayPicture picture) { pictures_.push_back(picture); }
    int count() const { return static_cast<int>(pictures_.size()); }
    // A new icon of picture `index`, `side` pixels square, or none for an index outside the list.
    IconHandle getIcon(int index, int side = quillet::trayPictureDesignSide) const;

private:
    std::vector<quillet::TrayPicture> pictures_;
};
