#pragma once

#include "win/GdiHandles.h"

#include "core/presentation/TrayPictures.h"
#include "core/shell/TrayPorts.h"

#include <windows.h>

#include <vector>

// An icon of the picture, `side` pixels square.
IconHandle makeIcon(const quillet::PixelPicture& picture);
// A 32-bit bitmap with its transparency, as menus show pictures.
BitmapHandle makeMenuBitmap(const quillet::PixelPicture& picture);
// The program's own icon, as large as asked.
IconHandle makeApplicationIcon(int side);

// An icon as the tray icon keeps it.
struct WinIconPicture final : quillet::IconPicture {
    explicit WinIconPicture(IconHandle icon) : icon(std::move(icon)) {}
    IconHandle icon;
};
// The picture of an icon; none for a null handle.
quillet::IconPictureRef iconPicture(IconHandle icon);
// The handle of a picture made by iconPicture; null for none.
HICON iconHandleOf(const quillet::IconPictureRef& picture);

// The tray's pictures for a tray icon and menu items, drawn at the size asked.
class TImageList final : public quillet::TrayIconList {
public:
    void add(quillet::TrayPicture picture) { pictures_.push_back(picture); }
    int count() const override { return static_cast<int>(pictures_.size()); }
    // A new icon of picture `index`, `side` pixels square, or none for an index outside the list.
    IconHandle getIcon(int index, int side = quillet::trayPictureDesignSide) const;
    // Picture `index` at the size of the tray's icons.
    quillet::IconPictureRef picture(int index) const override;

private:
    std::vector<quillet::TrayPicture> pictures_;
};
