#pragma once

#include "tray/ClickSequencer.h"

#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace quillet {

class TXEmbedTrayWatch;

// The small window that an X11 system tray takes in as one icon: it paints the picture on the
// tray's own background, shows the tooltip, and reports the buttons as mouse messages.
class TXEmbedIcon final : public QWidget {
public:
    using Report = std::function<void(std::intptr_t mouseMessage)>;

    TXEmbedIcon(TXEmbedTrayWatch& watch, Report report);

    void SetPicture(const QPixmap& picture);
    void SetTip(const QString& tip);
    // The tray has taken the window in: it may show itself now.
    void Docked(std::uint32_t trayWindow);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TXEmbedTrayWatch& watch_;
    TClickSequencer clicks_;
    QPixmap picture_;
    bool parentBackground_ = false;
};

} // namespace quillet
