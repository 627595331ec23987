#include "tray/Pictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace quillet {

namespace {

const QColor outline(0x20, 0x20, 0x20);
const QColor sea(0x28, 0x64, 0xd8);
const QColor seaLight(0x6c, 0xa8, 0xf4);
const QColor land(0x2c, 0xa0, 0x3c);
const QColor casing(0xd4, 0xd0, 0xc8);
const QColor casingDark(0x80, 0x7c, 0x74);
const QColor screenDark(0x18, 0x38, 0x70);
const QColor screenLight(0x48, 0x88, 0xc8);

QImage blank() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void dot(QImage& image, int x, int y, const QColor& colour) {
    image.setPixelColor(x, y, colour);
}

void box(QImage& image, int x, int y, int w, int h, const QColor& colour) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            dot(image, i, j, colour);
}

// A globe at the upper right and a computer in front of it, lower left.
QImage gateway() {
    QImage image = blank();
    // Globe: a disc of 9 pixels, centred on (10.5, 4.5).
    for (int y = 0; y < 9; ++y)
        for (int x = 6; x < 15; ++x) {
            const double dx = x + 0.5 - 10.5;
            const double dy = y + 0.5 - 4.5;
            const double d = dx * dx + dy * dy;
            if (d <= 4.6 * 4.6)
                dot(image, x, y, d >= 3.7 * 3.7 ? outline : sea);
        }
    const int continents[][2] = {{9, 1},  {10, 1}, {8, 2},  {9, 2},  {12, 2}, {8, 3},
                                 {12, 3}, {13, 3}, {12, 4}, {13, 4}, {9, 5},  {10, 5},
                                 {12, 5}, {10, 6}, {11, 6}, {11, 7}};
    for (const auto& p : continents)
        dot(image, p[0], p[1], land);
    dot(image, 8, 1, seaLight);
    dot(image, 7, 3, seaLight);

    // Monitor, drawn over the globe's lower left.
    box(image, 1, 5, 11, 8, outline);
    box(image, 2, 6, 9, 6, casing);
    box(image, 3, 7, 7, 4, screenDark);
    box(image, 4, 8, 2, 1, screenLight);
    dot(image, 4, 9, screenLight);
    box(image, 2, 11, 9, 1, casingDark);
    // Stand and base.
    box(image, 5, 13, 3, 1, outline);
    box(image, 2, 14, 9, 2, outline);
    box(image, 3, 14, 7, 1, casing);
    return image;
}

} // namespace

QPixmap offlinePicture() {
    QImage image = gateway();
    // A red disc with a white cross over the computer's lower left corner.
    const QColor red(0xe0, 0x18, 0x18);
    const QColor darkRed(0x90, 0x08, 0x08);
    const char* const mark[] = {
        "..ooo..", //
        ".orrro.", //
        "orwrwro", //
        "orrwrro", //
        "orwrwro", //
        ".orrro.", //
        "..ooo..", //
    };
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const char c = mark[y][x];
            if (c == '.')
                continue;
            dot(image, x, 9 + y, c == 'w' ? QColor(Qt::white) : c == 'o' ? darkRed : red);
        }
    return QPixmap::fromImage(image);
}

QPixmap onlinePicture() {
    QImage image = gateway();
    // The link: down from the globe's lower right, along the right of the computer, to its base.
    const QColor yellow(0xff, 0xd8, 0x10);
    const QColor amber(0xb0, 0x80, 0x00);
    for (int y = 8; y <= 14; ++y) {
        dot(image, 13, y, yellow);
        dot(image, 14, y, amber);
    }
    box(image, 11, 14, 2, 1, yellow);
    box(image, 11, 15, 4, 1, amber);
    // The green light on the base.
    dot(image, 8, 14, QColor(0x20, 0xf0, 0x30));
    dot(image, 9, 14, QColor(0x10, 0x90, 0x20));
    return QPixmap::fromImage(image);
}

QIcon applicationIcon() {
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64}) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(side / 32.0, side / 32.0);
        // A speech bubble ...
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(2, 3, 28, 20), 6, 6);
        QPainterPath tail;
        tail.moveTo(8, 21);
        tail.lineTo(6, 29);
        tail.lineTo(15, 21);
        tail.closeSubpath();
        painter.setPen(QPen(QColor(0x18, 0x48, 0x98), 2));
        painter.setBrush(QColor(0xf4, 0xf8, 0xff));
        painter.drawPath(bubble.united(tail));
        // ... with a quill writing in it.
        QPainterPath feather;
        feather.moveTo(10, 18);
        feather.cubicTo(13, 10, 20, 6, 27, 5);
        feather.cubicTo(25, 11, 18, 16, 10, 18);
        painter.setPen(QPen(QColor(0x70, 0x40, 0x10), 1.2));
        painter.setBrush(QColor(0xf0, 0xb0, 0x30));
        painter.drawPath(feather);
        painter.drawLine(QPointF(8, 20), QPointF(18, 12));
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace quillet
