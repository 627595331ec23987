/*
 * Carries out the socket calls through the POSIX API and reports failures as NetError, mostly with
 * errno's number and text, otherwise with a fixed text or the resolver's own code. Addresses and
 * ports are in host byte order for callers and are swapped to or from network order next to the
 * system call.
 */
#include "core/net/SocketCalls.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillet {

void SocketTraits::close(Native socket) {
    ::close(static_cast<int>(socket));
}

namespace socket_calls {
namespace {

NetError fromErrno(int number) {
    return NetError::socketError(number, std::strerror(number));
}

int fd(const SocketHandle& socket) {
    return static_cast<int>(socket.get());
}

} // namespace

// Must come right after the failed call, before anything else can overwrite errno.
NetError lastError() {
    return fromErrno(errno);
}

NetError invalidArgument() {
    return fromErrno(EINVAL);
}

SocketHandle openBroadcastUdpSocket() {
    SocketHandle socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
    if (!socket.valid())
        throw NetError(net_text::cannotAllocate);
    // Without this option a send to a broadcast address is refused with EACCES.
    int on = 1;
    if (::setsockopt(fd(socket), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        throw lastError();
    return socket;
}

void requestReceiveBuffer(const SocketHandle& socket, int bytes) {
    ::setsockopt(fd(socket), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

void bindExclusively(const SocketHandle& socket, std::uint16_t port) {
    // Without SO_REUSEADDR or SO_REUSEPORT nobody can bind the port beside us.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the system choose a free port.
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EADDRINUSE)
            throw NetError(net_text::portInUse);
        throw lastError();
    }
}

void sendDatagram(const SocketHandle& socket, std::string_view payload, Ipv4Address to,
                  std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(to.value);
    const ssize_t sent = ::sendto(fd(socket), payload.data(), payload.size(), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (sent < 0) {
        // A UDP payload over IPv4 ends at 65507 bytes: 65535 less 20 for the IP header and 8 for
        // the UDP header.
        if (errno == EMSGSIZE)
            throw NetError(net_text::packageTooBig);
        throw lastError();
    }
    if (static_cast<std::size_t>(sent) != payload.size())
        throw NetError(net_text::notAllBytesSent);
}

std::string localHostName() {
    char name[HOST_NAME_MAX + 1] = {};
    // The last byte is never offered, so the name stays terminated even if it is cut.
    if (::gethostname(name, sizeof name - 1) != 0)
        throw lastError();
    return name;
}

Ipv4Address lookUp(const std::string& name) {
    addrinfo hints{};
    // With IPv4 alone asked for, ai_addr can be read as a sockaddr_in below.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int status = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    // This code means that the reason is in errno, not in the status.
    if (status == EAI_SYSTEM)
        throw lastError();
    if (status != 0)
        // The resolver's own codes are negative; the user sees their magnitude and description.
        throw NetError::socketError(status < 0 ? -status : status, ::gai_strerror(status));
    // Success brings at least one entry, so found is not null here.
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(found, &::freeaddrinfo);
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    return Ipv4Address{ntohl(address->sin_addr.s_addr)};
}

} // namespace socket_calls
} // namespace quillet
