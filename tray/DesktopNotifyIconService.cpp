#include "tray/DesktopNotifyIconService.h"

#include "tray/SystemTrayIconService.h"
#include "tray/XEmbedTrayService.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>

namespace quillet {

std::unique_ptr<TNotifyIconService> MakeDesktopNotifyIconService() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // With no tray of either kind yet, the panel is probably still starting: the X11 tray
        // waits a few seconds for one.
        if (TXEmbedTrayWatch::TrayPresent() || !QSystemTrayIcon::isSystemTrayAvailable())
            return std::make_unique<TXEmbedTrayService>();
    }
    return std::make_unique<TSystemTrayIconService>();
}

} // namespace quillet
