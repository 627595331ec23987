#include "core/text/AnsiCodePage.h"
#include "core/text/IconvCodePage.h"
#include "core/text/SingleByteCodePage.h"

#include <gtest/gtest.h>

#include <string>

using quillet::undecodableByte;

// Our tables were written once from Python's codecs; the C library's converters are another
// source for the same pages, so a slip in the tables shows here.
TEST(SingleBytePages, AgreeWithTheCLibraryOnEveryByte) {
    for (const auto& table : quillet::singleByteTables) {
        const quillet::SingleByteCodePage ours(table);
        const quillet::IconvCodePage system("CP" + std::to_string(table.number));
        for (int byte = 0; byte < 256; ++byte) {
            const std::string text(1, static_cast<char>(byte));
            EXPECT_EQ(ours.decode(text), system.decode(text))
                << "page " << table.number << ", byte " << byte;
        }
    }
}

TEST(SingleBytePages, UndefinedBytesAreKept) {
    const auto page = quillet::makeAnsiCodePage(1252);
    EXPECT_EQ(page->decode("\x81\x8D\x8F\x90\x9D"),
              (std::u32string{undecodableByte(0x81), undecodableByte(0x8D), undecodableByte(0x8F),
                              undecodableByte(0x90), undecodableByte(0x9D)}));
}

TEST(DoubleBytePages, ABadSequenceCostsOnlyItsFirstByte) {
    const auto japanese = quillet::makeAnsiCodePage(932);
    // 0x93 0xFA is one character; 0x93 before a blank begins none, and the blank is read again.
    EXPECT_EQ(japanese->decode("\x93\xFA\x93 \x93"),
              (std::u32string{U'日', undecodableByte(0x93), U' ', undecodableByte(0x93)}));
}

TEST(DoubleBytePages, UnknownToTheSystemShowEveryHighByteAsUndecodable) {
    const quillet::IconvCodePage unknown("NO-SUCH-PAGE");
    EXPECT_EQ(unknown.decode("a\xE9"), (std::u32string{U'a', undecodableByte(0xE9)}));
}

TEST(AnsiCodePages, AnUnknownNumberGivesWindows1252) {
    EXPECT_EQ(quillet::makeAnsiCodePage(65001)->decode("\xE9"), U"é");
}
