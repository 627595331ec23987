/*
 * Tries the readings of a host text that need no lookup first, the loopback name and then a dotted
 * quad, and asks the system's resolver only when neither fits.
 */
#include "core/net/HostResolver.h"

#include "core/net/SocketCalls.h"

#include <algorithm>
#include <string_view>

namespace quillet {

namespace {

bool isLocalhost(const std::string& host) {
    static constexpr std::string_view name = "localhost";
    return host.size() == name.size() &&
           std::equal(host.begin(), host.end(), name.begin(), [](char a, char b) {
               // Folds ASCII letters only, so the result does not depend on the locale.
               return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
           });
}

constexpr std::uint32_t loopback = 0x7F000001;

} // namespace

Ipv4Address resolveHost(const std::string& host) {
    if (isLocalhost(host))
        return Ipv4Address{loopback};
    if (auto dotted = Ipv4Address::parseDotted(host))
        return *dotted;
    return socket_calls::lookUp(host.empty() ? socket_calls::localHostName() : host);
}

} // namespace quillet
