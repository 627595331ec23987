#include "core/net/DatagramWatch.h"

#include "core/net/SocketCalls.h"
#include "core/shell/FileDescriptor.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillet {

struct DatagramWatch::Parts {
    int socket = -1;
    FileDescriptor wakeUp;
    // Left as the system gives it: a page counts towards the program's memory only once a
    // datagram is written into it, and a batch of short ones fills a few.
    std::unique_ptr<char[]> buffers;
    std::vector<mmsghdr> headers;
    std::vector<iovec> vectors;
    std::vector<sockaddr_in> senders;
};

DatagramWatch::DatagramWatch(const SocketHandle& socket) : parts_(std::make_unique<Parts>()) {
    parts_->socket = static_cast<int>(socket.get());
    parts_->wakeUp = FileDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!parts_->wakeUp.valid())
        throw socket_calls::lastError();
}

DatagramWatch::~DatagramWatch() = default;

DatagramWatch::Wake DatagramWatch::wait() {
    std::array<pollfd, 2> watched{{{parts_->socket, POLLIN, 0}, {parts_->wakeUp.get(), POLLIN, 0}}};
    // The event counter is never read, so once woken every later wait returns at once too.
    int ready = 0;
    do
        ready = ::poll(watched.data(), watched.size(), -1);
    while (ready < 0 && errno == EINTR);
    if (ready < 0 || (watched[1].revents & POLLIN))
        return Wake::Woken; // a poll that fails cannot wait: the listener had better end
    return Wake::Readable;
}

void DatagramWatch::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(parts_->wakeUp.get(), &one, sizeof one);
}

std::vector<ReceivedDatagram> DatagramWatch::takeQueued(std::size_t capacity) {
    auto& p = *parts_;
    // The headers are set up once: a call touches only those of the datagrams it takes, which
    // matters for the one message that wakes an idle program.
    if (p.headers.size() < capacity) {
        p.buffers = std::make_unique_for_overwrite<char[]>(capacity * bufferSize);
        p.headers.assign(capacity, mmsghdr{});
        p.vectors.resize(capacity);
        p.senders.resize(capacity);
        for (std::size_t i = 0; i < capacity; ++i) {
            p.vectors[i] = {p.buffers.get() + i * bufferSize, bufferSize};
            p.headers[i].msg_hdr.msg_iov = &p.vectors[i];
            p.headers[i].msg_hdr.msg_iovlen = 1;
            p.headers[i].msg_hdr.msg_name = &p.senders[i];
            p.headers[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
        }
    }
    const int count = ::recvmmsg(p.socket, p.headers.data(), static_cast<unsigned>(capacity),
                                 MSG_DONTWAIT, nullptr);
    std::vector<ReceivedDatagram> batch;
    if (count <= 0) // nothing there after all, or an error the listener can only pass over
        return batch;
    batch.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        auto& header = p.headers[i];
        const auto& from = p.senders[i];
        const char* data = static_cast<const char*>(header.msg_hdr.msg_iov->iov_base);
        batch.push_back({std::string(data, header.msg_len),
                         (header.msg_hdr.msg_flags & MSG_TRUNC) != 0,
                         Ipv4Address{ntohl(from.sin_addr.s_addr)}, ntohs(from.sin_port)});
        // The call wrote the sender's length there; the next one offers the whole room again.
        header.msg_hdr.msg_namelen = sizeof(sockaddr_in);
    }
    return batch;
}

} // namespace quillet
