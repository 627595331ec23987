#pragma once

#include <string>
#include <string_view>

namespace quillet {

// A legacy 8-bit code page (a Windows ANSI code page such as Windows-1252) that turns a text's
// bytes into characters.
class CodePage {
public:
    virtual ~CodePage() = default;

    // The characters that `bytes` hold, in order. A byte that begins no character of the page
    // (undefined in it, or a double-byte lead without a valid second byte) is kept as
    // undecodableByte(byte) and decoding goes on at the next byte, so no byte is lost.
    virtual std::u32string decode(std::string_view bytes) const = 0;
};

// A byte that no character stands for travels among the characters as a low surrogate, which
// no decoded text can hold: U+DC00 plus the byte.
constexpr char32_t undecodableByte(unsigned char byte) {
    return 0xDC00 + byte;
}

constexpr bool isUndecodableByte(char32_t c) {
    return c >= 0xDC00 && c <= 0xDCFF;
}

constexpr unsigned char byteOfUndecodable(char32_t c) {
    return static_cast<unsigned char>(c - 0xDC00);
}

} // namespace quillet
