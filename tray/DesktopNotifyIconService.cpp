#include "tray/DesktopNotifyIconService.h"

#include "tray/SystemTrayIconService.h"
#include "tray/XEmbedTrayService.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>

namespace quillet {

std::unique_ptr<NotifyIconService> makeDesktopNotifyIconService() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // With no tray of either kind yet, the panel is probably still starting: the X11 tray
        // waits a few seconds for one.
        if (XEmbedTrayWatch::trayPresent() || !QSystemTrayIcon::isSystemTrayAvailable())
            return std::make_unique<XEmbedTrayService>();
    }
    return std::make_unique<SystemTrayIconService>();
}

} // namespace quillet
