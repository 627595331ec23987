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
    char digit;
};

class Classify : public testing::TestWithParam<ClassifyCase> {};

TEST_P(Classify, SortsByTheFirstTwoCharacters) {
    const auto& c = GetParam();
    const ClassifiedText result = quillet::classify(c.text);
    EXPECT_EQ(result.kind, c.kind) << c.text;
    EXPECT_EQ(result.content, c.content) << c.text;
    EXPECT_EQ(result.stateDigit, c.digit) << c.text;
}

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

const std::string longText(600, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, TextOfDatagram,
    testing::Values(TextCase{"ab\0cd"sv, "ab"}, TextCase{"\0ab"sv, ""}, TextCase{"", ""},
                    TextCase{longText, std::string_view(longText).substr(0, 512)},
                    TextCase{std::string_view(longText).substr(0, 512),
                             std::string_view(longText).substr(0, 512)}));

struct VisibleCase {
    std::string_view text;
    std::string_view shown;
};

class VisibleText : public testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleText, ControlCharactersAndLineBreaksBecomeMarks) {
    EXPECT_EQ(quillet::visibleText(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VisibleText,
    testing::Values(VisibleCase{"plain text", "plain text"}, VisibleCase{"a\nb", "a^Jb"},
                    VisibleCase{"a\r\n10.0.0.9: forged", "a^M^J10.0.0.9: forged"},
                    VisibleCase{"tab\there", "tab^Ihere"}, VisibleCase{"\x1b[2J", "^[[2J"},
                    VisibleCase{"del\x7f", "del^?"},
                    VisibleCase{"ls\xE2\x80\xA8ps\xE2\x80\xA9nel\xC2\x85",
                                "ls^(LS)ps^(PS)nel^(NEL)"},
                    VisibleCase{"gr\xC3\xBC\xC3\x9F"
                                "e \xE2\x82\xAC",
                                "gr\xC3\xBC\xC3\x9F"
                                "e \xE2\x82\xAC"}));
