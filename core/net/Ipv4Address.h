#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// An IPv4 address in host byte order.
struct Ipv4Address {
    std::uint32_t value = 0;

    // "a.b.c.d" with four decimal numbers from 0 to 255; nothing else.
    static std::optional<Ipv4Address> parseDotted(std::string_view text);

    // Decimal, no leading zeros: the form in which a sender is logged and compared.
    std::string toString() const;

    friend bool operator==(Ipv4Address, Ipv4Address) = default;
};

} // namespace quillet
