#pragma once

#include <array>

namespace quillet {

// The upper half of a Windows single-byte code page: the character of each byte from 0x80 to
// 0xFF, or 0 where the page leaves the byte undefined. The lower half is ASCII in every page.
struct SingleByteTable {
    int number;
    std::array<char16_t, 128> upperHalf;
};

extern const std::array<SingleByteTable, 10> singleByteTables;

} // namespace quillet
