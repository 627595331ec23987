#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// The characters of `bytes` if they are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF), or nothing. With `mayEndCut`, the text may end inside a character,
// as one does that a receiver cut to its length: those last bytes come out as undecodable.
std::optional<std::u32string> decodeUtf8(std::string_view bytes, bool mayEndCut = false);

void appendUtf8(std::string& text, char32_t c);

} // namespace quillet
