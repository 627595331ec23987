#pragma once

#include "core/net/Ipv4Address.h"

#include <optional>
#include <vector>

namespace quillet {

// One IPv4 address of this computer's network interfaces, with the broadcast address of its
// subnet where it has one.
struct InterfaceAddress {
    Ipv4Address address;
    std::optional<Ipv4Address> broadcast;
};

// The IPv4 addresses of this computer's interfaces that are up, as the system reports them now
// (LocalInterfaces_posix.cpp: getifaddrs; LocalInterfaces_win32.cpp: GetAdaptersAddresses). An
// empty list when the system cannot say.
std::vector<InterfaceAddress> localInterfaceAddresses();

} // namespace quillet
