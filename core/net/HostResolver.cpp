#include "core/net/HostResolver.h"

#include "core/net/NetError.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

namespace quillet {

namespace {

bool isLocalhost(const std::string& host) {
    static constexpr std::string_view name = "localhost";
    return host.size() == name.size() &&
           std::equal(host.begin(), host.end(), name.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
           });
}

std::string thisComputersName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        throw NetError::fromErrno(errno);
    return name;
}

Ipv4Address lookUp(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int status = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (status == EAI_SYSTEM)
        throw NetError::fromErrno(errno);
    if (status != 0)
        // The resolver's own codes are negative; the user sees their magnitude and description.
        throw NetError::socketError(status < 0 ? -status : status, ::gai_strerror(status));
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(found, &::freeaddrinfo);
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    return Ipv4Address{ntohl(address->sin_addr.s_addr)};
}

} // namespace

Ipv4Address resolveHost(const std::string& host) {
    if (isLocalhost(host))
        return Ipv4Address{INADDR_LOOPBACK};
    if (auto dotted = Ipv4Address::parseDotted(host))
        return *dotted;
    return lookUp(host.empty() ? thisComputersName() : host);
}

} // namespace quillet
