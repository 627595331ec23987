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

// The gateway's address, the link state this copy believes it to be in, and the three requests
// the gateway program takes: its state, dial and hang up.
class GatewayLink final : public StateReplySink {
public:
    explicit GatewayLink(GatewayIcon& icon) : icon_(icon) {}

    // As the user typed it; replies must come from exactly this.
    const std::string& GatewayHost() const { return host_; }
    void SetGatewayHost(std::string host) { host_ = std::move(host); }
    // A gateway_state, or 4 to 9.
    std::uint8_t GatewayState() const { return state_; }

    // Each sends its request to GatewayHost through `via`; Dial and HangUp mark the state asked
    // for until the gateway reports again.
    void Status(TextSender& via) const;
    void Dial(TextSender& via);
    void HangUp(TextSender& via);

    // Counts only when `sender` equals GatewayHost byte for byte.
    void ApplyStateReply(const std::string& sender, char digit) override;

private:
    GatewayIcon& icon_;
    std::string host_;
    std::uint8_t state_ = gateway_state::offline;
};

} // namespace quillet
