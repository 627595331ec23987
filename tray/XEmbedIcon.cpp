#include "tray/XEmbedIcon.h"

#include "core/presentation/TrayPictures.h"
#include "tray/XEmbedTrayWatch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace quillet {

namespace {

// Trays size their slots from the window's size hints; smaller than this looks lost in a panel.
constexpr int minimumSide = 22;

std::optional<ClickSequencer::Button> buttonOf(const QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        return ClickSequencer::Button::Left;
    if (event->button() == Qt::RightButton)
        return ClickSequencer::Button::Right;
    return std::nullopt;
}

} // namespace

XEmbedIcon::XEmbedIcon(XEmbedTrayWatch& watch, ClickSequencer& clicks)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint),
      watch_(watch), clicks_(clicks) {
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_QuitOnClose, false);
    setMinimumSize(minimumSide, minimumSide);
    resize(minimumSide, minimumSide);
    winId();
}

void XEmbedIcon::setPicture(const QIcon& picture) {
    picture_ = picture;
    update();
}

void XEmbedIcon::setTip(const QString& tip) {
    setToolTip(tip);
}

void XEmbedIcon::docked(std::uint32_t trayWindow) {
    parentBackground_ = watch_.useParentBackground(static_cast<std::uint32_t>(winId()), trayWindow);
    show();
    // The tray may have mapped the window before Qt knew it was shown, and Qt paints only after
    // an expose that it has seen.
    watch_.requestExpose(static_cast<std::uint32_t>(winId()));
}

void XEmbedIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (parentBackground_) {
        // Our window is not transparent: let the server draw the tray's background into it, take
        // that back, and draw the picture over it.
        watch_.clearToBackground(static_cast<std::uint32_t>(winId()));
        if (QScreen* shown = screen())
            painter.drawPixmap(0, 0, shown->grabWindow(winId(), 0, 0, width(), height()));
    } else {
        painter.fillRect(rect(), palette().window());
    }
    if (picture_.isNull())
        return;
    // The picture's design size, drawn for this screen's pixel ratio.
    const QPixmap picture =
        picture_.pixmap(QSize(trayPictureDesignSide, trayPictureDesignSide), devicePixelRatioF());
    // Small pictures stay sharp: whole multiples only, centred in the slot.
    const QSize natural = picture.size() / picture.devicePixelRatio();
    const int factor = std::max(1, std::min(width() / std::max(1, natural.width()),
                                            height() / std::max(1, natural.height())));
    const QSize drawn = natural * factor;
    const QRect target(QPoint((width() - drawn.width()) / 2, (height() - drawn.height()) / 2),
                       drawn);
    painter.drawPixmap(target, picture);
}

void XEmbedIcon::mousePressEvent(QMouseEvent* event) {
    if (const auto button = buttonOf(event))
        clicks_.press(*button, event->timestamp());
}

void XEmbedIcon::mouseReleaseEvent(QMouseEvent* event) {
    if (const auto button = buttonOf(event))
        clicks_.release(*button, event->timestamp());
}

void XEmbedIcon::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt gives the second press of its own double click only as this event. It is a press like
    // any other here: the sequencer judges doubles by its own interval.
    mousePressEvent(event);
}

} // namespace quillet
