#include "core/messaging/ReceivedLog.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

using quillet::LogBound;
using quillet::ReceivedLog;

namespace {

// A text control as a front end keeps it: it takes each update as the log hands it out.
struct FakeControl {
    std::deque<std::string> lines;

    void take(ReceivedLog::Update update) {
        ASSERT_LE(update.dropped, lines.size()) << "dropped lines the control never had";
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(update.dropped));
        lines.insert(lines.end(), update.added.begin(), update.added.end());
    }
};

std::string line(int number) {
    return "10.0.0.1: line " + std::to_string(number);
}

} // namespace

TEST(ReceivedLog, KeepsTheMostRecentLinesWhetherShownOrWaiting) {
    // Updates at several paces: after each line, now and then, and once at the end.
    for (const int refreshEvery : {1, 7, 1000}) {
        ReceivedLog log(LogBound{5, 1'000'000});
        FakeControl control;
        for (int i = 0; i < 23; ++i) {
            log.add(line(i));
            if ((i + 1) % refreshEvery == 0)
                control.take(log.takeUpdate());
            EXPECT_LE(log.waitingLines(), 5u);
        }
        control.take(log.takeUpdate());
        EXPECT_EQ(control.lines,
                  (std::deque<std::string>{line(18), line(19), line(20), line(21), line(22)}))
            << "refreshed every " << refreshEvery;
        std::deque<std::string> shown;
        for (std::size_t i = 0; i < log.shownLines(); ++i)
            shown.push_back(log.shownLine(i));
        EXPECT_EQ(shown, control.lines) << "a view that reads the log sees what the control holds";
        EXPECT_EQ(log.takeUpdate().dropped, 0u);
    }
}

TEST(ReceivedLog, KeepsWithinItsBytesAndAlwaysTheNewestLine) {
    ReceivedLog log(LogBound{100, 25}); // a line counts its break: 10 bytes each
    FakeControl control;
    for (const char* text : {"aaaaaaaaa", "bbbbbbbbb"})
        log.add(text);
    control.take(log.takeUpdate());
    log.add("ccccccccc");
    control.take(log.takeUpdate());
    EXPECT_EQ(control.lines, (std::deque<std::string>{"bbbbbbbbb", "ccccccccc"}));

    log.add(std::string(40, 'x')); // longer than the bound alone
    control.take(log.takeUpdate());
    EXPECT_EQ(control.lines, std::deque<std::string>{std::string(40, 'x')});
}

TEST(ReceivedLog, ClearingStartsAfreshWithNothingLeftToDrop) {
    ReceivedLog log(LogBound{2, 1000});
    FakeControl control;
    for (int i = 0; i < 3; ++i)
        log.add(line(i));
    control.take(log.takeUpdate());
    log.add(line(3)); // owes the control one dropped line
    log.clear();
    control.lines.clear();
    log.add(line(4));
    control.take(log.takeUpdate());
    EXPECT_EQ(control.lines, std::deque<std::string>{line(4)});
}

// A view that draws between a drop and its next update reads its own line numbers: the lines that
// have left are blank, the others keep their text rather than showing the next line's.
TEST(ReceivedLog, AViewBetweenUpdatesSeesGoneLinesAsBlankAndTheRestInPlace) {
    ReceivedLog log(LogBound{3, 1000});
    for (int i = 0; i < 3; ++i)
        log.add(line(i));
    log.takeUpdate();
    log.add(line(3)); // line 0 leaves now; the view still shows it until its next update
    log.add(line(4)); // and line 1
    ASSERT_EQ(log.viewLines(), 3u);
    EXPECT_EQ(log.viewLine(0), nullptr);
    EXPECT_EQ(log.viewLine(1), nullptr);
    ASSERT_NE(log.viewLine(2), nullptr);
    EXPECT_EQ(*log.viewLine(2), line(2));
    EXPECT_EQ(log.viewLine(3), nullptr) << "past the view's end";

    log.takeUpdate();
    ASSERT_EQ(log.viewLines(), 3u);
    EXPECT_EQ(*log.viewLine(0), line(2));
    EXPECT_EQ(*log.viewLine(2), line(4));
}
