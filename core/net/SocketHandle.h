#pragma once

#include <cstdint>
#include <utility>

namespace quillet {

// Owns one socket of the system (a file descriptor on Linux, a SOCKET on Windows) and closes it
// exactly once.
class SocketHandle {
public:
    // Wide enough for both; Windows' INVALID_SOCKET has the same bits as -1.
    using Native = std::intptr_t;
    static constexpr Native invalid = -1;

    SocketHandle() = default;
    explicit SocketHandle(Native socket) : socket_(socket) {}
    SocketHandle(SocketHandle&& other) noexcept : socket_(std::exchange(other.socket_, invalid)) {}
    SocketHandle& operator=(SocketHandle&& other) noexcept;
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    ~SocketHandle() { reset(); }

    Native get() const { return socket_; }
    bool valid() const { return socket_ != invalid; }
    void reset();

private:
    static void closeNative(Native socket);

    Native socket_ = invalid;
};

} // namespace quillet
