#pragma once

#include "tray/ClickSequencer.h"

#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace quillet {

class XEmbedTrayWatch;

// The small window that an X11 system tray takes in as one icon: it paints the picture on the
// tray's own background, shows the tooltip, and reports the buttons as mouse messages.
class XEmbedIcon final : public QWidget {
public:
    using Report = std::function<void(std::intptr_t mouseMessage)>;

    XEmbedIcon(XEmbedTrayWatch& watch, Report report);

    void setPicture(const QPixmap& picture);
    void setTip(const QString& tip);
    // The tray has taken the window in: it may show itself now.
    void docked(std::uint32_t trayWindow);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    XEmbedTrayWatch& watch_;
    ClickSequencer clicks_;
    QPixmap picture_;
    bool parentBackground_ = false;
};

} // namespace quillet
