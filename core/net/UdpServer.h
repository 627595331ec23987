#pragma once

#include "core/net/DatagramWatch.h"
#include "core/net/HandOver.h"
#include "core/net/ReceivedDatagram.h"
#include "core/net/SocketHandle.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace quillet {

// The receiving end: one socket bound to all local IPv4 addresses at the default port, broadcast
// allowed, without any port-sharing option. Where the main thread's loop can watch the socket
// itself (HandOver::watchSocket), the main thread reads it: each time something is queued, it
// takes up to a batch of datagrams and handles them one at a time in arrival order, then runs the
// batch handler. Elsewhere one listener thread reads it, as follows.
//
// The listener waits on the socket without a time limit (close() wakes it, so an idle server
// never wakes the processor), takes every datagram already queued there, and hands them over to
// the main thread as one batch; it reads again only once the main thread has handled the whole
// batch, one datagram at a time in arrival order. So the main thread sees exactly the order and
// pacing of a listener that handed over one datagram at a time, at a fraction of the cost per
// datagram. After the batch's last datagram the batch handler runs, before the next batch's
// first: the owner can show a whole batch at once without waiting for another turn of the event
// loop, while the listener already reads on.
class UdpServer final {
public:
    static constexpr std::size_t bufferSize = DatagramWatch::bufferSize;
    // What the socket may hold while the main thread is busy (the listener waits for it between
    // batches). The system's default holds about 256 short datagrams, a few milliseconds of a
    // fast sender: a main thread held up that long by drawing the log, or by a busy machine,
    // would lose the rest. This holds thousands, where the system allows it.
    static constexpr int receiveBufferBytes = 2 * 1024 * 1024;

    using ReadHandler = std::function<void(const ReceivedDatagram&)>;
    // Gets what a read handler throws; the datagrams after it are still handled.
    using ErrorHandler = std::function<void(std::exception_ptr)>;
    using BatchHandler = std::function<void()>;

    UdpServer(HandOver& handOver, ReadHandler onRead, ErrorHandler onError,
              BatchHandler onBatchHandled = {});
    ~UdpServer();
    UdpServer(const UdpServer&) = delete;
    UdpServer& operator=(const UdpServer&) = delete;

    std::int32_t defaultPort() const { return defaultPort_; }
    void setDefaultPort(std::int32_t port) { defaultPort_ = port; }
    bool active() const { return shared_ != nullptr; }

    // Binds and starts listening; throws NetError with the user's text on failure.
    void open();
    // Stops the listener and closes the socket. A batch handed over but not yet handled is
    // dropped, so closing never waits on the main thread and no handler runs after it returns.
    void close();

private:
    struct Shared;
    class Listener;

    // The most datagrams taken from the socket at once.
    static constexpr std::size_t batchCapacity = 64;

    HandOver& handOver_;
    ReadHandler onRead_;
    ErrorHandler onError_;
    BatchHandler onBatchHandled_;
    std::int32_t defaultPort_ = 8202;
    SocketHandle socket_;
    std::unique_ptr<DatagramWatch> watch_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<SocketWatch> socketWatch_;
    std::thread listener_;
};

} // namespace quillet
