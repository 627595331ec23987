/*
 * Feeds sequences of mouse messages to ClickHold and compares what it reports with what the icon
 * should get. The hold has two callbacks, one for the messages it lets out and one that switches
 * its timer; no real timer runs, so the test calls flush where a sequence says the time is up.
 */
#include "win/ClickHold.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the shell reports (0 where the double-click time runs out) and what the icon gets.
struct Case {
    const char* name;
    std::vector<LPARAM> shell; // 0 stands for the hold's timer firing
    std::vector<LPARAM> icon;
};

class ClickHoldTest : public testing::TestWithParam<Case> {};

TEST_P(ClickHoldTest, ReportsWhatTheIconShouldAnswer) {
    std::vector<LPARAM> reported;
    bool timerRunning = false;
    ClickHold hold([&](LPARAM mouse) { reported.push_back(mouse); },
                   [&](bool run) { timerRunning = run; });
    for (const LPARAM message : GetParam().shell) {
        if (message == 0) {
            ASSERT_TRUE(timerRunning) << "the timer fired without running";
            hold.flush();
        } else {
            hold.take(message);
        }
    }
    EXPECT_EQ(reported, GetParam().icon);
    EXPECT_FALSE(timerRunning) << "a hold outlived its sequence";
}

constexpr LPARAM ld = WM_LBUTTONDOWN, lu = WM_LBUTTONUP, ldbl = WM_LBUTTONDBLCLK;
constexpr LPARAM rd = WM_RBUTTONDOWN, ru = WM_RBUTTONUP, rdbl = WM_RBUTTONDBLCLK;
constexpr LPARAM move = WM_MOUSEMOVE, timeUp = 0;

// A press is held until the time is up, another button is pressed or its own double-click comes.
// In {ld, lu, ldbl, lu} the first ld and lu are dropped and {ldbl, lu} is reported; in the last
// case the held ld comes out after the later move.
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
        Case{"MovesPassStraightThrough", {move, ld, move, timeUp}, {move, move, ld}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
