/*
 * Turns the raw text of a settings entry into its value, and integers from text and back. Trimming
 * and unquoting yield views into the caller's characters, so those must outlive the result. Number
 * parsing picks hex or decimal by prefix, trims nothing itself, and gives nullopt unless the whole
 * text fits the form.
 */
#include "core/settings/IniValue.h"

#include <string>

namespace quillet {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Eight digits fill the 32 bits exactly, so the length check keeps the shift from losing any;
// leading zeros count towards the eight. "FFFFFFFF" gives -1.
std::optional<std::int32_t> parseHexPattern(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t pattern = 0;
    for (const char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> parseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // Magnitude is checked as it grows, so any number of leading zeros is fine and a long
    // run of digits cannot overflow.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    // Negated while still 64 bits wide, where 2147483648 has a negative; the result then fits 32
    // bits.
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace

std::string_view iniEntryValue(std::string_view raw) {
    std::string_view value = trimBlanks(raw);
    // The size check keeps a lone quote from matching itself as both ends. Blanks inside the
    // quotes survive, as trimming is already done.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<std::int32_t> parseIniInteger(std::string_view text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return parseHexPattern(text.substr(2));
    }
    if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) {
        return parseHexPattern(text.substr(1));
    }
    // A sign ahead of a hex prefix ends up here too: "-$10" fails at the "$".
    return parseDecimal(text);
}

std::string formatIniInteger(std::int32_t value) {
    return std::to_string(value);
}

} // namespace quillet
