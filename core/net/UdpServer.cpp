#include "core/net/UdpServer.h"

#include "core/net/NetError.h"
#include "core/net/PortNumber.h"
#include "core/net/SocketCalls.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace quillet {

// What the listener and the jobs it hands over share. Jobs hold it by shared_ptr, so a job that
// runs after the server is gone finds `closed` set and touches nothing else.
struct UdpServer::Shared {
    std::mutex mutex;
    std::condition_variable batchHandled;
    bool closed = false;
    std::uint64_t handledBatches = 0;
    ReadHandler onRead;
    ErrorHandler onError;
    BatchHandler onBatchHandled;

    // Runs `handler`, handing what it throws to the error handler.
    template <typename Handler> void guarded(const Handler& handler) {
        try {
            handler();
        } catch (...) {
            onError(std::current_exception());
        }
    }

    bool isClosed() {
        std::lock_guard lock(mutex);
        return closed;
    }

    // Runs the read handler for each datagram of `batch` in turn; false when the server was closed
    // before the batch's end.
    bool handle(const std::vector<ReceivedDatagram>& batch) {
        for (const auto& datagram : batch) {
            if (isClosed())
                return false;
            guarded([&] { onRead(datagram); });
        }
        return !isClosed();
    }

    void runBatchHandler() {
        if (onBatchHandled && !isClosed())
            guarded(onBatchHandled);
    }
};

class UdpServer::Listener {
public:
    Listener(DatagramWatch& watch, HandOver& handOver, std::shared_ptr<Shared> shared)
        : watch_(watch), handOver_(handOver), shared_(std::move(shared)) {}

    void run() {
        while (!shared_->isClosed()) {
            if (watch_.wait() == DatagramWatch::Wake::Woken)
                return; // only close() wakes it
            // Everything already waiting in the socket, and nothing more.
            auto batch = watch_.takeQueued(UdpServer::batchCapacity);
            if (!batch.empty() && !handOver(std::move(batch)))
                return;
        }
    }

private:
    // Runs the batch on the main thread and waits until it has been handled. Returns false when
    // the server was closed meanwhile.
    bool handOver(std::vector<ReceivedDatagram> batch) {
        const std::uint64_t ticket = ++posted_;
        handOver_.post([shared = shared_, batch = std::move(batch), ticket] {
            if (!shared->handle(batch))
                return;
            {
                std::lock_guard lock(shared->mutex);
                shared->handledBatches = ticket;
            }
            shared->batchHandled.notify_all();
            // The listener reads on meanwhile: while the owner shows the batch, the socket is
            // still drained, and the next batch waits for this job to end.
            shared->runBatchHandler();
        });
        std::unique_lock lock(shared_->mutex);
        shared_->batchHandled.wait(
            lock, [&] { return shared_->closed || shared_->handledBatches >= ticket; });
        return !shared_->closed;
    }

    DatagramWatch& watch_;
    HandOver& handOver_;
    std::shared_ptr<Shared> shared_;
    std::uint64_t posted_ = 0;
};

UdpServer::UdpServer(HandOver& handOver, ReadHandler onRead, ErrorHandler onError,
                     BatchHandler onBatchHandled)
    : handOver_(handOver), onRead_(std::move(onRead)), onError_(std::move(onError)),
      onBatchHandled_(std::move(onBatchHandled)) {}

UdpServer::~UdpServer() {
    close();
}

void UdpServer::open() {
    if (active())
        return;
    if (defaultPort_ < 1)
        throw NetError(net_text::noBindings);

    const std::uint16_t port = checkedPortNumber(defaultPort_);
    SocketHandle socket = socket_calls::openBroadcastUdpSocket();
    socket_calls::requestReceiveBuffer(socket, receiveBufferBytes);
    socket_calls::bindExclusively(socket, port);
    auto watch = std::make_unique<DatagramWatch>(socket);

    auto shared = std::make_shared<Shared>();
    shared->onRead = onRead_;
    shared->onError = onError_;
    shared->onBatchHandled = onBatchHandled_;
    // The main loop reads the socket itself where it can, each time taking what is queued.
    socketWatch_ = handOver_.watchSocket(socket, [shared, datagrams = watch.get()] {
        const auto batch = datagrams->takeQueued(batchCapacity);
        if (!batch.empty() && shared->handle(batch))
            shared->runBatchHandler();
    });
    if (!socketWatch_) {
        auto listener = std::make_unique<Listener>(*watch, handOver_, shared);
        listener_ = std::thread([listener = std::move(listener)] { listener->run(); });
    }
    socket_ = std::move(socket);
    watch_ = std::move(watch);
    shared_ = std::move(shared);
}

void UdpServer::close() {
    if (!active())
        return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->closed = true;
    }
    shared_->batchHandled.notify_all();
    socketWatch_.reset();
    watch_->wake();
    if (listener_.joinable())
        listener_.join();
    watch_.reset();
    socket_.reset();
    shared_.reset();
}

} // namespace quillet
