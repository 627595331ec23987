#pragma once

#include <stdexcept>
#include <string>

namespace quillet {

// A failure of the UDP layer, carrying the text the user sees in the error box.
class NetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // "Socket Error # <number>\r\n<description>", the form every refusal of the socket layer takes.
    static NetError socketError(int number, const std::string& description);
};

namespace net_text {
inline constexpr const char* packageTooBig = "Package Size Too Big.";
inline constexpr const char* notAllBytesSent = "Not all bytes sent.";
inline constexpr const char* portInUse =
    "Could not bind socket. Address and port are already in use.";
inline constexpr const char* noBindings = "No bindings specified.";
inline constexpr const char* cannotAllocate = "Cannot allocate socket.";
} // namespace net_text

} // namespace quillet
