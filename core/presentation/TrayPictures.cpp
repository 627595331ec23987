#include "core/presentation/TrayPictures.h"

#include <span>
#include <string_view>

namespace quillet {

namespace {

namespace colour {
constexpr std::uint32_t outline = 0xff202020;
constexpr std::uint32_t sea = 0xff2864d8;
constexpr std::uint32_t seaLight = 0xff6ca8f4;
constexpr std::uint32_t land = 0xff2ca03c;
constexpr std::uint32_t casing = 0xffd4d0c8;
constexpr std::uint32_t casingDark = 0xff807c74;
constexpr std::uint32_t screenDark = 0xff183870;
constexpr std::uint32_t screenLight = 0xff4888c8;
constexpr std::uint32_t red = 0xffe01818;
constexpr std::uint32_t darkRed = 0xff900808;
constexpr std::uint32_t white = 0xffffffff;
constexpr std::uint32_t yellow = 0xffffd810;
constexpr std::uint32_t amber = 0xffb08000;
constexpr std::uint32_t green = 0xff20f030;
constexpr std::uint32_t darkGreen = 0xff109020;
} // namespace colour

// A filled shape of the design space: a box [x, x + w) x [y, y + h), or a disc of centre (x, y)
// and radius w. Later shapes cover earlier ones.
struct Shape {
    enum Kind : std::uint8_t { box, disc } kind;
    double x, y, w, h;
    std::uint32_t colour;

    bool covers(double px, double py) const {
        if (kind == box)
            return px >= x && px < x + w && py >= y && py < y + h;
        const double dx = px - x;
        const double dy = py - y;
        return dx * dx + dy * dy <= w * w;
    }
};

constexpr Shape boxOf(double x, double y, double w, double h, std::uint32_t c) {
    return {Shape::box, x, y, w, h, c};
}
constexpr Shape dot(double x, double y, std::uint32_t c) {
    return boxOf(x, y, 1, 1, c);
}
constexpr Shape discOf(double x, double y, double radius, std::uint32_t c) {
    return {Shape::disc, x, y, radius, 0, c};
}

// A globe at the upper right and a computer in front of it, lower left.
constexpr Shape gateway[] = {
    discOf(10.5, 4.5, 4.6, colour::outline),
    discOf(10.5, 4.5, 3.7, colour::sea),
    dot(9, 1, colour::land),
    dot(10, 1, colour::land),
    dot(8, 2, colour::land),
    dot(9, 2, colour::land),
    dot(12, 2, colour::land),
    dot(8, 3, colour::land),
    boxOf(12, 3, 2, 2, colour::land),
    dot(9, 5, colour::land),
    dot(10, 5, colour::land),
    dot(12, 5, colour::land),
    dot(10, 6, colour::land),
    dot(11, 6, colour::land),
    dot(11, 7, colour::land),
    dot(8, 1, colour::seaLight),
    dot(7, 3, colour::seaLight),
    // The monitor, over the globe's lower left, its stand and its base.
    boxOf(1, 5, 11, 8, colour::outline),
    boxOf(2, 6, 9, 6, colour::casing),
    boxOf(3, 7, 7, 4, colour::screenDark),
    boxOf(4, 8, 2, 1, colour::screenLight),
    dot(4, 9, colour::screenLight),
    boxOf(2, 11, 9, 1, colour::casingDark),
    boxOf(5, 13, 3, 1, colour::outline),
    boxOf(2, 14, 9, 2, colour::outline),
    boxOf(3, 14, 7, 1, colour::casing),
};

// A red disc with a white cross over the computer's lower left corner.
constexpr Shape noEntry[] = {
    boxOf(2, 9, 3, 1, colour::darkRed),  boxOf(1, 10, 5, 5, colour::darkRed),
    boxOf(0, 11, 7, 3, colour::darkRed), boxOf(2, 15, 3, 1, colour::darkRed),
    boxOf(2, 10, 3, 5, colour::red),     boxOf(1, 11, 5, 3, colour::red),
    dot(2, 11, colour::white),           dot(4, 11, colour::white),
    dot(3, 12, colour::white),           dot(2, 13, colour::white),
    dot(4, 13, colour::white),
};

// The link down from the globe's lower right, along the computer's right, to its base, and the
// green light on the base.
constexpr Shape link[] = {
    boxOf(13, 8, 1, 7, colour::yellow),  boxOf(14, 8, 1, 7, colour::amber),
    boxOf(11, 14, 2, 1, colour::yellow), boxOf(11, 15, 4, 1, colour::amber),
    dot(8, 14, colour::green),           dot(9, 14, colour::darkGreen),
};

void paint(PixelPicture& picture, std::span<const Shape> shapes) {
    const double unit = static_cast<double>(trayPictureDesignSide) / picture.side;
    for (int y = 0; y < picture.side; ++y)
        for (int x = 0; x < picture.side; ++x) {
            const double px = (x + 0.5) * unit;
            const double py = (y + 0.5) * unit;
            for (const Shape& shape : shapes)
                if (shape.covers(px, py))
                    picture.pixels[static_cast<std::size_t>(y * picture.side + x)] = shape.colour;
        }
}

} // namespace

PixelPicture renderTrayPicture(TrayPicture which, int side) {
    PixelPicture picture;
    if (side <= 0)
        return picture;
    picture.side = side;
    picture.pixels.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    paint(picture, gateway);
    paint(picture, which == TrayPicture::online ? std::span<const Shape>(link)
                                                : std::span<const Shape>(noEntry));
    return picture;
}

} // namespace quillet
