#pragma once

#include "tray/NotifyIconService.h"

#include <memory>

namespace quillet {

// The notification area of the desktop the program runs on: the X11 system tray where the
// platform is X11 and such a tray is there (or no other kind is), Qt's QSystemTrayIcon elsewhere.
std::unique_ptr<NotifyIconService> makeDesktopNotifyIconService();

} // namespace quillet
