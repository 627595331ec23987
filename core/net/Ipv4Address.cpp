/*
 * Converts between dotted text and a 32-bit value whose top byte is the first number.
 */
#include "core/net/Ipv4Address.h"

#include <charconv>

namespace quillet {

std::optional<Ipv4Address> Ipv4Address::parseDotted(std::string_view text) {
    std::uint32_t value = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.')
                return std::nullopt;
            text.remove_prefix(1);
        }
        if (text.empty() || text.front() < '0' || text.front() > '9')
            return std::nullopt;
        unsigned number = 0;
        // Reads base ten whatever the leading zeros: "010" gives 10, not octal 8. A number too
        // large for unsigned sets error instead of wrapping.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc{} || number > 255)
            return std::nullopt;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        value = (value << 8) | number;
    }
    if (!text.empty())
        return std::nullopt;
    return Ipv4Address{value};
}

std::string Ipv4Address::toString() const {
    return std::to_string(value >> 24) + '.' + std::to_string((value >> 16) & 0xFF) + '.' +
           std::to_string((value >> 8) & 0xFF) + '.' + std::to_string(value & 0xFF);
}

} // namespace quillet
