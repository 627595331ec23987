#pragma once

#include "core/net/Ipv4Address.h"
#include "core/net/NetError.h"
#include "core/net/SocketHandle.h"

#include <cstdint>
#include <string>
#include <string_view>

// The few socket calls that differ between the systems, each system in a file of its own
// (SocketCalls_posix.cpp, SocketCalls_win32.cpp). Every failure is a NetError with the user's
// text; "Socket Error # <number>" carries errno on Linux and Winsock's number on Windows.
namespace quillet::socket_calls {

// The refusal of the last socket call that failed on this thread.
NetError lastError();
// The socket layer's refusal of an invalid argument.
NetError invalidArgument();

// An IPv4 datagram socket with broadcast allowed; "Cannot allocate socket." on failure.
SocketHandle openBroadcastUdpSocket();
// Asks the system to hold up to `bytes` of datagrams that wait to be read; the system may give
// less (Linux caps it at net.core.rmem_max) and a refusal changes nothing, so it never fails.
void requestReceiveBuffer(const SocketHandle& socket, int bytes);
// Binds to all local addresses at `port` for this socket alone: nobody else may share the port.
// "Could not bind socket. Address and port are already in use." when it is taken.
void bindExclusively(const SocketHandle& socket, std::uint16_t port);
// One datagram carrying exactly `payload`; "Package Size Too Big." for one the system refuses
// as too long, "Not all bytes sent." for one it cut.
void sendDatagram(const SocketHandle& socket, std::string_view payload, Ipv4Address to,
                  std::uint16_t port);

// This computer's own name.
std::string localHostName();
// The first IPv4 address the system's resolver gives for `name`.
Ipv4Address lookUp(const std::string& name);

} // namespace quillet::socket_calls
