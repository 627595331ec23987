#pragma once

#include "core/messaging/MessageWindow.h"

#include <cstdint>
#include <string>

namespace quillet {

// The link states this copy can believe the gateway to be in. A reply may carry any digit, so
// the link state holds 0 to 9; the numbers beyond these four are states the gateway reports that
// this program has no name for.
namespace gateway_state {
inline constexpr std::uint8_t offline = 0;
inline constexpr std::uint8_t online = 1;
inline constexpr std::uint8_t hangUpAsked = 2;
inline constexpr std::uint8_t dialAsked = 3;
} // namespace gateway_state

// Shows the gateway's state in the tray, as a picture of the image list.
class GatewayIcon {
public:
    static constexpr int offlinePicture = 0;
    static constexpr int onlinePicture = 1;

    virtual ~GatewayIcon() = default;
    virtual void SetIconIndex(int index) = 0;
};

// The gateway's address and the link state this copy believes it to be in.
class GatewayLink final : public StateReplySink {
public:
    explicit GatewayLink(GatewayIcon& icon) : icon_(icon) {}

    std::string GatewayHost; // as the user typed it; replies must come from exactly this
    std::uint8_t GatewayState = gateway_state::offline; // a gateway_state, or 4 to 9

    // Counts only when `sender` equals GatewayHost byte for byte.
    void ApplyStateReply(const std::string& sender, char digit) override;

private:
    GatewayIcon& icon_;
};

} // namespace quillet
