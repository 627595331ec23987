#pragma once

#include "core/net/ReceivedDatagram.h"
#include "core/net/SocketHandle.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace quillet {

// The listener's hold on the server's socket: waits until datagrams are queued there, can be
// woken from another thread, and takes what is queued without waiting. The wait has no time
// limit, so an idle listener never wakes; a wake stays pending until the watch is gone, so a
// wake() that comes before the wait still ends it. Each system has its own
// (DatagramWatch_posix.cpp, DatagramWatch_win32.cpp).
class DatagramWatch final {
public:
    enum class Wake { Readable, Woken };

    static constexpr std::size_t bufferSize = 8192;

    // Watches `socket`, which must outlive the watch; throws NetError.
    explicit DatagramWatch(const SocketHandle& socket);
    ~DatagramWatch();
    DatagramWatch(const DatagramWatch&) = delete;
    DatagramWatch& operator=(const DatagramWatch&) = delete;

    // Returns when a datagram is queued or wake() has been called.
    Wake wait();
    // Ends the current wait and every later one at once; from any thread.
    void wake();
    // Every datagram already queued, up to `capacity`, in arrival order; never waits. A datagram
    // longer than bufferSize is cut there and marked. Errors leave the rest for the next call.
    std::vector<ReceivedDatagram> takeQueued(std::size_t capacity);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace quillet
