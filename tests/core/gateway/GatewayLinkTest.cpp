#include "core/gateway/GatewayLink.h"

#include <gtest/gtest.h>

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
    char digit;
    bool accepted;
    int picture;
};

class StateReply : public testing::TestWithParam<ReplyCase> {};

} // namespace

TEST_P(StateReply, CountsOnlyFromTheGatewaysExactAddress) {
    const auto& c = GetParam();
    RecordingIcon icon;
    quillet::GatewayLink link(icon);
    link.GatewayHost = c.gateway;
    link.GatewayState = 5;
    link.ApplyStateReply(c.sender, c.digit);
    if (c.accepted) {
        EXPECT_EQ(link.GatewayState, c.digit - '0');
        EXPECT_EQ(icon.indices, std::vector<int>{c.picture});
    } else {
        EXPECT_EQ(link.GatewayState, 5);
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
