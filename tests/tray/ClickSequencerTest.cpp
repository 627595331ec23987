#include "tray/ClickSequencer.h"
#include "core/shell/TrayMessage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillet;
using Button = ClickSequencer::Button;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr int interval = 400;

// One step: 'P' press, 'R' release, 'E' the interval ends, 'W' our timer runs out, 'T' the events'
// clock answers with `time`; 'L' or 'R' the button.
struct Step {
    char what;
    char button;
    std::uint64_t time;
};

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::intptr_t> reported;
};

class ClickSequencerTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(ClickSequencerTest, Reports) {
    std::vector<std::intptr_t> reported;
    // The clock's answers are the 'T' steps.
    ClickSequencer sequencer([&](std::intptr_t message) { reported.push_back(message); }, interval,
                             [] {});
    for (const Step& step : GetParam().steps) {
        const Button button = step.button == 'L' ? Button::Left : Button::Right;
        if (step.what == 'P')
            sequencer.press(button, step.time);
        else if (step.what == 'R')
            sequencer.release(button, step.time);
        else if (step.what == 'W')
            sequencer.wake();
        else if (step.what == 'T')
            sequencer.tick(step.time);
        else
            sequencer.flush();
    }
    EXPECT_EQ(reported, GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, ClickSequencerTest,
    ::testing::Values(
        SequenceCase{"LonePressWaitsForTheInterval", {{'P', 'L', 1000}, {'R', 'L', 1080}}, {}},
        SequenceCase{"LoneClickAfterTheInterval",
                     {{'P', 'L', 1000}, {'R', 'L', 1080}, {'E', 'L', 0}},
                     {WM_LBUTTONDOWN, WM_LBUTTONUP}},
        SequenceCase{"PressHeldPastTheInterval",
                     {{'P', 'R', 1000}, {'E', 'R', 0}, {'R', 'R', 2000}},
                     {WM_RBUTTONDOWN, WM_RBUTTONUP}},
        SequenceCase{"LeftDoubleClick",
                     {{'P', 'L', 1000}, {'R', 'L', 1080}, {'P', 'L', 1160}, {'R', 'L', 1240}},
                     {WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        SequenceCase{"RightDoubleClick",
                     {{'P', 'R', 1000}, {'R', 'R', 1080}, {'P', 'R', 1400}, {'R', 'R', 1450}},
                     {WM_RBUTTONDBLCLK, WM_RBUTTONUP}},
        SequenceCase{
            "SecondPressTooLateIsTwoClicks",
            {{'P', 'L', 1000}, {'R', 'L', 1080}, {'P', 'L', 1401}, {'R', 'L', 1480}, {'E', 'L', 0}},
            {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        SequenceCase{"OtherButtonReleasesTheHeldPress",
                     {{'P', 'L', 1000}, {'R', 'L', 1050}, {'P', 'R', 1100}},
                     {WM_LBUTTONDOWN, WM_LBUTTONUP}},
        SequenceCase{"TripleClickIsADoubleAndAHeldPress",
                     {{'P', 'L', 1000},
                      {'R', 'L', 1050},
                      {'P', 'L', 1100},
                      {'R', 'L', 1150},
                      {'P', 'L', 1200},
                      {'R', 'L', 1250},
                      {'E', 'L', 0}},
                     {WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        SequenceCase{"SecondPressBeforeTheFirstRelease",
                     {{'P', 'L', 1000}, {'P', 'L', 1100}, {'R', 'L', 1150}, {'R', 'L', 1200}},
                     {WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        // Our timer only asks; the events' clock decides.
        SequenceCase{"IntervalEndsByTheEventsClock",
                     {{'P', 'L', 1000}, {'R', 'L', 1080}, {'W', 'L', 0}, {'T', 'L', 1390}},
                     {}},
        SequenceCase{
            "IntervalEndsWhenTheEventsClockPassesIt",
            {{'P', 'L', 1000}, {'R', 'L', 1080}, {'W', 'L', 0}, {'T', 'L', 1390}, {'T', 'L', 1401}},
            {WM_LBUTTONDOWN, WM_LBUTTONUP}},
        // Under load our timer runs out before the second press, stamped in time, is handled.
        SequenceCase{"LateHandledSecondPressIsStillADouble",
                     {{'P', 'L', 1000},
                      {'R', 'L', 1080},
                      {'W', 'L', 0},
                      {'P', 'L', 1300},
                      {'R', 'L', 1350},
                      {'T', 'L', 1900}},
                     {WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        // The X server's time wraps at 32 bits.
        SequenceCase{"DoubleClickAcrossTheWrap",
                     {{'P', 'R', 0xFFFF'FF00}, {'R', 'R', 0xFFFF'FF80}, {'P', 'R', 0x50}},
                     {WM_RBUTTONDBLCLK}},
        SequenceCase{"IntervalAcrossTheWrap",
                     {{'P', 'L', 0xFFFF'FFF0}, {'W', 'L', 0}, {'T', 'L', 0x100}},
                     {}},
        SequenceCase{"IntervalEndsAcrossTheWrap",
                     {{'P', 'L', 0xFFFF'FFF0}, {'W', 'L', 0}, {'T', 'L', 0x200}},
                     {WM_LBUTTONDOWN}},
        SequenceCase{"PressStampedBeforeTheHeldOneIsNoDouble",
                     {{'P', 'L', 1000}, {'P', 'L', 990}, {'E', 'L', 0}},
                     {WM_LBUTTONDOWN, WM_LBUTTONDOWN}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClickSequencerTimer, OurTimerAsksTheEventsClockUntilTheIntervalHasPassedThere) {
    std::vector<std::intptr_t> reported;
    std::uint64_t clock = 8;
    int asked = 0;
    ClickSequencer* self = nullptr;
    ClickSequencer sequencer([&](std::intptr_t message) { reported.push_back(message); }, 10,
                             [&] {
                                 ++asked;
                                 self->tick(clock);
                                 clock += 5;
                             });
    self = &sequencer;
    sequencer.press(Button::Left, 5);
    sequencer.release(Button::Left, 6);
    QDeadlineTimer deadline(5000);
    while (sequencer.holding() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_THAT(reported, ElementsAre(WM_LBUTTONDOWN, WM_LBUTTONUP));
    EXPECT_GE(asked, 2) << "the first answer, 3 ms after the press, is too early";
}

} // namespace
