/*
 * Checks the UTF-8 decoder against well-formed and malformed text, its mode for text that was cut
 * short, and the encoder by decoding what it wrote.
 */
#include "core/text/Utf8.h"
#include "core/text/CodePage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

struct Utf8Case {
    const char* bytes;
    // Empty when the text as a whole must be refused; an empty text instead decodes to an empty
    // string.
    std::optional<std::u32string> characters;
};

class Utf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, OnlyWellFormedTextDecodes) {
    EXPECT_EQ(quillet::decodeUtf8(GetParam().bytes), GetParam().characters) << GetParam().bytes;
}

// The accepted sequences sit at the edges of each length and on both sides of the surrogates. The
// refused ones lie just past them: E0 9F BF would be U+07FF in three bytes, ED A0 80 would be
// U+D800, and F4 90 80 80 would be U+110000.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8,
    testing::Values(Utf8Case{"", U""}, Utf8Case{"abc", U"abc"},
                    Utf8Case{"\xC2\x80\xDF\xBF", U"\u0080\u07FF"},
                    Utf8Case{"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF",
                             U"\u0800\uD7FF\uE000\uFFFF"},
                    Utf8Case{"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", U"\U00010000\U0010FFFF"},
                    Utf8Case{"\xC0\x80", std::nullopt},         // overlong zero
                    Utf8Case{"\xC1\xBF", std::nullopt},         // overlong
                    Utf8Case{"\xE0\x9F\xBF", std::nullopt},     // overlong
                    Utf8Case{"\xF0\x8F\xBF\xBF", std::nullopt}, // overlong
                    Utf8Case{"\xED\xA0\x80", std::nullopt},     // surrogate
                    Utf8Case{"\xF4\x90\x80\x80", std::nullopt}, // above U+10FFFF
                    Utf8Case{"\xF5\x80\x80\x80", std::nullopt},
                    Utf8Case{"\x80", std::nullopt}, // continuation without a lead
                    Utf8Case{"\xC3", std::nullopt}, // unfinished
                    Utf8Case{"\xE2\x82", std::nullopt}, Utf8Case{"\xC3(", std::nullopt},
                    Utf8Case{"\xFF", std::nullopt}));

TEST(Utf8Cut, AnUnfinishedLastCharacterIsKeptAsItsBytesOnlyWhenTheTextWasCut) {
    // E2 announces three bytes and only two are there, so both are kept, each as its own
    // undecodable character.
    EXPECT_EQ(quillet::decodeUtf8("ab\xE2\x82", true),
              (std::u32string{U'a', U'b', quillet::undecodableByte(0xE2),
                              quillet::undecodableByte(0x82)}));
    EXPECT_EQ(quillet::decodeUtf8("\xE2\x82x", true), std::nullopt) << "only at the very end";
    EXPECT_EQ(quillet::decodeUtf8("\xE2\x28", true), std::nullopt) << "a wrong byte is no cut";
}

TEST(Utf8Encode, RoundTripsEveryLength) {
    // The first and last code point of each encoded length, from one byte to four. U+0000 must
    // become one zero byte, not an empty text.
    for (const char32_t c : {U'\0', U'\u007F', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFF',
                             U'\U00010000', U'\U0010FFFF'}) {
        std::string text;
        quillet::appendUtf8(text, c);
        EXPECT_EQ(quillet::decodeUtf8(text), std::u32string(1, c))
            << std::hex << static_cast<std::uint32_t>(c);
    }
}
