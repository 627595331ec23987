#pragma once

#include "core/net/Ipv4Address.h"

#include <string>

namespace quillet {

// Turns a host text into the address a datagram goes to:
// "LOCALHOST" in any case is 127.0.0.1 and a dotted quad is taken as it stands, both without a
// lookup; anything else is looked up, the empty text as this computer's own name, and the first
// IPv4 address wins. A failed lookup throws NetError.
Ipv4Address resolveHost(const std::string& host);

} // namespace quillet
