#include "core/net/UdpServer.h"

#include "core/net/NetError.h"
#include "core/net/PortNumber.h"

#include <array>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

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

    bool isClosed() {
        std::lock_guard lock(mutex);
        return closed;
    }
};

class UdpServer::Listener {
public:
    static constexpr int pollMilliseconds = 1000;
    static constexpr unsigned batchCapacity = 64;

    Listener(int socket, int wakeUp, HandOver& handOver, std::shared_ptr<Shared> shared)
        : socket_(socket), wakeUp_(wakeUp), handOver_(handOver), shared_(std::move(shared)),
          buffers_(batchCapacity * bufferSize) {}

    void run() {
        std::array<pollfd, 2> watched{{{socket_, POLLIN, 0}, {wakeUp_, POLLIN, 0}}};
        while (!shared_->isClosed()) {
            const int ready = ::poll(watched.data(), watched.size(), pollMilliseconds);
            if (ready <= 0 || (watched[1].revents & POLLIN))
                continue;
            auto batch = readQueued();
            if (!batch.empty() && !handOver(std::move(batch)))
                return;
        }
    }

private:
    // Everything already waiting in the socket, and nothing more.
    std::vector<ReceivedDatagram> readQueued() {
        std::array<mmsghdr, batchCapacity> headers{};
        std::array<iovec, batchCapacity> vectors{};
        std::array<sockaddr_in, batchCapacity> senders{};
        for (unsigned i = 0; i < batchCapacity; ++i) {
            vectors[i] = {buffers_.data() + i * bufferSize, bufferSize};
            headers[i].msg_hdr.msg_iov = &vectors[i];
            headers[i].msg_hdr.msg_iovlen = 1;
            headers[i].msg_hdr.msg_name = &senders[i];
            headers[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
        }
        const int count = ::recvmmsg(socket_, headers.data(), batchCapacity, MSG_DONTWAIT, nullptr);
        std::vector<ReceivedDatagram> batch;
        if (count <= 0) // nothing there after all, or an error the listener can only pass over
            return batch;
        batch.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto& header = headers[static_cast<std::size_t>(i)];
            const auto& from = senders[static_cast<std::size_t>(i)];
            const char* data = static_cast<const char*>(header.msg_hdr.msg_iov->iov_base);
            batch.push_back({std::string(data, header.msg_len),
                             (header.msg_hdr.msg_flags & MSG_TRUNC) != 0,
                             Ipv4Address{ntohl(from.sin_addr.s_addr)}, ntohs(from.sin_port)});
        }
        return batch;
    }

    // Runs the batch on the main thread and waits until it has been handled. Returns false when
    // the server was closed meanwhile.
    bool handOver(std::vector<ReceivedDatagram> batch) {
        const std::uint64_t ticket = ++posted_;
        handOver_.post([shared = shared_, batch = std::move(batch), ticket] {
            for (const auto& datagram : batch) {
                if (shared->isClosed())
                    return;
                try {
                    shared->onRead(datagram);
                } catch (...) {
                    shared->onError(std::current_exception());
                }
            }
            {
                std::lock_guard lock(shared->mutex);
                shared->handledBatches = ticket;
            }
            shared->batchHandled.notify_all();
        });
        std::unique_lock lock(shared_->mutex);
        shared_->batchHandled.wait(
            lock, [&] { return shared_->closed || shared_->handledBatches >= ticket; });
        return !shared_->closed;
    }

    int socket_;
    int wakeUp_;
    HandOver& handOver_;
    std::shared_ptr<Shared> shared_;
    std::vector<char> buffers_;
    std::uint64_t posted_ = 0;
};

UdpServer::UdpServer(HandOver& handOver, ReadHandler onRead, ErrorHandler onError)
    : handOver_(handOver), onRead_(std::move(onRead)), onError_(std::move(onError)) {}

UdpServer::~UdpServer() {
    close();
}

void UdpServer::open() {
    if (active())
        return;
    if (defaultPort_ < 1)
        throw NetError(net_text::noBindings);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(checkedPortNumber(defaultPort_));
    address.sin_addr.s_addr = htonl(INADDR_ANY);

    SocketHandle socket = openBroadcastUdpSocket();
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EADDRINUSE)
            throw NetError(net_text::portInUse);
        throw NetError::fromErrno(errno);
    }
    SocketHandle wakeUp(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wakeUp.valid())
        throw NetError::fromErrno(errno);

    auto shared = std::make_shared<Shared>();
    shared->onRead = onRead_;
    shared->onError = onError_;
    auto listener = std::make_unique<Listener>(socket.get(), wakeUp.get(), handOver_, shared);
    listener_ = std::thread([listener = std::move(listener)] { listener->run(); });
    socket_ = std::move(socket);
    wakeUp_ = std::move(wakeUp);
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
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wakeUp_.get(), &one, sizeof one);
    listener_.join();
    socket_.reset();
    wakeUp_.reset();
    shared_.reset();
}

} // namespace quillet
