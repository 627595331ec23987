#pragma once

#include <utility>

namespace quillet {

// Owns one file descriptor and closes it exactly once.
class SocketHandle {
public:
    SocketHandle() = default;
    explicit SocketHandle(int fd) : fd_(fd) {}
    SocketHandle(SocketHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    SocketHandle& operator=(SocketHandle&& other) noexcept;
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    ~SocketHandle() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset();

private:
    int fd_ = -1;
};

// An IPv4 datagram socket with broadcast allowed; throws "Cannot allocate socket." on failure.
SocketHandle openBroadcastUdpSocket();

} // namespace quillet
