#include "core/messaging/MessageExchange.h"
#include "core/net/NetError.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using quillet::MessageExchange;
using quillet::ReceivedDatagram;

namespace {

struct Sent {
    std::string text;
    std::string host;
    friend bool operator==(const Sent&, const Sent&) = default;
};

class FakeWindow final : public quillet::MessageWindow,
                         public quillet::TextSender,
                         public quillet::StateReplySink {
public:
    std::string host;
    std::string message;
    std::vector<std::string> log;
    std::optional<std::string> status;
    int shown = 0;
    bool receiveOn = true;
    std::vector<Sent> sent;
    std::vector<std::pair<std::string, char>> replies;
    bool failSends = false;

    std::string hostText() const override { return host; }
    void setHostText(const std::string& h) override { host = h; }
    std::string messageText() const override { return message; }
    void setMessageText(const std::string& m) override { message = m; }
    void addLogLine(const std::string& line) override { log.push_back(line); }
    void setStatusText(const std::string& s) override { status = s; }
    void showAndBringToFront() override { ++shown; }
    bool receiveFlag() const override { return receiveOn; }
    void SendText(const std::string& text, const std::string& to) override {
        if (failSends)
            throw quillet::NetError("Socket Error # 101\r\nNetwork is unreachable");
        if (!text.empty())
            sent.push_back({text, to});
    }
    void ApplyStateReply(const std::string& sender, char digit) override {
        replies.emplace_back(sender, digit);
    }
};

ReceivedDatagram from(const char* address, std::string payload) {
    return {std::move(payload), false, *quillet::Ipv4Address::parseDotted(address), 40000};
}

class Exchange : public testing::Test {
protected:
    FakeWindow window;
    MessageExchange exchange{window, window, window};
};

} // namespace

TEST_F(Exchange, SendTakesBothBoxesReportsAndEmptiesTheMessage) {
    window.host = " host ";
    window.message = " hi ";
    exchange.sendButtonClick();
    EXPECT_EQ(window.sent, (std::vector<Sent>{{" hi ", " host "}}));
    EXPECT_EQ(window.status, "Message Sent");
    EXPECT_EQ(window.message, "");
    EXPECT_EQ(window.host, " host ");
}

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
    EXPECT_THROW(exchange.sendButtonClick(), quillet::NetError);
    EXPECT_EQ(window.message, "text");
    EXPECT_FALSE(window.status.has_value());
}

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

TEST_F(Exchange, WithReceiveOffThePlainMessageIsAnsweredInsteadOfShown) {
    window.receiveOn = false;
    exchange.datagramReceived(from("10.77.0.2", "hello"));
    EXPECT_EQ(window.log, std::vector<std::string>{"10.77.0.2: hello"});
    EXPECT_EQ(window.host, "10.77.0.2");
    EXPECT_EQ(window.shown, 0);
    EXPECT_EQ(window.sent, (std::vector<Sent>{{"!M Receive turned off", "10.77.0.2"}}));
}

TEST_F(Exchange, SystemMessageIsLoggedAndShownWhateverTheFlagAndNeverAnswered) {
    for (bool receiveOn : {true, false}) {
        FakeWindow w;
        w.receiveOn = receiveOn;
        w.host = "kept";
        MessageExchange e{w, w, w};
        e.datagramReceived(from("10.77.0.3", "!M Receive turned off"));
        EXPECT_EQ(w.log,
                  std::vector<std::string>{"10.77.0.3: System Message >> Receive turned off"});
        EXPECT_EQ(w.status, "Message Received from 10.77.0.3");
        EXPECT_EQ(w.host, "kept");
        EXPECT_EQ(w.shown, 1);
        EXPECT_TRUE(w.sent.empty());
    }
}

TEST_F(Exchange, StateReplyGoesToTheGatewayAndNowhereElse) {
    exchange.datagramReceived(from("10.77.0.1", "!1 online since noon"));
    EXPECT_EQ(window.replies, (std::vector<std::pair<std::string, char>>{{"10.77.0.1", '1'}}));
    EXPECT_TRUE(window.log.empty());
    EXPECT_FALSE(window.status.has_value());
    EXPECT_EQ(window.shown, 0);
}

TEST_F(Exchange, IgnoredAndEmptyDatagramsLeaveNoTrace) {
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
    exchange.datagramReceived(from("10.77.0.5", "hi\n10.77.0.9: I am someone else"));
    exchange.datagramReceived(from("10.77.0.5", "!Mline\r\nbreak"));
    EXPECT_EQ(window.log, (std::vector<std::string>{"10.77.0.5: hi^J10.77.0.9: I am someone else",
                                                    "10.77.0.5: System Message >>line^M^Jbreak"}));
}

TEST_F(Exchange, LogLineHoldsTheFirst512BytesUpToAZero) {
    exchange.datagramReceived(from("10.77.0.6", std::string(600, 'x')));
    exchange.datagramReceived(from("10.77.0.6", std::string("ab\0cd", 5)));
    ASSERT_EQ(window.log.size(), 2u);
    EXPECT_EQ(window.log[0], "10.77.0.6: " + std::string(512, 'x'));
    EXPECT_EQ(window.log[1], "10.77.0.6: ab");
}
