/*
 * Carries out the socket calls through Winsock and reports failures as NetError, either with the
 * system's message for Winsock's number or with a fixed text. Opening a socket, asking for the
 * local name and looking up a host each start Winsock first; the calls that take a socket rely on
 * its opening having done so. Addresses and ports are in host byte order for callers and are
 * swapped next to the system call.
 */
#include "core/net/SocketCalls.h"

#include "core/net/WinsockSession.h"
#include "core/shell/WindowsText.h"

#include <memory>

#include <winsock2.h>
#include <ws2tcpip.h>

namespace quillet {

void SocketTraits::close(Native socket) {
    ::closesocket(static_cast<SOCKET>(socket));
}

namespace socket_calls {
namespace {

NetError fromWinsock(int number) {
    return NetError::socketError(number, windows_text::systemMessage(static_cast<DWORD>(number)));
}

SOCKET native(const SocketHandle& socket) {
    return static_cast<SOCKET>(socket.get());
}

} // namespace

NetError lastError() {
    return fromWinsock(::WSAGetLastError());
}

NetError invalidArgument() {
    return fromWinsock(WSAEINVAL);
}

SocketHandle openBroadcastUdpSocket() {
    WinsockSession::ensureStarted();
    // Not inherited by programs this one starts (the help file's browser, say).
    SocketHandle socket(static_cast<SocketHandle::Native>(
        ::WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT)));
    if (!socket.valid())
        throw NetError(net_text::cannotAllocate);
    // Without this option a send to a broadcast address is refused with WSAEACCES.
    BOOL on = TRUE;
    if (::setsockopt(native(socket), SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on),
                     sizeof on) != 0)
        throw lastError();
    return socket;
}

void requestReceiveBuffer(const SocketHandle& socket, int bytes) {
    ::setsockopt(native(socket), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bytes),
                 sizeof bytes);
}

void bindExclusively(const SocketHandle& socket, std::uint16_t port) {
    // Windows lets a second socket take over a bound port unless the first one forbids it.
    BOOL on = TRUE;
    // Has to be set before bind, which is when Windows applies it.
    if (::setsockopt(native(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                     reinterpret_cast<const char*>(&on), sizeof on) != 0)
        throw lastError();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(native(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Kept in a variable because the number is first compared and then reported; a call in
        // between could replace it.
        const int error = ::WSAGetLastError();
        if (error == WSAEADDRINUSE)
            throw NetError(net_text::portInUse);
        throw fromWinsock(error);
    }
}

void sendDatagram(const SocketHandle& socket, std::string_view payload, Ipv4Address to,
                  std::uint16_t port) {
    // sendto takes the length as an int, so a larger size would not survive the cast. Sizes up to
    // INT_MAX that are still too long for a datagram pass here and come back as WSAEMSGSIZE.
    if (payload.size() > static_cast<std::size_t>(INT_MAX))
        throw NetError(net_text::packageTooBig);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(to.value);
    const int sent = ::sendto(native(socket), payload.data(), static_cast<int>(payload.size()), 0,
                              reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // SOCKET_ERROR is -1 and has to be dealt with before the cast to an unsigned size below.
    if (sent == SOCKET_ERROR) {
        const int error = ::WSAGetLastError();
        if (error == WSAEMSGSIZE)
            throw NetError(net_text::packageTooBig);
        throw fromWinsock(error);
    }
    if (static_cast<std::size_t>(sent) != payload.size())
        throw NetError(net_text::notAllBytesSent);
}

std::string localHostName() {
    WinsockSession::ensureStarted();
    char name[256] = {};
    // The array starts zeroed and its last byte is not offered, so the name is always terminated.
    if (::gethostname(name, sizeof name - 1) != 0)
        throw lastError();
    return name;
}

Ipv4Address lookUp(const std::string& name) {
    WinsockSession::ensureStarted();
    addrinfo hints{};
    // With IPv4 alone asked for, ai_addr can be read as a sockaddr_in below.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // Winsock's resolver answers with Winsock's own numbers (11001 for a host it does not know).
    const int status = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    // The resolver returns its error as the status itself, so that is reported rather than the
    // thread's last error.
    if (status != 0)
        throw fromWinsock(status);
    // Frees the list on return, after the address has been copied out of it.
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(found, &::freeaddrinfo);
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    return Ipv4Address{ntohl(address->sin_addr.s_addr)};
}

} // namespace socket_calls
} // namespace quillet
