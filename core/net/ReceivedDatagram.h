#pragma once

#include "core/net/Ipv4Address.h"

#include <cstdint>
#include <string>

namespace quillet {

struct ReceivedDatagram {
    std::string payload;    // what the listener's buffer took of it
    bool truncated = false; // the datagram was longer than the buffer
    Ipv4Address sender;
    std::uint16_t senderPort = 0; // recorded, never used to answer
};

} // namespace quillet
