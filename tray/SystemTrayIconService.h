#pragma once

#include "tray/NotifyIconService.h"

#include <list>

namespace quillet {

// The notification area through Qt's QSystemTrayIcon, for desktops without an X11 system tray
// (a StatusNotifierItem host, Wayland). It reports less than the X11 tray: a left click as a
// press, a left double click, a right press (the context request); no releases and no right
// double click.
class SystemTrayIconService final : public NotifyIconService {
public:
    SystemTrayIconService();
    ~SystemTrayIconService() override;

    bool add(const TNotifyIconData& data) override;
    bool modify(const TNotifyIconData& data) override;
    bool remove(const TNotifyIconData& data) override;

private:
    struct Icon;
    Icon* find(const TNotifyIconData& data);

    std::list<Icon> icons_;
};

} // namespace quillet
