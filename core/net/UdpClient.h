#pragma once

#include "core/net/SocketHandle.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillet {

// The sending end: one socket, opened at construction with broadcast allowed and never bound to
// a fixed port, so the system picks the source port at the first send.
class UdpClient final {
public:
    static constexpr std::int32_t defaultPort = 8202;

    UdpClient(); // throws "Cannot allocate socket."

    const std::string& host() const { return host_; }
    void setHost(std::string host) { host_ = std::move(host); }
    std::int32_t port() const { return port_; }
    void setPort(std::int32_t port) { port_ = port; }

    // One datagram carrying exactly `payload` to host() at port(); throws NetError on failure.
    void send(std::string_view payload) const;

private:
    SocketHandle socket_;
    std::string host_;
    std::int32_t port_ = defaultPort;
};

} // namespace quillet
