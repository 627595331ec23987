#pragma once

#include "tray/ClickSequencer.h"

#include <QIcon>
#include <QWidget>

#include <cstdint>

namespace quillet {

class XEmbedTrayWatch;

// The small window that an X11 system tray takes in as one icon: it paints the picture on the
// tray's own background, shows the tooltip, and hands the buttons to the icon's sequencer, which
// outlives the window when the tray restarts.
class XEmbedIcon final : public QWidget {
public:
    XEmbedIcon(XEmbedTrayWatch& watch, ClickSequencer& clicks);

    void setPicture(const QIcon& picture);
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
    ClickSequencer& clicks_;
    QIcon picture_;
    bool parentBackground_ = false;
};

} // namespace quillet
