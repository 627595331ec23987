/*
 * Decodes a single-byte page by table lookup, one character out for each byte in, and finds the
 * table by page number.
 */
#include "core/text/SingleByteCodePage.h"

#include <algorithm>

namespace quillet {

std::u32string SingleByteCodePage::decode(std::string_view bytes) const {
    std::u32string characters;
    characters.reserve(bytes.size());
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        if (byte < 0x80) {
            characters += byte;
            continue;
        }
        // Byte 0x80 reads entry 0 and 0xFF entry 127, so the index stays inside the table.
        const char16_t c = table_.upperHalf[byte - 0x80];
        characters += c != 0 ? char32_t{c} : undecodableByte(byte);
    }
    return characters;
}

const SingleByteTable* SingleByteCodePage::tableOf(int number) {
    const auto found = std::ranges::find(singleByteTables, number, &SingleByteTable::number);
    return found != singleByteTables.end() ? &*found : nullptr;
}

} // namespace quillet
