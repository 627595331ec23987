#include "core/net/SocketHandle.h"

#include "core/net/NetError.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillet {

SocketHandle& SocketHandle::operator=(SocketHandle&& other) noexcept {
    if (this != &other) {
        reset();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void SocketHandle::reset() {
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}

SocketHandle openBroadcastUdpSocket() {
    SocketHandle socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
    if (!socket.valid())
        throw NetError(net_text::cannotAllocate);
    int on = 1;
    if (::setsockopt(socket.get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        throw NetError::fromErrno(errno);
    return socket;
}

} // namespace quillet
