#pragma once

#include "tray/NotifyIconService.h"

#include <chrono>
#include <list>

namespace quillet {

// The notification area through Qt's QSystemTrayIcon, for desktops without an X11 system tray:
// StatusNotifierItem hosts on X11 and on Wayland. The host draws the icon's menu itself, from the
// menu it is given. It reports less than the X11 tray: a left click (an activation) as a press,
// two quick ones as a left double click, and a right press only from a host that asks the program
// for its menu; no releases and no right double click.
class SystemTrayIconService final : public NotifyIconService {
public:
    // How long an add waits for a host that is not there yet, as the X11 tray does.
    static constexpr std::chrono::milliseconds defaultPatience{5000};

    explicit SystemTrayIconService(std::chrono::milliseconds patience = defaultPatience);
    ~SystemTrayIconService() override;

    bool add(const TNotifyIconData& data) override;
    bool modify(const TNotifyIconData& data) override;
    bool remove(const TNotifyIconData& data) override;
    bool setMenu(const TNotifyIconData& data, QMenu* menu) override;

private:
    struct Icon;
    Icon* find(const TNotifyIconData& data);

    std::chrono::milliseconds patience_;
    std::list<Icon> icons_;
};

} // namespace quillet
