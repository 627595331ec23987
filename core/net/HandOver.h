#pragma once

#include "core/net/SocketHandle.h"

#include <functional>
#include <memory>

namespace quillet {

// Watches a socket from the main thread's own loop; the watch ends when this is destroyed, which
// may happen inside its own call.
class SocketWatch {
public:
    virtual ~SocketWatch() = default;
};

// The main thread's loop as the network code needs it. The application supplies it: its event loop
// in the program, a direct call in tests.
class HandOver {
public:
    virtual ~HandOver() = default;

    // Queues `job` to run on the main thread and returns without waiting for it. A job that never
    // runs (its queue is gone) is acceptable: the server stops waiting for it when it is closed.
    virtual void post(std::function<void()> job) = 0;

    // Calls `onReadable` on the main thread whenever `socket` has something queued, and not again
    // until the call has returned, until the watch it returns is gone. A loop that can watch
    // sockets itself saves the server its listener thread and each datagram a trip between two
    // threads; one that cannot returns nothing, and the server listens on a thread of its own.
    virtual std::unique_ptr<SocketWatch> watchSocket(const SocketHandle& socket,
                                                     std::function<void()> onReadable) {
        (void)socket;
        (void)onReadable;
        return nullptr;
    }
};

} // namespace quillet
