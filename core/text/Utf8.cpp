/*
 * Converts between UTF-8 bytes and characters. Decoding is strict: leadOf classifies a lead byte
 * and limits the byte after it, and decodeUtf8 gives up on the whole text at the first violation,
 * except for a permitted cut at the end.
 */
#include "core/text/Utf8.h"

#include "core/text/CodePage.h"

namespace quillet {

namespace {

struct Lead {
    int length = 0;            // 0: no lead byte of a well-formed sequence
    unsigned char low = 0x80;  // the range of the byte after the lead, which rules out overlong
    unsigned char high = 0xBF; // forms, surrogates and anything above U+10FFFF
    // The lead's own payload, already in place to be shifted up by six for each byte that follows.
    char32_t bits = 0;
};

Lead leadOf(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF)
        return {2, 0x80, 0xBF, char32_t{b} & 0x1Fu};
    // E0 A0 starts at U+0800; a lower second byte would be an overlong form.
    if (b == 0xE0)
        return {3, 0xA0, 0xBF, 0};
    // ED 9F BF is U+D7FF, the last character before the surrogates.
    if (b == 0xED)
        return {3, 0x80, 0x9F, 0xD};
    if (b >= 0xE1 && b <= 0xEF)
        return {3, 0x80, 0xBF, char32_t{b} & 0x0Fu};
    if (b == 0xF0)
        return {4, 0x90, 0xBF, 0};
    if (b >= 0xF1 && b <= 0xF3)
        return {4, 0x80, 0xBF, char32_t{b} & 0x07u};
    if (b == 0xF4)
        return {4, 0x80, 0x8F, 4};
    // Continuation bytes, C0, C1 and F5 upwards land here.
    return {};
}

} // namespace

std::optional<std::u32string> decodeUtf8(std::string_view bytes, bool mayEndCut) {
    std::u32string characters;
    characters.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            characters += b;
            ++i;
            continue;
        }
        const Lead lead = leadOf(b);
        if (lead.length == 0)
            return std::nullopt;
        char32_t c = lead.bits;
        std::size_t k = 1;
        for (; k < static_cast<std::size_t>(lead.length) && i + k < bytes.size(); ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            const bool fits =
                k == 1 ? next >= lead.low && next <= lead.high : next >= 0x80 && next <= 0xBF;
            if (!fits)
                return std::nullopt;
            // For C3 A9, bits 3 shifted by six plus 0x29 gives U+00E9.
            c = c << 6 | (next & 0x3Fu);
        }
        // Bad bytes have already returned, so a short count means the text ran out.
        if (k < static_cast<std::size_t>(lead.length)) {
            if (!mayEndCut)
                return std::nullopt;
            for (; i < bytes.size(); ++i)
                characters += undecodableByte(static_cast<unsigned char>(bytes[i]));
            break;
        }
        characters += c;
        i += k;
    }
    return characters;
}

// The first byte carries the length and the top bits, each later one six more: U+20AC becomes E2
// 82 AC.
void appendUtf8(std::string& text, char32_t c) {
    const auto put = [&text](char32_t bits) { text += static_cast<char>(bits); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | c >> 6);
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | c >> 12);
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | c >> 18);
        put(0x80 | (c >> 12 & 0x3F));
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

} // namespace quillet
