#include "core/messaging/VisibleText.h"

#include "core/text/CodePage.h"
#include "core/text/Utf8.h"

#include <array>
#include <cstdio>

namespace quillet {

namespace {

// The C1 controls U+0080 to U+009F by their abbreviated names.
constexpr std::array<std::string_view, 32> c1Names{
    "PAD", "HOP", "BPH", "NBH", "IND", "NEL", "SSA", "ESA", "HTS", "HTJ", "VTS",
    "PLD", "PLU", "RI",  "SS2", "SS3", "DCS", "PU1", "PU2", "STS", "CCH", "MW",
    "SPA", "EPA", "SOS", "SGC", "SCI", "CSI", "ST",  "OSC", "PM",  "APC",
};

constexpr char32_t replacementCharacter = 0xFFFD;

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
