#include "core/text/ReceivedText.h"

#include "core/text/Utf8.h"

#include <algorithm>

namespace quillet {

namespace {

// Windows passes a byte that its code page leaves undefined through as the C1 control of the
// same number (0x81 becomes U+0081), while no ANSI code page has C1 controls as characters; such
// a result is the undecodable byte it stands for, whichever code page made it.
std::u32string decodeLegacy(std::string_view text, const CodePage& legacy) {
    std::u32string characters = legacy.decode(text);
    for (char32_t& c : characters) {
        if (c >= 0x80 && c <= 0x9F)
            c = undecodableByte(static_cast<unsigned char>(c));
    }
    return characters;
}

} // namespace

std::u32string decodeReceivedText(std::string_view text, const CodePage& legacy, bool endsCut) {
    if (auto utf8 = decodeUtf8(text, endsCut)) {
        // A cut-off tail proves nothing on its own: 511 letters and a Windows "é" cut at 512
        // bytes end like an unfinished UTF-8 character, yet hold no UTF-8 character at all.
        const bool cutTail = std::ranges::any_of(*utf8, isUndecodableByte);
        const bool holdsNonAscii = std::ranges::any_of(
            *utf8, [](char32_t c) { return c >= 0x80 && !isUndecodableByte(c); });
        if (!cutTail || holdsNonAscii)
            return std::move(*utf8);
    }
    return decodeLegacy(text, legacy);
}

} // namespace quillet
