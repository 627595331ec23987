#pragma once

#include "tray/NotifyIconService.h"
#include "tray/XEmbedTrayWatch.h"

#include <chrono>
#include <list>
#include <memory>

namespace quillet {

class TXEmbedIcon;

// The notification area of an X11 desktop whose tray follows the freedesktop System Tray
// Protocol. Each icon is a small window of ours that the tray takes in. When the tray goes, the
// windows go with it; when a tray comes back, every icon is offered to it again.
class TXEmbedTrayService final : public TNotifyIconService {
public:
    // How long an add waits for a tray that is not there yet: panels often start after the
    // programs they start.
    static constexpr std::chrono::milliseconds defaultPatience{5000};

    explicit TXEmbedTrayService(std::chrono::milliseconds patience = defaultPatience);
    ~TXEmbedTrayService() override;

    bool Add(const TNotifyIconData& data) override;
    bool Modify(const TNotifyIconData& data) override;
    bool Delete(const TNotifyIconData& data) override;

private:
    struct Icon;

    Icon* find(const TNotifyIconData& data);
    void dock(Icon& icon);
    void trayChanged();
    void reparented(std::uint32_t window, std::uint32_t parent);

    std::chrono::milliseconds patience_;
    TXEmbedTrayWatch watch_;
    std::list<Icon> icons_;
};

} // namespace quillet
