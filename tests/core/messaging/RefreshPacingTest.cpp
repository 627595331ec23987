#include "core/messaging/RefreshPacing.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quillet::RefreshPacing;

TEST(RefreshPacing, HoldsBackOnlyAFloodAndOnlyWithinAFrame) {
    const RefreshPacing::Clock::time_point start{};
    const std::size_t flood = RefreshPacing::floodLines + 1;
    RefreshPacing pacing;
    EXPECT_EQ(pacing.delayBeforeRefresh(start, flood), std::nullopt) << "the first refresh";
    EXPECT_EQ(pacing.delayBeforeRefresh(start + 1ms, RefreshPacing::floodLines), std::nullopt)
        << "a few lines are a conversation";
    EXPECT_EQ(pacing.delayBeforeRefresh(start + 5ms, flood), 12ms) << "16 ms after the last";
    EXPECT_EQ(pacing.delayBeforeRefresh(start + 16ms, flood), 1ms) << "not counted as a refresh";
    EXPECT_EQ(pacing.delayBeforeRefresh(start + 17ms, flood), std::nullopt);
    EXPECT_EQ(pacing.delayBeforeRefresh(start + 20ms, flood), 13ms);
}
