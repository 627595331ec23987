#include "core/messaging/VisibleText.h"

#include "core/text/CodePage.h"
#include "core/text/Utf8.h"

#include <array>
#include <cstdio>
#include <optional>
#include <utility>

namespace quillet {

namespace {

// The C1 controls U+0080 to U+009F by their abbreviated names.
constexpr std::array<std::string_view, 32> c1Names{
    "PAD", "HOP", "BPH", "NBH", "IND", "NEL", "SSA", "ESA", "HTS", "HTJ", "VTS",
    "PLD", "PLU", "RI",  "SS2", "SS3", "DCS", "PU1", "PU2", "STS", "CCH", "MW",
    "SPA", "EPA", "SOS", "SGC", "SCI", "CSI", "ST",  "OSC", "PM",  "APC",
};

constexpr char32_t replacementCharacter = 0xFFFD;

// The characters that steer the direction of text: a sender could reorder a line with them, and
// move its start away from the sender's address. Shown by their abbreviated names.
constexpr std::array<std::pair<char32_t, std::string_view>, 12> directionControls{{
    {0x061C, "ALM"},
    {0x200E, "LRM"},
    {0x200F, "RLM"},
    {0x202A, "LRE"},
    {0x202B, "RLE"},
    {0x202C, "PDF"},
    {0x202D, "LRO"},
    {0x202E, "RLO"},
    {0x2066, "LRI"},
    {0x2067, "RLI"},
    {0x2068, "FSI"},
    {0x2069, "PDI"},
}};

std::optional<std::string_view> directionControlName(char32_t c) {
    for (const auto& [control, name] : directionControls)
        if (control == c)
            return name;
    return std::nullopt;
}

void appendMark(std::string& shown, std::string_view name) {
    shown += "^(";
    shown += name;
    shown += ')';
}

} // namespace

std::string visibleText(std::u32string_view characters) {
    std::string shown;
    shown.reserve(characters.size());
    for (const char32_t c : characters) {
        if (c < 0x20) {
            shown += '^';
            shown += static_cast<char>(c + '@');
        } else if (c == 0x7F) {
            shown += "^?";
        } else if (c >= 0x80 && c <= 0x9F) {
            appendMark(shown, c1Names[c - 0x80]);
        } else if (c == 0x2028) {
            appendMark(shown, "LS");
        } else if (c == 0x2029) {
            appendMark(shown, "PS");
        } else if (const auto name = directionControlName(c)) {
            appendMark(shown, *name);
        } else if (isUndecodableByte(c)) {
            std::array<char, 4> hex{};
            std::snprintf(hex.data(), hex.size(), "x%02X", byteOfUndecodable(c));
            appendMark(shown, hex.data());
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            appendUtf8(shown, replacementCharacter); // no character at all; nothing to mark
        } else {
            appendUtf8(shown, c);
        }
    }
    return shown;
}

} // namespace quillet
