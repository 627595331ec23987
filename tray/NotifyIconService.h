#pragma once

#include "tray/NotifyIconData.h"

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
};

} // namespace quillet
