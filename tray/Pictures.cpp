#include "tray/Pictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <algorithm>
#include <functional>
#include <span>
#include <utility>

namespace quillet {

namespace {

// The one place where core's picture becomes Qt's pixels.
QImage trayImage(TrayPicture picture, int side) {
    const PixelPicture pixels = renderTrayPicture(picture, side);
    if (pixels.pixels.empty())
        return {};
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        std::copy_n(pixels.pixels.begin() + static_cast<std::ptrdiff_t>(y) * side, side,
                    reinterpret_cast<QRgb*>(image.scanLine(y)));
    return image;
}

// Draws a picture anew at each size asked for, so that no desktop gets a scaled copy, and only
// when it is asked for: a program starting in the tray draws none of the sizes it never shows.
class DrawnIconEngine final : public QIconEngine {
public:
    using Draw = std::function<QImage(int side)>;

    // `sides` are the sizes the icon offers at the usual density; with `atScreenDensity` it offers
    // each at the screen's pixel ratio as well.
    DrawnIconEngine(Draw draw, std::span<const int> sides, bool atScreenDensity)
        : draw_(std::move(draw)), sides_(sides), atScreenDensity_(atScreenDensity) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const int side = std::min(rect.width(), rect.height());
        const int drawn = qRound(side * std::max(ratio, 1.0));
        const QRect target(rect.x() + (rect.width() - side) / 2,
                           rect.y() + (rect.height() - side) / 2, side, side);
        painter->drawPixmap(target, pixmap(QSize(drawn, drawn), mode, state));
    }

    // In the screen's pixels: QIcon asks for the size times the pixel ratio and sets the ratio.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        QPixmap pixmap = QPixmap::fromImage(draw_(side));
        // A disabled menu item greys its picture as the style does any other.
        if (!pixmap.isNull() && mode != QIcon::Normal &&
            qobject_cast<QApplication*>(QCoreApplication::instance()))
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, nullptr);
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        const qreal ratio = atScreenDensity_ && qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
        QList<QSize> sizes;
        for (const int side : sides_)
            for (const int drawn : {side, qRound(side * ratio)})
                if (!sizes.contains(QSize(drawn, drawn)))
                    sizes.append(QSize(drawn, drawn));
        return sizes;
    }

    QString key() const override { return QStringLiteral("quillet-drawn-picture"); }
    QIconEngine* clone() const override {
        return new DrawnIconEngine(draw_, sides_, atScreenDensity_);
    }

private:
    Draw draw_;
    std::span<const int> sides_;
    bool atScreenDensity_;
};

} // namespace

QIcon trayIcon(TrayPicture picture) {
    return QIcon(new DrawnIconEngine([picture](int side) { return trayImage(picture, side); },
                                     kTrayIconSizes, true));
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
    return QIcon(new DrawnIconEngine(&applicationIconImage, kApplicationIconSizes, false));
}

} // namespace quillet
