#include "core/net/DatagramWatch.h"

#include "core/net/SocketCalls.h"

#include <array>

#include <winsock2.h>

namespace quillet {

// Two events: one Winsock sets when datagrams arrive, one wake() sets, which stays set (a
// manual-reset event that nothing resets). Associating the first with the socket makes the socket
// non-blocking, which is what takeQueued needs.
struct DatagramWatch::Parts {
    SOCKET socket = INVALID_SOCKET;
    std::array<WSAEVENT, 2> events{WSA_INVALID_EVENT, WSA_INVALID_EVENT};
    std::vector<char> buffer = std::vector<char>(bufferSize);

    ~Parts() {
        for (WSAEVENT event : events)
            if (event != WSA_INVALID_EVENT)
                ::WSACloseEvent(event);
    }
};

DatagramWatch::DatagramWatch(const SocketHandle& socket) : parts_(std::make_unique<Parts>()) {
    auto& p = *parts_;
    p.socket = static_cast<SOCKET>(socket.get());
    for (WSAEVENT& event : p.events) {
        event = ::WSACreateEvent();
        if (event == WSA_INVALID_EVENT)
            throw socket_calls::lastError();
    }
    if (::WSAEventSelect(p.socket, p.events[0], FD_READ) != 0)
        throw socket_calls::lastError();
}

DatagramWatch::~DatagramWatch() {
    // Back to an ordinary blocking socket, in case the socket outlives the watch.
    ::WSAEventSelect(parts_->socket, nullptr, 0);
    u_long blocking = 0;
    ::ioctlsocket(parts_->socket, FIONBIO, &blocking);
}

DatagramWatch::Wake DatagramWatch::wait() {
    auto& p = *parts_;
    const DWORD which = ::WSAWaitForMultipleEvents(static_cast<DWORD>(p.events.size()),
                                                   p.events.data(), FALSE, WSA_INFINITE, FALSE);
    if (which != WSA_WAIT_EVENT_0) // woken, or a wait that failed and cannot wait again
        return Wake::Woken;
    // Clears the arrival event; Winsock sets it again for anything that comes after.
    WSANETWORKEVENTS happened{};
    ::WSAEnumNetworkEvents(p.socket, p.events[0], &happened);
    return Wake::Readable;
}

void DatagramWatch::wake() {
    ::WSASetEvent(parts_->events[1]);
}

std::vector<ReceivedDatagram> DatagramWatch::takeQueued(std::size_t capacity) {
    auto& p = *parts_;
    std::vector<ReceivedDatagram> batch;
    while (batch.size() < capacity) {
        sockaddr_in from{};
        int fromLength = sizeof from;
        const int length = ::recvfrom(p.socket, p.buffer.data(), static_cast<int>(bufferSize), 0,
                                      reinterpret_cast<sockaddr*>(&from), &fromLength);
        bool truncated = false;
        if (length == SOCKET_ERROR) {
            const int error = ::WSAGetLastError();
            if (error == WSAECONNRESET) // an earlier send's port-unreachable news; nothing to read
                continue;
            if (error != WSAEMSGSIZE) // WSAEWOULDBLOCK: all taken; anything else: passed over
                break;
            truncated = true; // the buffer holds the datagram's first bufferSize bytes
        }
        const std::size_t size = truncated ? bufferSize : static_cast<std::size_t>(length);
        batch.push_back({std::string(p.buffer.data(), size), truncated,
                         Ipv4Address{ntohl(from.sin_addr.s_addr)}, ntohs(from.sin_port)});
    }
    return batch;
}

} // namespace quillet
