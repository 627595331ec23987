#pragma once

#include "tray/NotifyIconData.h"

class QMenu;

namespace quillet {

// The desktop's notification area, seen as the service that holds icons. Each call answers
// whether it succeeded. Once an icon is added, every mouse action on it is posted to the record's
// window as message uCallbackMessage with the record's uID as WParam and the mouse message
// (WM_LBUTTONDOWN ... WM_RBUTTONDBLCLK) as LParam.
class NotifyIconService {
public:
    virtual ~NotifyIconService() = default;

    virtual bool add(const TNotifyIconData& data) = 0;
    virtual bool modify(const TNotifyIconData& data) = 0;
    virtual bool remove(const TNotifyIconData& data) = 0;

    // Desktops that draw an icon's menu themselves (StatusNotifierItem hosts) take the menu to
    // draw from the program, and open it on a right click without a word to the program. Answers
    // whether the desktop takes the icon's menu that way; where it does not, the program opens
    // its own menus.
    virtual bool setMenu(const TNotifyIconData& data, QMenu* menu) {
        (void)data;
        (void)menu;
        return false;
    }
};

} // namespace quillet
