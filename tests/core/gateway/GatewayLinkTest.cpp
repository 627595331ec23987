#include "core/gateway/GatewayLink.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

class RecordingIcon final : public quillet::GatewayIcon {
public:
    std::vector<int> indices;
    void SetIconIndex(int index) override { indices.push_back(index); }
};

struct ReplyCase {
    const char* gateway;
    const char* sender;
    // The reply's character, not its value: '7' is expected to give state 7.
    char digit;
    bool accepted;
    // Read just for accepted replies; refused ones must set no picture at all.
    int picture;
};

class RecordingSender final : public quillet::TextSender {
public:
    std::vector<std::pair<std::string, std::string>> sent;
    bool fail = false;
    void SendText(const std::string& text, const std::string& host) override {
        // Throws before recording, so a failed request leaves sent empty.
        if (fail)
            throw std::runtime_error("no route");
        sent.emplace_back(text, host);
    }
};

class StateReply : public testing::TestWithParam<ReplyCase> {};

} // namespace

TEST_P(StateReply, CountsOnlyFromTheGatewaysExactAddress) {
    const auto& c = GetParam();
    RecordingIcon icon;
    quillet::GatewayLink link(icon);
    link.SetGatewayHost(c.gateway);
    // Seeds state 5 by a reply whose sender equals the gateway text exactly, even where that text
    // is empty or a name. A refused reply must then leave 5 standing, which could not be told from
    // a fresh link's state without the seed.
    link.ApplyStateReply(c.gateway, '5');
    // Drops the picture set by the seed, so that what follows belongs to the reply under test
    // alone.
    icon.indices.clear();
    link.ApplyStateReply(c.sender, c.digit);
    if (c.accepted) {
        EXPECT_EQ(link.GatewayState(), c.digit - '0');
        // Exactly one picture is expected. The state and the picture differ for '7': state 7,
        // picture 0.
        EXPECT_EQ(icon.indices, std::vector<int>{c.picture});
    } else {
        EXPECT_EQ(link.GatewayState(), 5);
        EXPECT_TRUE(icon.indices.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StateReply,
                         testing::Values(ReplyCase{"10.0.0.1", "10.0.0.1", '1', true, 1},
                                         ReplyCase{"10.0.0.1", "10.0.0.1", '0', true, 0},
                                         ReplyCase{"10.0.0.1", "10.0.0.1", '7', true, 0},
                                         ReplyCase{"10.0.0.1", "10.0.0.2", '1', false, 0},
                                         ReplyCase{"10.0.0.01", "10.0.0.1", '1', false, 0},
                                         ReplyCase{"10.0.0.1 ", "10.0.0.1", '1', false, 0},
                                         ReplyCase{"gateway", "10.0.0.1", '1', false, 0},
                                         ReplyCase{"", "10.0.0.1", '1', false, 0}));

namespace {

struct CommandCase {
    const char* name;
    // A plain function pointer suffices, since the lambdas in the table capture nothing.
    void (*run)(quillet::GatewayLink&, quillet::TextSender&);
    const char* request;
    std::uint8_t stateAfter;
};

class GatewayCommand : public testing::TestWithParam<CommandCase> {};

} // namespace

// Each request goes to the gateway's address as typed; Dial and Hang up mark the state asked
// for, also when the request cannot be sent, and the status request leaves the state alone.
TEST_P(GatewayCommand, SendsItsRequestAndSetsTheState) {
    const auto& c = GetParam();
    // Each round builds its own link and sender, so the state expected after a failure cannot be
    // left over from the round that succeeded.
    for (const bool fail : {false, true}) {
        RecordingIcon icon;
        RecordingSender sender;
        sender.fail = fail;
        quillet::GatewayLink link(icon);
        // The trailing blank shows that the address reaches the sender untrimmed.
        link.SetGatewayHost("gw.lan ");
        if (fail) {
            EXPECT_THROW(c.run(link, sender), std::runtime_error);
        } else {
            c.run(link, sender);
        }
        // Checked after the throw too: a request that marks a state must do so even if SendText
        // fails.
        EXPECT_EQ(link.GatewayState(), c.stateAfter);
        // Requests leave the icon alone; in this file it changes on replies.
        EXPECT_TRUE(icon.indices.empty());
        const std::vector<std::pair<std::string, std::string>> sent{{c.request, "gw.lan "}};
        EXPECT_EQ(sender.sent, fail ? decltype(sent){} : sent);
    }
}

// Status expects offline because the link is fresh and the request changes nothing, so this row
// also fixes the starting state. The last argument turns each name into part of the test's name,
// so names must be unique and hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Commands, GatewayCommand,
    testing::Values(
        CommandCase{"Status",
                    [](quillet::GatewayLink& link, quillet::TextSender& via) { link.Status(via); },
                    "!S", quillet::gateway_state::offline},
        CommandCase{"Dial",
                    [](quillet::GatewayLink& link, quillet::TextSender& via) { link.Dial(via); },
                    "!D", quillet::gateway_state::dialAsked},
        CommandCase{"HangUp",
                    [](quillet::GatewayLink& link, quillet::TextSender& via) { link.HangUp(via); },
                    "!H", quillet::gateway_state::hangUpAsked}),
    [](const auto& info) { return std::string(info.param.name); });
