#include "core/net/LocalInterfaces.h"

#include <winsock2.h>
#include <ws2tcpip.h>
// After Winsock.
#include <iphlpapi.h>

#include <cstdint>
#include <vector>

namespace quillet {

namespace {

// The subnet's broadcast address for an address with this many bits of network prefix; none for
// the point-to-point prefixes /31 and /32.
std::optional<Ipv4Address> broadcastOf(Ipv4Address address, unsigned prefixLength) {
    if (prefixLength > 30)
        return std::nullopt;
    const std::uint32_t hostBits = prefixLength == 0 ? ~0u : ~0u >> prefixLength;
    return Ipv4Address{address.value | hostBits};
}

} // namespace

std::vector<InterfaceAddress> localInterfaceAddresses() {
    constexpr ULONG flags =
        GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    // The size the system asks for can grow between two calls; a few tries are enough.
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    for (int attempt = 0; attempt < 4 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        result = ::GetAdaptersAddresses(
            AF_INET, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (result != NO_ERROR)
        return {};
    std::vector<InterfaceAddress> found;
    for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter;
         adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp)
            continue;
        for (auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
            const sockaddr* address = unicast->Address.lpSockaddr;
            if (!address || address->sa_family != AF_INET)
                continue;
            const Ipv4Address ipv4{
                ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr)};
            found.push_back({ipv4, broadcastOf(ipv4, unicast->OnLinkPrefixLength)});
        }
    }
    return found;
}

} // namespace quillet
