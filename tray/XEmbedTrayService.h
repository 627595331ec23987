#pragma once

#include "tray/NotifyIconService.h"
#include "tray/XEmbedTrayWatch.h"

#include <chrono>
#include <list>
#include <memory>

namespace quillet {

class XEmbedIcon;

// The notification area of an X11 desktop whose tray follows the freedesktop System Tray
// Protocol. Each icon is a small window of ours that the tray takes in. When the tray goes, the
// windows go with it; when a tray comes back, every icon is offered to it again.
class XEmbedTrayService final : public NotifyIconService {
public:
    // How long an add waits for a tray that is not there yet: panels often start after the
    // programs they start.
    static constexpr std::chrono::milliseconds defaultPatience{5000};

    explicit XEmbedTrayService(std::chrono::milliseconds patience = defaultPatience);
    ~XEmbedTrayService() override;

    bool add(const TNotifyIconData& data) override;
    bool modify(const TNotifyIconData& data) override;
    bool remove(const TNotifyIconData& data) override;

private:
    struct Icon;

    Icon* find(const TNotifyIconData& data);
    void dock(Icon& icon);
    void askTime(Icon& icon);
    void trayChanged();
    void reparented(std::uint32_t window, std::uint32_t parent);

    std::chrono::milliseconds patience_;
    XEmbedTrayWatch watch_;
    std::list<Icon> icons_;
};

} // namespace quillet
