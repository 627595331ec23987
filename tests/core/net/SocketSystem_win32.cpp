/*
 * Implements the tests' socket helpers with Winsock. Each helper that opens sockets first creates
 * a Winsock guard, then closes its sockets before the guard goes out of scope. The expected error
 * texts are built from Winsock's error numbers and the system's own messages.
 */
#include "tests/core/net/SocketSystem.h"

#include "core/shell/WindowsText.h"

#include <string>

#include <winsock2.h>

namespace quillet::testing {
namespace {

// Winsock for the test's own sockets, apart from the program's.
struct Winsock {
    // Winsock counts startups, and each successful one needs its own cleanup, so this guard can
    // nest with other users in the same process. It must be declared before the first socket call
    // of a function, so that its destructor runs after the sockets are closed.
    Winsock() {
        WSADATA data{};
        ::WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~Winsock() { ::WSACleanup(); }
};

// Takes port and host in host byte order and converts them. Port 0 makes bind choose a free port,
// which callers read back with getsockname.
sockaddr_in anyAddress(std::uint16_t port, std::uint32_t host) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(host);
    return address;
}

// Winsock's number with its own description, as the user sees it.
std::string winsockText(int number) {
    return "Socket Error # " + std::to_string(number) + "\r\n" +
           windows_text::systemMessage(static_cast<unsigned long>(number));
}

} // namespace

std::int32_t freeUdpPort() {
    const Winsock winsock;
    const SOCKET probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    auto address = anyAddress(0, INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::closesocket(probe);
    return ntohs(address.sin_port);
}

bool anotherProgramCanShare(std::int32_t port) {
    const Winsock winsock;
    const SOCKET other = ::socket(AF_INET, SOCK_DGRAM, 0);
    BOOL on = TRUE;
    ::setsockopt(other, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
    const auto address = anyAddress(static_cast<std::uint16_t>(port), INADDR_ANY);
    // The result is stored before the socket is closed, so the port is released whether or not the
    // bind succeeded.
    const bool bound =
        ::bind(other, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::closesocket(other);
    return bound;
}

std::size_t datagramsADefaultSocketHolds(std::size_t count, std::size_t size) {
    const Winsock winsock;
    const SOCKET unread = ::socket(AF_INET, SOCK_DGRAM, 0);
    const SOCKET sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    auto address = anyAddress(0, INADDR_LOOPBACK);
    ::bind(unread, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    ::getsockname(unread, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string payload(size, 'x');
    for (std::size_t i = 0; i < count; ++i)
        ::sendto(sender, payload.data(), static_cast<int>(payload.size()), 0,
                 reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Switching the socket to non-blocking makes recv fail once the queue is empty, rather than
    // wait for ever.
    u_long nonBlocking = 1;
    ::ioctlsocket(unread, FIONBIO, &nonBlocking);
    std::size_t held = 0;
    char buffer[256];
    // `size` must not exceed these 256 bytes: Winsock's recv fails on a longer datagram, which
    // would end the count early.
    while (::recv(unread, buffer, sizeof buffer, 0) >= 0)
        ++held;
    ::closesocket(sender);
    ::closesocket(unread);
    return held;
}

std::string invalidArgumentText() {
    return winsockText(WSAEINVAL);
}

std::string unknownHostText() {
    return winsockText(WSAHOST_NOT_FOUND);
}

} // namespace quillet::testing
