#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// The value forms of the settings file.

// What an entry's raw text after its "=" reads as: blanks (spaces, tabs) at both ends go,
// then one enclosing pair of double or single quotes.
std::string_view iniEntryValue(std::string_view raw);

// Decimal with an optional sign inside the 32-bit range, or up to eight hex digits after
// "$", "x", "X", "0x" or "0X" taken as a two's-complement pattern. Nothing else.
std::optional<std::int32_t> parseIniInteger(std::string_view text);

std::string formatIniInteger(std::int32_t value);

} // namespace quillet
