/*
 * Walks the list that getifaddrs allocates and copies out its IPv4 entries in host byte order, so
 * nothing returned points into the freed list.
 */
#include "core/net/LocalInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <memory>

namespace quillet {

namespace {

Ipv4Address ipv4Of(const sockaddr* address) {
    return {ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr)};
}

// An interface without an address is listed with a null pointer.
bool isIpv4(const sockaddr* address) {
    return address && address->sa_family == AF_INET;
}

} // namespace

std::vector<InterfaceAddress> localInterfaceAddresses() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owner(list, &::freeifaddrs);
    std::vector<InterfaceAddress> found;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!isIpv4(entry->ifa_addr) || !(entry->ifa_flags & IFF_UP))
            continue;
        InterfaceAddress address{ipv4Of(entry->ifa_addr), std::nullopt};
        // ifa_broadaddr shares its storage with a point-to-point peer's address; only the flag
        // tells which one it holds.
        if ((entry->ifa_flags & IFF_BROADCAST) && isIpv4(entry->ifa_broadaddr))
            address.broadcast = ipv4Of(entry->ifa_broadaddr);
        found.push_back(address);
    }
    return found;
}

} // namespace quillet
