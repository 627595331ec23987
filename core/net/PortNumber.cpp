/*
 * Narrows a port to 16 bits only after checking its range.
 */
#include "core/net/PortNumber.h"

#include "core/net/SocketCalls.h"

namespace quillet {

std::uint16_t checkedPortNumber(std::int32_t port) {
    if (port < 0 || port > 65535)
        throw socket_calls::invalidArgument();
    return static_cast<std::uint16_t>(port);
}

} // namespace quillet
