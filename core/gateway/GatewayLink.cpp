#include "core/gateway/GatewayLink.h"

namespace quillet {

void GatewayLink::ApplyStateReply(const std::string& sender, char digit) {
    if (sender != GatewayHost)
        return;
    GatewayState = static_cast<std::uint8_t>(digit - '0');
    icon_.SetIconIndex(GatewayState == gateway_state::online ? GatewayIcon::onlinePicture
                                                             : GatewayIcon::offlinePicture);
}

} // namespace quillet
