#pragma once

#include <cstddef>
#include <string_view>

namespace quillet {

// What a received datagram means, from its first two characters.
enum class DatagramKind {
    Empty,         // no text at all: ignored
    PlainMessage,  // anything not starting with "!"
    StateReply,    // "!" and a decimal digit: the gateway reports its state
    SystemMessage, // "!M" and a body, possibly empty
    Ignored,       // "!" alone, or "!" and any other character ("!S", "!D", "!H", "!m", ...)
};

struct ClassifiedText {
    DatagramKind kind = DatagramKind::Empty;
    std::string_view content; // the whole text of a plain message; the body of a system message
    char stateDigit = 0;      // '0'..'9' of a state reply
};

// The receiver looks at no more than this many bytes of a datagram.
inline constexpr std::size_t maxTextLength = 512;

// The text a datagram carries: its first 512 bytes, up to the first zero byte.
std::string_view textOfDatagram(std::string_view payload);

ClassifiedText classify(std::string_view text);

} // namespace quillet
