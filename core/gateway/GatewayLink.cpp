#include "core/gateway/GatewayLink.h"

namespace quillet {

namespace {
// The gateway program's requests.
constexpr const char* statusRequest = "!S";
constexpr const char* dialRequest = "!D";
constexpr const char* hangUpRequest = "!H";
} // namespace

void GatewayLink::Status(TextSender& via) const {
    via.SendText(statusRequest, host_);
}

// The state changes before the send, so a send that fails still shows "Working".
void GatewayLink::Dial(TextSender& via) {
    state_ = gateway_state::dialAsked;
    via.SendText(dialRequest, host_);
}

void GatewayLink::HangUp(TextSender& via) {
    state_ = gateway_state::hangUpAsked;
    via.SendText(hangUpRequest, host_);
}

void GatewayLink::ApplyStateReply(const std::string& sender, char digit) {
    if (sender != host_)
        return;
    state_ = static_cast<std::uint8_t>(digit - '0');
    icon_.SetIconIndex(state_ == gateway_state::online ? GatewayIcon::onlinePicture
                                                       : GatewayIcon::offlinePicture);
}

} // namespace quillet
