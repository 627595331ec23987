/*
 * Follows a received text through three pure functions, each with its own table. textOfDatagram
 * cuts the payload to the part that counts, classify sorts that text by its beginning, and
 * visibleText turns decoded characters into something that can stand on one log line.
 */
#include "core/messaging/Datagram.h"
#include "core/messaging/VisibleText.h"

#include <gtest/gtest.h>

using quillet::ClassifiedText;
using quillet::DatagramKind;

using namespace std::string_view_literals;

struct ClassifyCase {
    std::string_view text;
    DatagramKind kind;
    std::string_view content;
    // The number 0 where there is no state reply, which is not the same as the character '0' that
    // "!0" gives.
    char digit;
};

class Classify : public testing::TestWithParam<ClassifyCase> {};

// The kind, the content and the digit are checked together, so a text sorted correctly must also
// leave the fields that do not apply empty or 0.
TEST_P(Classify, SortsByTheFirstTwoCharacters) {
    const auto& c = GetParam();
    const ClassifiedText result = quillet::classify(c.text);
    EXPECT_EQ(result.kind, c.kind) << c.text;
    EXPECT_EQ(result.content, c.content) << c.text;
    EXPECT_EQ(result.stateDigit, c.digit) << c.text;
}

// An exclamation mark counts at the very start alone, so " !M" is a plain message. The letter's
// case matters: "!mail" is ignored although "!M" begins a system message. That message's content
// keeps its leading blank, while what follows the digit of a state reply is dropped. Requests such
// as "!S" are ignored on arrival.
INSTANTIATE_TEST_SUITE_P(
    Cases, Classify,
    testing::Values(ClassifyCase{"", DatagramKind::Empty, "", 0},
                    ClassifyCase{"hello", DatagramKind::PlainMessage, "hello", 0},
                    ClassifyCase{" !M not a system message", DatagramKind::PlainMessage,
                                 " !M not a system message", 0},
                    ClassifyCase{"!", DatagramKind::Ignored, "", 0},
                    ClassifyCase{"!S", DatagramKind::Ignored, "", 0},
                    ClassifyCase{"!D", DatagramKind::Ignored, "", 0},
                    ClassifyCase{"!H", DatagramKind::Ignored, "", 0},
                    ClassifyCase{"!mail", DatagramKind::Ignored, "", 0},
                    ClassifyCase{"!M", DatagramKind::SystemMessage, "", 0},
                    ClassifyCase{"!Mx", DatagramKind::SystemMessage, "x", 0},
                    ClassifyCase{"!M Receive turned off", DatagramKind::SystemMessage,
                                 " Receive turned off", 0},
                    ClassifyCase{"!0", DatagramKind::StateReply, "", '0'},
                    ClassifyCase{"!1 and more", DatagramKind::StateReply, "", '1'},
                    ClassifyCase{"!9", DatagramKind::StateReply, "", '9'}));

struct TextCase {
    std::string_view payload;
    std::string_view text;
};

class TextOfDatagram : public testing::TestWithParam<TextCase> {};

TEST_P(TextOfDatagram, TakesAtMost512BytesUpToTheFirstZero) {
    EXPECT_EQ(quillet::textOfDatagram(GetParam().payload), GetParam().text);
}

// The table holds views into this string, so it has to live as long as the tests run.
const std::string longText(600, 'a');

// The sv suffix keeps the zero byte and what follows it; built from a plain literal, the view
// would end at the zero and the case would test nothing. The last two rows stand on both sides of
// the limit: 600 bytes become 512, and 512 stay 512.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextOfDatagram,
    testing::Values(TextCase{"ab\0cd"sv, "ab"}, TextCase{"\0ab"sv, ""}, TextCase{"", ""},
                    TextCase{longText, std::string_view(longText).substr(0, 512)},
                    TextCase{std::string_view(longText).substr(0, 512),
                             std::string_view(longText).substr(0, 512)}));

struct VisibleCase {
    // Code points, not bytes, so a row can also hold lone surrogates, which valid UTF-8 cannot.
    std::u32string_view characters;
    std::string_view shown;
};

class VisibleText : public testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleText, ControlCharactersLineBreaksAndStrayBytesBecomeMarks) {
    EXPECT_EQ(quillet::visibleText(GetParam().characters), GetParam().shown);
}

// Control characters get the usual caret form, the code with bit 0x40 flipped: line feed is 10 and
// shows as ^J (74), DEL is 127 and shows as ^? (63). Characters without such a form get a short
// name in brackets. U+DC81 stands for the stray byte 81 and shows as ^(x81), whereas the lone
// surrogate U+D800 carries no byte and becomes the replacement character U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Cases, VisibleText,
    testing::Values(VisibleCase{U"plain text", "plain text"}, VisibleCase{U"a\nb", "a^Jb"},
                    VisibleCase{U"a\r\n10.0.0.9: forged", "a^M^J10.0.0.9: forged"},
                    VisibleCase{U"tab\there", "tab^Ihere"}, VisibleCase{U"\x1b[2J", "^[[2J"},
                    VisibleCase{U"del\x7f", "del^?"},
                    VisibleCase{U"ls\u2028ps\u2029nel\u0085", "ls^(LS)ps^(PS)nel^(NEL)"},
                    VisibleCase{U"\u0080\u009B\u009F", "^(PAD)^(CSI)^(APC)"},
                    VisibleCase{U"a\xDC81\xDCFF", "a^(x81)^(xFF)"},
                    VisibleCase{U"grüße € 日本 \U0001F600", "grüße € 日本 \xF0\x9F\x98\x80"},
                    VisibleCase{U"\xD800", "\xEF\xBF\xBD"},
                    // Direction controls would let a text reorder its line.
                    VisibleCase{U"hi\u202E:9.0.77.01", "hi^(RLO):9.0.77.01"},
                    VisibleCase{U"\u202A\u202B\u202C\u202D", "^(LRE)^(RLE)^(PDF)^(LRO)"},
                    VisibleCase{U"\u2066\u2067\u2068\u2069", "^(LRI)^(RLI)^(FSI)^(PDI)"},
                    VisibleCase{U"\u200E\u200F\u061C", "^(LRM)^(RLM)^(ALM)"},
                    // Their neighbours are characters like any other.
                    VisibleCase{U"\u200D\u2029x\u2065\u206A\u061B\u05D0",
                                "\u200D^(PS)x\u2065\u206A\u061B\u05D0"}));
