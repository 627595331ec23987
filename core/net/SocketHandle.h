#pragma once

#include <cstdint>

#include "core/shell/UniqueHandle.h"

namespace quillet {

struct SocketTraits {
    // Wide enough for both a file descriptor and a SOCKET; Windows' INVALID_SOCKET has the same
    // bits as -1.
    using Native = std::intptr_t;
    static constexpr Native none() { return -1; }
    static bool open(Native socket) { return socket != none(); }
    static void close(Native socket); // one definition per system, beside the socket calls
};

// Owns one socket of the system (a file descriptor on Linux, a SOCKET on Windows).
using SocketHandle = UniqueHandle<SocketTraits>;

} // namespace quillet
