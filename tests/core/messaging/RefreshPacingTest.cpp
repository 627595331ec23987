/*
 * Checks the rule that lets a refresh go ahead now (nullopt) or tells the caller how long to wait.
 * Time points are passed in, so nothing here sleeps. The pacing object remembers earlier
 * refreshes, so the expectations depend on their order.
 */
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
    // A held-back call does not move the last refresh, which stays at 1 ms. The next is due at 1 +
    // 16 = 17 ms, so 12 ms remain at 5 ms and 1 ms remains here.
    EXPECT_EQ(pacing.delayBeforeRefresh(start + 16ms, flood), 1ms) << "not counted as a refresh";
    EXPECT_EQ(pacing.delayBeforeRefresh(start + 17ms, flood), std::nullopt);
    EXPECT_EQ(pacing.delayBeforeRefresh(start + 20ms, flood), 13ms);
}

// A fast sender whose datagrams the listener takes one or two at a time is a flood as well; two
// messages that happen to come close, or a conversation's, however quick, are not.
TEST(RefreshPacing, AStreamOfAFewLinesAtATimeIsHeldBackToo) {
    const RefreshPacing::Clock::time_point start{};
    RefreshPacing pacing;
    EXPECT_EQ(pacing.delayBeforeRefresh(start, 1), std::nullopt);
    EXPECT_EQ(pacing.delayBeforeRefresh(start + 200us, 2), std::nullopt) << "one close refresh";
    EXPECT_EQ(pacing.delayBeforeRefresh(start + 2ms, 1), std::nullopt) << "2 ms apart: not close";
    EXPECT_EQ(pacing.delayBeforeRefresh(start + 2200us, 2), std::nullopt);
    EXPECT_EQ(pacing.delayBeforeRefresh(start + 2400us, 1), std::nullopt) << "two in a row";
    // The last refresh was at 2.4 ms, so 15.8 ms remain, given as 16 whole milliseconds; 18.4 ms
    // is then exactly a frame later.
    EXPECT_EQ(pacing.delayBeforeRefresh(start + 2600us, 2), 16ms) << "the third: a stream";
    EXPECT_EQ(pacing.delayBeforeRefresh(start + 18400us, 3), std::nullopt) << "a frame later";
    EXPECT_EQ(pacing.delayBeforeRefresh(start + 18600us, 1), std::nullopt)
        << "the count began anew";
}
