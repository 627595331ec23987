#pragma once

#include <cstdint>

namespace quillet {

// The configured port is a signed 32-bit setting taken without a range check. A value that does
// not fit a UDP port is refused as the socket layer refuses an invalid argument, rather than being
// cut silently to some other port.
std::uint16_t checkedPortNumber(std::int32_t port);

} // namespace quillet
