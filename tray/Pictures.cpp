#include "tray/Pictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quillet {

QPixmap trayPixmap(TrayPicture picture, qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const int side = qRound(trayPictureDesignSide * ratio);
    const PixelPicture pixels = renderTrayPicture(picture, side);
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        std::copy_n(pixels.pixels.begin() + static_cast<std::ptrdiff_t>(y) * side, side,
                    reinterpret_cast<QRgb*>(image.scanLine(y)));
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(static_cast<qreal>(side) / trayPictureDesignSide);
    return pixmap;
}

QImage applicationIconImage(int side) {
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
    return image;
}

QIcon applicationIcon() {
    QIcon icon;
    for (const int side : kApplicationIconSizes)
        icon.addPixmap(QPixmap::fromImage(applicationIconImage(side)));
    return icon;
}

} // namespace quillet
