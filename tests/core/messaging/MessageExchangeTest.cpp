/*
 * Runs MessageExchange against FakeWindow, which records what the exchange does to the window, the
 * sender and the gateway. Clicks on Send go from the two boxes to the sender. Datagrams built by
 * from go in through datagramReceived and come out as log lines, status, answers or state replies,
 * depending on their beginning and on the receive flag. The table at the end checks how the bytes
 * of a text are decoded, as UTF-8 or by the legacy code page.
 */
#include "FakeMessageWindow.h"

#include "core/messaging/MessageExchange.h"
#include "core/net/NetError.h"
#include "core/text/AnsiCodePage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using quillet::MessageExchange;
using quillet::ReceivedDatagram;
using quillet::testing::FakeWindow;
using quillet::testing::Sent;

namespace {

// The address must be well-formed, as the parse result is dereferenced without a check. The
// payload is a std::string so that it can carry zero bytes.
ReceivedDatagram from(const char* address, std::string payload) {
    return {std::move(payload), false, *quillet::Ipv4Address::parseDotted(address), 40000};
}

// Lives as long as the program, so it outlasts the exchanges that are given it.
const auto windows1252 = quillet::makeAnsiCodePage(1252);

// This computer has the address 10.77.0.1 on a /24; time stands still unless a test moves it.
struct FakeNetwork {
    quillet::AnswerPolicy::Clock::time_point now{};

    // The policy's clock reads now through this, so the FakeNetwork must outlive the policies it
    // hands out.
    quillet::AnswerPolicy answers() {
        return quillet::AnswerPolicy({[] {
                                          return std::vector<quillet::InterfaceAddress>{
                                              {{0x0A4D0001}, quillet::Ipv4Address{0x0A4D00FF}}};
                                      },
                                      [this] { return now; }});
    }
};

class Exchange : public testing::Test {
protected:
    FakeWindow window;
    FakeNetwork network;
    // Declared last because it is built from the window and the network; being destroyed first, it
    // does not outlive them either. The window is passed three times, once for each of its
    // interfaces.
    MessageExchange exchange{window, window, window, *windows1252, network.answers()};
};

} // namespace

// The blanks around both texts go out as typed. Just the message box is emptied afterwards, so a
// second message can go to the same host.
TEST_F(Exchange, SendTakesBothBoxesReportsAndEmptiesTheMessage) {
    window.host = " host ";
    window.message = " hi ";
    exchange.sendButtonClick();
    EXPECT_EQ(window.sent, (std::vector<Sent>{{" hi ", " host "}}));
    EXPECT_EQ(window.status, "Message Sent");
    EXPECT_EQ(window.message, "");
    EXPECT_EQ(window.host, " host ");
}

// FakeWindow records no entry for an empty text, and the status is set as after any successful
// send.
TEST_F(Exchange, EmptyMessageSendsNothingYetReportsSent) {
    window.host = "10.0.0.1";
    exchange.sendButtonClick();
    EXPECT_TRUE(window.sent.empty());
    EXPECT_EQ(window.status, "Message Sent");
}

TEST_F(Exchange, FailedSendLeavesBoxesAndStatusAlone) {
    window.host = "nowhere";
    window.message = "text";
    window.failSends = true;
    // The error reaches the caller, and the message stays in its box so that it can be sent again.
    EXPECT_THROW(exchange.sendButtonClick(), quillet::NetError);
    EXPECT_EQ(window.message, "text");
    EXPECT_FALSE(window.status.has_value());
}

// The sender's address replaces what was typed in the host box, ready for a reply, while the draft
// message stays.
TEST_F(Exchange, PlainMessageIsLoggedShownAndSetsTheHostBox) {
    window.host = "typed";
    window.message = "draft";
    exchange.datagramReceived(from("10.77.0.2", "hello"));
    EXPECT_EQ(window.log, std::vector<std::string>{"10.77.0.2: hello"});
    EXPECT_EQ(window.status, "Message Received from 10.77.0.2");
    EXPECT_EQ(window.host, "10.77.0.2");
    EXPECT_EQ(window.message, "draft");
    EXPECT_EQ(window.shown, 1);
    EXPECT_TRUE(window.sent.empty());
}

// With receive off, the message is still logged and its sender still goes to the host box. The
// window is not brought forward, and the sender gets a notice instead.
TEST_F(Exchange, WithReceiveOffThePlainMessageIsAnsweredInsteadOfShown) {
    window.receiveOn = false;
    exchange.datagramReceived(from("10.77.0.2", "hello"));
    EXPECT_EQ(window.log, std::vector<std::string>{"10.77.0.2: hello"});
    EXPECT_EQ(window.host, "10.77.0.2");
    EXPECT_EQ(window.shown, 0);
    EXPECT_EQ(window.sent, (std::vector<Sent>{{"!M Receive turned off", "10.77.0.2"}}));
}

// Forged sources: the message is logged and shown as any other, but draws no answer.
TEST_F(Exchange, WithReceiveOffNoAnswerGoesToABroadcastButThisComputerIsAnswered) {
    window.receiveOn = false;
    for (const char* source :
         {"0.0.0.0", "255.255.255.255", "10.77.0.255", "224.0.0.1", "240.0.0.1"}) {
        // Each source writes once, so the limit per sender cannot be why no answer goes out.
        exchange.datagramReceived(from(source, "pay the invoice"));
        EXPECT_EQ(window.log.back(), std::string(source) + ": pay the invoice");
        EXPECT_EQ(window.host, source);
        EXPECT_EQ(window.status, std::string("Message Received from ") + source);
    }
    EXPECT_TRUE(window.sent.empty());
    // Neither address is a broadcast, and both belong to this computer, so each is answered.
    exchange.datagramReceived(from("127.0.0.1", "from this computer's own copy"));
    exchange.datagramReceived(from("10.77.0.1", "to this computer by its LAN address"));
    EXPECT_EQ(window.sent, (std::vector<Sent>{{"!M Receive turned off", "127.0.0.1"},
                                              {"!M Receive turned off", "10.77.0.1"}}));
}

TEST_F(Exchange, WithReceiveOffOneSenderIsAnsweredAFewTimesASecondAndEveryMessageLogged) {
    window.receiveOn = false;
    // The clock stands still, so all 100 messages fall within one second: each is logged and three
    // are answered.
    for (int i = 0; i < 100; ++i)
        exchange.datagramReceived(from("10.77.0.9", "flood " + std::to_string(i)));
    EXPECT_EQ(window.log.size(), 100u);
    EXPECT_EQ(window.sent.size(), 3u);
    // A new second opens a new window, and the next message draws the fourth answer.
    network.now += std::chrono::seconds(1);
    exchange.datagramReceived(from("10.77.0.9", "a second later"));
    EXPECT_EQ(window.sent.size(), 4u);
}

// The notice sent with receive off is itself an "!M" message. Answering such messages would let
// two computers with receive off answer each other's notices again and again.
TEST_F(Exchange, SystemMessageIsLoggedAndShownWhateverTheFlagAndNeverAnswered) {
    for (bool receiveOn : {true, false}) {
        // A fresh window and exchange for each flag, so the counts of the first round do not carry
        // over into the second.
        FakeWindow w;
        w.receiveOn = receiveOn;
        w.host = "kept";
        MessageExchange e{w, w, w, *windows1252, network.answers()};
        e.datagramReceived(from("10.77.0.3", "!M Receive turned off"));
        EXPECT_EQ(w.log,
                  std::vector<std::string>{"10.77.0.3: System Message >> Receive turned off"});
        EXPECT_EQ(w.status, "Message Received from 10.77.0.3");
        EXPECT_EQ(w.host, "kept");
        EXPECT_EQ(w.shown, 1);
        EXPECT_TRUE(w.sent.empty());
    }
}

// Just the digit and the sender are passed on; the words after the digit are dropped, and nothing
// is logged or shown.
TEST_F(Exchange, StateReplyGoesToTheGatewayAndNowhereElse) {
    exchange.datagramReceived(from("10.77.0.1", "!1 online since noon"));
    EXPECT_EQ(window.replies, (std::vector<std::pair<std::string, char>>{{"10.77.0.1", '1'}}));
    EXPECT_TRUE(window.log.empty());
    EXPECT_FALSE(window.status.has_value());
    EXPECT_EQ(window.shown, 0);
}

TEST_F(Exchange, IgnoredAndEmptyDatagramsLeaveNoTrace) {
    // With receive off a plain message would draw an answer, so the empty sent list shows that
    // none of these is taken for one.
    window.receiveOn = false;
    for (const std::string& payload :
         std::vector<std::string>{"", std::string("\0abc", 4), "!", "!S", "!D", "!H", "!m hi"})
        exchange.datagramReceived(from("10.77.0.4", payload));
    EXPECT_TRUE(window.log.empty());
    EXPECT_TRUE(window.sent.empty());
    EXPECT_TRUE(window.replies.empty());
    EXPECT_FALSE(window.status.has_value());
    EXPECT_EQ(window.host, "");
}

TEST_F(Exchange, OneDatagramIsOneLogLineWhateverItHolds) {
    // Written raw, the line feed would start a second log line that looks like a message from
    // 10.77.0.9. As ^J it stays inside the line of its real sender.
    exchange.datagramReceived(from("10.77.0.5", "hi\n10.77.0.9: I am someone else"));
    // There is no blank after "!M", so none appears after ">>" either.
    exchange.datagramReceived(from("10.77.0.5", "!Mline\r\nbreak"));
    EXPECT_EQ(window.log, (std::vector<std::string>{"10.77.0.5: hi^J10.77.0.9: I am someone else",
                                                    "10.77.0.5: System Message >>line^M^Jbreak"}));
}

// The limit applies to the text alone; the sender's address comes in addition to the 512 bytes.
TEST_F(Exchange, LogLineHoldsTheFirst512BytesUpToAZero) {
    exchange.datagramReceived(from("10.77.0.6", std::string(600, 'x')));
    exchange.datagramReceived(from("10.77.0.6", std::string("ab\0cd", 5)));
    ASSERT_EQ(window.log.size(), 2u);
    EXPECT_EQ(window.log[0], "10.77.0.6: " + std::string(512, 'x'));
    EXPECT_EQ(window.log[1], "10.77.0.6: ab");
}

// What a text's bytes show as, for a receiver whose desktop's language uses `page` on Windows.
struct ReceivedCase {
    const char* what;
    // The number of the Windows code page used when the payload is not read as UTF-8.
    int page;
    std::string payload;
    std::string line; // after "<sender>: "
};

class ReceivedTexts : public testing::TestWithParam<ReceivedCase> {};

TEST_P(ReceivedTexts, ReadAsUtf8OrInTheLegacyCodePage) {
    const ReceivedCase& c = GetParam();
    FakeWindow window;
    // Held in a local declared before the exchange, so it is still there when the exchange is
    // destroyed.
    const auto page = quillet::makeAnsiCodePage(c.page);
    // No answer policy is given here: the receive flag is on, so no answers are sent.
    MessageExchange exchange{window, window, window, *page};
    exchange.datagramReceived(from("10.77.0.7", c.payload));
    EXPECT_EQ(window.log, std::vector<std::string>{"10.77.0.7: " + c.line}) << c.what;
}

// One byte for "a" and two for each of 300 letters make 601 bytes. The "a" puts each letter on an
// odd offset, so the cut at 512 falls inside one: 1 + 255 * 2 = 511 bytes are whole, and byte 512
// is a lone D0.
const std::string cyrillic300 = [] {
    std::string text = "a";
    for (int i = 0; i < 300; ++i)
        text += "\xD0\x9F";
    return text;
}();

// Some literals are split because a hex escape takes in all the hex digits that follow: "\xDF" and
// "e" together would be one escape. One bad byte can decide the whole text: D0 9F 9F is read in
// 1251 throughout, although D0 9F alone would be valid UTF-8. Overlong forms and encoded
// surrogates count as bad too. Bytes that the page leaves undefined, and lead bytes without a
// valid second byte, become marks while the characters around them are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceivedTexts,
    testing::Values(
        ReceivedCase{"ASCII", 1252, "Lunch at 12?", "Lunch at 12?"},
        ReceivedCase{"ASCII, Cyrillic desktop", 1251, "Lunch at 12?", "Lunch at 12?"},
        ReceivedCase{"Western in 1252", 1252, "Caf\xE9 \xE0 10h?", "Café à 10h?"},
        ReceivedCase{"Western in 1252 with euro and quotes", 1252,
                     "\x93Gr\xFC\xDF"
                     "e\x94 \x80"
                     "5",
                     "“Grüße” €5"},
        ReceivedCase{"Central European in 1250", 1250,
                     "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1", "Zażółć gęślą jaźń"},
        ReceivedCase{"Cyrillic in 1251", 1251, "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
        ReceivedCase{"Greek in 1253", 1253, "\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1", "Καλημέρα"},
        ReceivedCase{"Turkish in 1254", 1254, "\xFE\xF6\xF0\xFC\xDD\xFD", "şöğüİı"},
        ReceivedCase{"Thai in 874", 874, "\xE4\xB7\xC2", "ไทย"},
        ReceivedCase{"Japanese in 932", 932, "\x93\xFA\x96{\x8C\xEA", "日本語"},
        ReceivedCase{"Simplified Chinese in 936", 936, "\xD6\xD0\xCE\xC4", "中文"},
        ReceivedCase{"Korean in 949", 949, "\xC7\xD1\xB1\xB9\xBE\xEE", "한국어"},
        ReceivedCase{"Traditional Chinese in 950", 950, "\xA4\xA4\xA4\xE5", "中文"},
        ReceivedCase{"UTF-8 on a Western desktop", 1252,
                     "Gr\xC3\xBC\xC3\x9F"
                     "e, Caf\xC3\xA9, \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
                     "Grüße, Café, Привет"},
        ReceivedCase{"UTF-8 Central European", 1250, "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87",
                     "Zażółć"},
        ReceivedCase{"UTF-8 on a Cyrillic desktop", 1251,
                     "Gr\xC3\xBC\xC3\x9F"
                     "e",
                     "Grüße"},
        ReceivedCase{"UTF-8 Greek", 1253,
                     "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",
                     "Καλημέρα"},
        ReceivedCase{"UTF-8 on a Japanese desktop", 932, "\xE6\x97\xA5\xE6\x9C\xAC", "日本"},
        // "Ã¼" in 1252 is also "ü" in UTF-8; UTF-8 wins, since "Ã¼" is what mangled text looks
        // like and "ü" what people write.
        ReceivedCase{"valid in both readings", 1252, "\xC3\xBC", "ü"},
        ReceivedCase{"undefined in 1252", 1252,
                     "a\x81"
                     "b\x8D\x8F\x90\x9D",
                     "a^(x81)b^(x8D)^(x8F)^(x90)^(x9D)"},
        ReceivedCase{"undefined in 1251", 1251, "\x98\xCF", "^(x98)П"},
        ReceivedCase{"overlong UTF-8 is no UTF-8", 1252, "\xC0\xAF", "À¯"},
        ReceivedCase{"UTF-8 surrogate is no UTF-8", 1252, "\xED\xA0\x80", "í\xC2\xA0€"},
        ReceivedCase{"stray UTF-8 continuation byte", 1251, "\xD0\x9F\x9F", "Рџџ"},
        ReceivedCase{"Japanese lead byte without its second byte", 932, "\x93\xFA\x93", "日^(x93)"},
        ReceivedCase{"Japanese lead byte before a space", 932, "\x93 \x93\xFA", "^(x93) 日"},
        ReceivedCase{"control characters in a 1252 text", 1252, "\xE9\r\n10.0.0.9: x",
                     "é^M^J10.0.0.9: x"},
        ReceivedCase{"C1 controls and line breaks in UTF-8", 1252,
                     "\xC2\x9B[2J\xE2\x80\xA8\xE2\x80\xA9\xC2\x85\xC2\x80",
                     "^(CSI)[2J^(LS)^(PS)^(NEL)^(PAD)"},
        ReceivedCase{"system message in 1252", 1252,
                     "!M Gr\xFC\xDF"
                     "e",
                     "System Message >> Grüße"},
        ReceivedCase{"system message in UTF-8", 1251, "!M \xC3\xA9t\xC3\xA9",
                     "System Message >> été"},
        // The receiver keeps 512 bytes, which may end inside a UTF-8 character.
        ReceivedCase{"UTF-8 cut inside a character", 1252, cyrillic300,
                     [] {
                         // The expected line is built apart from the payload: "a", the 255 letters
                         // that fit whole, and a mark for the first half of the next. The cut end
                         // must not send the whole text to the code page. The row after this one
                         // is the counterpart: 511 letters and E9 fill the 512 bytes, and although
                         // E9 could also start a UTF-8 character that was cut, it must be read as
                         // é.
                         std::string line = "a";
                         for (int i = 0; i < 255; ++i)
                             line += "П";
                         return line + "^(xD0)";
                     }()},
        ReceivedCase{"1252 text cut after an accented letter", 1252,
                     std::string(511, 'x') + "\xE9" + "tre", std::string(511, 'x') + "é"}));
