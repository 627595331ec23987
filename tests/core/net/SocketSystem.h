#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the tests need of the system's own sockets, one file per system (SocketSystem_posix.cpp,
// SocketSystem_win32.cpp).
namespace quillet::testing {

// A UDP port nobody holds right now on loopback.
std::int32_t freeUdpPort();

// Whether another program's socket, asking to share addresses (SO_REUSEADDR), can bind all local
// addresses at `port`; the socket is closed again at once.
bool anotherProgramCanShare(std::int32_t port);

// How many of `count` datagrams of `size` bytes, sent at once on loopback, a socket with the
// system's default receive buffer holds while nobody reads it.
std::size_t datagramsADefaultSocketHolds(std::size_t count, std::size_t size);

// The user's texts for the refusals the tests provoke: an invalid argument, a host the resolver
// refuses ("no such host").
std::string invalidArgumentText();
std::string unknownHostText();

} // namespace quillet::testing
