/*
 * Turns tray pictures, held as 32-bit pixel values, into GDI icons and menu bitmaps. Both makers
 * write the pixels straight into a DIB section: the icon takes them as they are, the menu bitmap
 * with colours scaled by alpha. The image list stores only which pictures it has and renders one
 * anew at each request.
 */
#include "win/Pictures.h"

#include "win/Dpi.h"

#include <cstdint>

namespace {

// A top-down 32-bit DIB section of the given side, its bits handed back.
BitmapHandle makeDib(int side, std::uint32_t** bits) {
    // The bits live only as long as the bitmap, and callers check its handle before writing
    // through them.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = side;
    info.bmiHeader.biHeight = -side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    BitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0));
    *bits = static_cast<std::uint32_t*>(memory);
    return bitmap;
}

} // namespace

IconHandle makeIcon(const quillet::PixelPicture& picture) {
    const int side = picture.side;
    std::uint32_t* bits = nullptr;
    BitmapHandle colour = makeDib(side, &bits);
    if (!colour.valid())
        return IconHandle();
    std::copy(picture.pixels.begin(), picture.pixels.end(), bits);
    GdiFlush();
    // The mask is all "draw": the colour bitmap's alpha decides.
    std::vector<BYTE> maskBits(static_cast<std::size_t>(((side + 15) / 16) * 2 * side), 0);
    // Monochrome rows are padded to 16 bits: side 20 gives (35 / 16) * 2 = 4 bytes a row, 80 in
    // all.
    BitmapHandle mask(CreateBitmap(side, side, 1, 1, maskBits.data()));
    ICONINFO info{TRUE, 0, 0, mask.get(), colour.get()};
    // The system copies both bitmaps, so their handles may go on return.
    return IconHandle(CreateIconIndirect(&info));
}

BitmapHandle makeMenuBitmap(const quillet::PixelPicture& picture) {
    std::uint32_t* bits = nullptr;
    BitmapHandle bitmap = makeDib(picture.side, &bits);
    if (!bitmap.valid())
        return bitmap;
    // Menus blend with premultiplied alpha.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // For example, 0x80FF0000 becomes 0x80800000, as 255 * 128 / 255 = 128.
        const std::uint32_t p = picture.pixels[i];
        const std::uint32_t a = p >> 24;
        const auto scale = [a](std::uint32_t c) { return c * a / 255; };
        bits[i] = (a << 24) | (scale((p >> 16) & 0xff) << 16) | (scale((p >> 8) & 0xff) << 8) |
                  scale(p & 0xff);
    }
    GdiFlush();
    return bitmap;
}

IconHandle makeApplicationIcon(int side) {
    return makeIcon(quillet::renderTrayPicture(quillet::TrayPicture::online, side));
}

quillet::IconPictureRef iconPicture(IconHandle icon) {
    if (!icon.valid())
        return nullptr;
    return std::make_shared<WinIconPicture>(std::move(icon));
}

HICON iconHandleOf(const quillet::IconPictureRef& picture) {
    // The cast is unchecked: any picture given here must be a WinIconPicture.
    return picture ? static_cast<const WinIconPicture&>(*picture).icon.get() : nullptr;
}

quillet::IconPictureRef TImageList::picture(int index) const {
    return iconPicture(getIcon(index, dpi::trayIconSide()));
}

IconHandle TImageList::getIcon(int index, int side) const {
    if (index < 0 || index >= count())
        return IconHandle();
    return makeIcon(quillet::renderTrayPicture(pictures_[static_cast<std::size_t>(index)], side));
}
