/*
 * Feeds sequences of mouse messages to a ClickHold and compares what it passes on with what the
 * icon should get. A button press is held back while a timer runs, so that a double click can
 * replace the first click instead of following it. The test plays the timer itself: take() brings
 * a message, flush() stands for the time running out.
 */
#include "core/presentation/ClickHold.h"

#include "core/shell/TrayMouse.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace quillet;

// What the shell reports (0 where the double-click time runs out) and what the icon gets.
struct Case {
    const char* name;
    std::vector<std::intptr_t> shell; // 0 stands for the hold's timer firing
    std::vector<std::intptr_t> icon;
};

class ClickHoldTest : public testing::TestWithParam<Case> {};

TEST_P(ClickHoldTest, ReportsWhatTheIconShouldAnswer) {
    std::vector<std::intptr_t> reported;
    bool timerRunning = false;
    quillet::ClickHold hold([&](std::intptr_t mouse) { reported.push_back(mouse); },
                            [&](bool run) { timerRunning = run; });
    for (const std::intptr_t message : GetParam().shell) {
        if (message == 0) {
            // A zero may stand in a sequence just where the hold has asked for its timer; a case
            // that breaks this stops here, before flush() could release something early.
            ASSERT_TRUE(timerRunning) << "the timer fired without running";
            hold.flush();
        } else {
            hold.take(message);
        }
    }
    EXPECT_EQ(reported, GetParam().icon);
    EXPECT_FALSE(timerRunning) << "a hold outlived its sequence";
}

constexpr std::intptr_t ld = WM_LBUTTONDOWN, lu = WM_LBUTTONUP, ldbl = WM_LBUTTONDBLCLK;
constexpr std::intptr_t rd = WM_RBUTTONDOWN, ru = WM_RBUTTONUP, rdbl = WM_RBUTTONDBLCLK;
constexpr std::intptr_t move = WM_MOUSEMOVE, timeUp = 0;

// In {ld, lu, ldbl, lu} the first press and release vanish and {ldbl, lu} remains; in {move, ld,
// move, timeUp} the second move overtakes the held press.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ClickHoldTest,
    testing::Values(
        Case{"LeftClickOpensAfterTheWait", {ld, lu, timeUp}, {ld, lu}},
        Case{"PressHeldPastTheWait", {ld, timeUp, lu}, {ld, lu}},
        Case{"LeftDoubleClickAlone", {ld, lu, ldbl, lu}, {ldbl, lu}},
        Case{"RightDoubleClickAlone", {rd, ru, rdbl, ru}, {rdbl, ru}},
        Case{"OtherButtonFlushesTheHeldPress", {ld, lu, rd, timeUp}, {ld, lu, rd}},
        Case{"TwoSlowClicksAreTwoPresses", {ld, lu, timeUp, ld, lu, timeUp}, {ld, lu, ld, lu}},
        Case{"DoubleClickOfTheOtherButtonFlushesFirst", {ld, rdbl}, {ld, rdbl}},
        Case{"MovesPassStraightThrough", {move, ld, move, timeUp}, {move, move, ld}},
        Case{"FirstReleaseAfterTheDoubleClickGoesWithIt", {ld, ldbl, lu, lu}, {ldbl, lu}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
