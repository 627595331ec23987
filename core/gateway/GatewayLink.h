#pragma once

#include "core/messaging/MessageWindow.h"

#include <cstdint>
#include <string>

namespace quillet {

// Shows the gateway's state in the tray: picture 0 offline, picture 1 online.
class GatewayIcon {
public:
    virtual ~GatewayIcon() = default;
    virtual void SetIconIndex(int index) = 0;
};

// The gateway's address and the link state this copy believes it to be in.
class GatewayLink final : public StateReplySink {
public:
    explicit GatewayLink(GatewayIcon& icon) : icon_(icon) {}

    std::string GatewayHost;       // as the user typed it; replies must come from exactly this
    std::uint8_t GatewayState = 0; // 0 offline, 1 online, 2 hang-up asked, 3 dial asked, ...

    // Counts only when `sender` equals GatewayHost byte for byte.
    void ApplyStateReply(const std::string& sender, char digit) override;

private:
    GatewayIcon& icon_;
};

} // namespace quillet
