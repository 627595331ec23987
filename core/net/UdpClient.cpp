#include "core/net/UdpClient.h"

#include "core/net/HostResolver.h"
#include "core/net/NetError.h"
#include "core/net/PortNumber.h"

#include <cerrno>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace quillet {

UdpClient::UdpClient() : socket_(openBroadcastUdpSocket()) {}

void UdpClient::send(std::string_view payload) const {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(checkedPortNumber(port_));
    to.sin_addr.s_addr = htonl(resolveHost(host_).value);

    const ssize_t sent = ::sendto(socket_.get(), payload.data(), payload.size(), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent < 0) {
        if (errno == EMSGSIZE)
            throw NetError(net_text::packageTooBig);
        throw NetError::fromErrno(errno);
    }
    if (static_cast<std::size_t>(sent) != payload.size())
        throw NetError(net_text::notAllBytesSent);
}

} // namespace quillet
