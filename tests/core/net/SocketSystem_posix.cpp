/*
 * Implements the tests' socket helpers with POSIX calls. Each helper opens its own sockets and
 * closes them before returning, so no state passes from one call to the next.
 */
#include "tests/core/net/SocketSystem.h"

#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillet::testing {

std::int32_t freeUdpPort() {
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 from the zeroed struct, so bind lets the system pick a free one and
    // getsockname reads it back. Closing the probe then leaves the port for the caller to bind.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

bool anotherProgramCanShare(std::int32_t port) {
    const int other = ::socket(AF_INET, SOCK_DGRAM, 0);
    int on = 1;
    ::setsockopt(other, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool bound = ::bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(other);
    return bound;
}

std::size_t datagramsADefaultSocketHolds(std::size_t count, std::size_t size) {
    const int unread = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(unread, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(unread, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string payload(size, 'x');
    for (std::size_t i = 0; i < count; ++i)
        ::sendto(sender, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr*>(&address),
                 sizeof address);
    std::size_t held = 0;
    char buffer[256];
    // MSG_DONTWAIT makes recv fail instead of blocking once the queue is empty, which ends the
    // count. Nothing is read before all sends are done, so the count shows what the buffer kept. A
    // datagram longer than the 256-byte buffer is cut but still counts as one.
    while (::recv(unread, buffer, sizeof buffer, MSG_DONTWAIT) >= 0)
        ++held;
    ::close(sender);
    ::close(unread);
    return held;
}

std::string invalidArgumentText() {
    // 22 is EINVAL, followed by the system's description of it.
    return "Socket Error # 22\r\nInvalid argument";
}

std::string unknownHostText() {
    return "Socket Error # 2\r\nName or service not known";
}

} // namespace quillet::testing
