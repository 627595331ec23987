/*
 * Checks the port before resolving the host, on each send, so setHost() and setPort() take effect
 * from the next datagram.
 */
#include "core/net/UdpClient.h"

#include "core/net/HostResolver.h"
#include "core/net/PortNumber.h"
#include "core/net/SocketCalls.h"

namespace quillet {

UdpClient::UdpClient() : socket_(socket_calls::openBroadcastUdpSocket()) {}

void UdpClient::send(std::string_view payload) const {
    const std::uint16_t port = checkedPortNumber(port_);
    socket_calls::sendDatagram(socket_, payload, resolveHost(host_), port);
}

} // namespace quillet
